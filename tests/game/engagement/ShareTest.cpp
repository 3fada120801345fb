// Test labels: threads
// The share button's request: its title and the exact text handed on.
#include "game/engagement/Share.h"

#include "game/engagement/DeveloperPage.h"
#include "game/scenes/MainMenuScene.h"
#include "tests/game/engagement/EngagementFixture.h"

namespace pellmoor {
namespace {

using ShareTest = test::EngagementTest;

TEST_F(ShareTest, TheSheetGetsTheTitleAndOneBlankTheNameAHyphenAndTheDeveloperPage) {
    Launch(kMainMenuSceneIndex);
    // Taking the record empties it, so calls made while the game was starting do not mix with
    // those of the share.
    engine->ServiceCalls().Take();
    Share* sharer = engine->FindFirstOfType<Share>();
    ASSERT_NE(sharer, nullptr);
    sharer->sharelink();

    std::vector<ServiceCall> shared;
    for (ServiceCall& call : engine->ServiceCalls().Take()) {
        // Calls to other services are left out, so the count below speaks of the share sheet
        // alone.
        if (call.service == "share") {
            shared.push_back(std::move(call));
        }
    }
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].call, "Share");
    // The number of arguments is checked before the lookups, because operator[] on a map adds a
    // key that is missing.
    EXPECT_EQ(shared[0].args.size(), 2u) << "no subject, files or target app";
    EXPECT_EQ(shared[0].args["title"], "Pellmoor");
    const std::string text = shared[0].args["text"];
    EXPECT_EQ(text, " Pellmoor - " + std::string(DeveloperPageURL()));
    EXPECT_TRUE(Shown("ShareSheet"));
}

} // namespace
} // namespace pellmoor
