// Test labels: threads
// The main menu's scene flow: the frame rate on every menu load, the way into play, the entrance and
// the developer page.
#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "game/engagement/DeveloperPage.h"
#include "game/play/PauseManager.h"
#include "game/play/SceneLoader.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"
#include "platform/links/UrlOpener.h"
#include "tests/game/play/SceneFlowFixture.h"

#include <functional>

namespace pellmoor {
namespace {

class MenuFlowTest : public test::SceneFlowTest {};

TEST_F(MenuFlowTest, EveryLoadOfTheMenuSetsSixtyFramesPerSecond) {
    Launch("en");
    EXPECT_EQ(engine->TargetFrameRate(), 60);
    ASSERT_TRUE(Tap("LanguageClose"));
    // A value other than the menu's 60, so the checks can tell whether a scene set the rate: it
    // must still be 30 in play and 60 again after the return.
    engine->SetTargetFrameRate(30);
    ASSERT_TRUE(Tap("StartGame"));
    // RunUntilScene gives -1 when the limit runs out, so a positive count proves that the scene
    // changed and that it took at least one frame.
    ASSERT_GT(RunUntilScene(kGameplaySceneIndex), 0);
    Frames(2);
    EXPECT_EQ(engine->TargetFrameRate(), 30) << "the setting outlives the menu; only the menu sets it";

    engine->FindFirstOfType<PauseManager>()->BackToMainMenu();
    ASSERT_GT(RunUntilScene(kMainMenuSceneIndex), 0);
    Step();
    EXPECT_EQ(engine->TargetFrameRate(), 60);
}

TEST_F(MenuFlowTest, PlayLoadsTheGameplaySceneOnceTheClosingWipeCovers) {
    Launch("en");
    ASSERT_TRUE(Tap("Language_English"));
    Frames(60);
    ASSERT_TRUE(Tap("StartGame"));
    EXPECT_EQ(Clip("TransitionAnim"), "CloseTransition");
    const int frames = RunUntilScene(kGameplaySceneIndex);
    // At 60 frames a second this window is about 0.38 to 0.43 seconds. A load that did not wait
    // for the wipe would fall below it, and so would the -1 of a load that never came.
    EXPECT_GE(frames, 23);
    EXPECT_LE(frames, 26);
    Step();
    EXPECT_EQ(Clip("TransitionAnim"), "OpenTransition") << "play opens from behind the same wipe";
    EXPECT_TRUE(Shown("Categories"));
}

TEST_F(MenuFlowTest, TheEntranceEndsOnTheMenuExactlyAsBuilt) {
    Launch("en");
    SceneObject* menu = Find("MainMenuAnim");
    // A std::function rather than auto, because the lambda calls itself. It visits the object
    // before its children, so the menu root is checked too.
    std::function<void(SceneObject&, const std::function<void(SceneObject&)>&)> walk =
        [&](SceneObject& object, const std::function<void(SceneObject&)>& visit) {
            visit(object);
            for (const auto& child : object.Children()) {
                walk(*child, visit);
            }
        };
    // The comparison is exact on purpose: an entrance that stops at an alpha of 0.999 leaves the
    // menu different from how it was built.
    const auto atRest = [](const SceneObject& object) {
        const AnimatedTransform& a = object.Animated();
        return a.alpha == 1.0f && a.scale == Vec2{1.0f, 1.0f} && a.offset == Vec2{0.0f, 0.0f};
    };
    walk(*menu, [&](SceneObject& object) { EXPECT_TRUE(atRest(object)) << object.Path() << " before"; });

    ASSERT_TRUE(Tap("LanguageClose"));
    Frames(40);
    bool moving = false;
    // One object away from rest is enough, as the parts need not all move at the same time.
    walk(*menu, [&](SceneObject& object) { moving = moving || !atRest(object); });
    EXPECT_TRUE(moving) << "the entrance is under way";

    // With the 40 frames above this makes 120, two seconds after the panel was closed.
    Frames(80);
    EXPECT_EQ(Clip("MainMenuAnim"), "");
    walk(*menu, [&](SceneObject& object) { EXPECT_TRUE(atRest(object)) << object.Path() << " after"; });
    // StartGame stands last because it leads out of the menu, where the other controls could no
    // longer be tapped.
    for (const char* control : {"RateButton", "ShareButton", "MoreGames", "MusicButton", "StartGame"}) {
        EXPECT_TRUE(Tap(control)) << control;
        Frames(121); // the rating prompt's loading panel covers the menu for two seconds
    }
}

TEST_F(MenuFlowTest, MoreGamesOpensTheDeveloperPage) {
    Launch("en");
    ASSERT_TRUE(Tap("LanguageClose"));
    // Takes out the calls recorded so far, so the single call expected below can only come from
    // the tap.
    engine->ServiceCalls().Take();
    // The engine is handed this object's address, so it has to stay alive until the tap has been
    // handled.
    RecordingUrlOpener opener(*engine);
    engine->Provide<UrlOpener>(&opener);

    ASSERT_TRUE(Tap("MoreGames"));
    const std::vector<ServiceCall> calls = engine->ServiceCalls().Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].service, "url");
    EXPECT_EQ(calls[0].call, "OpenURL");
    EXPECT_EQ(calls[0].args["url"], std::string(DeveloperPageURL()));
    EXPECT_TRUE(IsOpenableUrl(DeveloperPageURL())) << "the build setting is a web or store address";
    EXPECT_FALSE(engine->GetLog().Contains("Refused"));
}

} // namespace
} // namespace pellmoor
