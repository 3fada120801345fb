// Test labels: threads
// The cross-promotion picture against loopback servers: when it is offered, how a download failure
// is logged on every game start, and that a picture opens once a launch.
#include "engine/anim/Animation.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/ads/TestAdShow.h"
#include "game/engagement/CrossPromotionInit.h"
#include "game/play/SceneLoader.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"
#include "tests/game/engagement/EngagementFixture.h"
#include "tests/platform/pictures/PictureSamples.h"
#include "tests/platform/remote_config/support/LoopbackServer.h"

#include <algorithm>

namespace pellmoor {
namespace {

using test::LoopbackServer;

// LogCount compares whole lines, so this has to equal the logged line character for character,
// inner quotes included.
constexpr const char* kDisabledLine = "Cross-promotion is disabled; it is switched on with "
                                      "\"CrossPromotionEnabled\" in the remote configuration";

class CrossPromotionTest : public test::EngagementTest {
protected:
    // Writes the switch and both addresses directly, as if the remote configuration had just
    // arrived. The tests call it after Launch, and again after each new launch that should offer a
    // picture.
    static void Receive(const std::string& imageUrl) {
        CrossPromotionInit::CrossPromotionEnabled = true;
        CrossPromotionInit::CrossPromotionImageURL.Set(imageUrl);
        CrossPromotionInit::CrossPromotionURL.Set("https://store.example/apps/other");
    }
    // From the menu into play through the start-game handler, and back.
    void StartGame() {
        engine->FindFirstOfType<SceneLoader>()->StartGame();
        // A failed ASSERT in a helper only leaves the helper, so the calling test still runs on
        // from wherever the scene stands.
        ASSERT_TRUE(RunUntil([&] { return engine->ActiveSceneIndex() == kGameplaySceneIndex; }, 120));
    }
    void BackToMenu() {
        engine->LoadScene(kMainMenuSceneIndex);
        ASSERT_TRUE(RunUntil([&] { return engine->ActiveSceneIndex() == kMainMenuSceneIndex; }, 10));
        // When the menu is already the active scene, the wait above can be met before the reload
        // has happened; these frames give it time to take place.
        Frames(30);
    }
    size_t Downloads() const { return m_Downloads; }
    // Info lines that hold `text`.
    size_t Lines(const std::string& text) const {
        // Matches part of a line, unlike LogCount, because some expected texts are only a fragment
        // of what is logged.
        const auto lines = engine->GetLog().All();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) {
            return line.level == LogLevel::Info && line.text.find(text) != std::string::npos;
        }));
    }
    std::string Trigger() const { return Promotion()->_imgAnimator->LastTrigger(); }
    CrossPromotionInit* Promotion() const { return CrossPromotionInit::instance.Live(); }
    // Adds the recorded calls of the "web" service to a running total, so it has to run before
    // Downloads() is read.
    void CountDownloads() {
        for (const ServiceCall& call : engine->ServiceCalls().Take()) {
            m_Downloads += call.service == "web" ? 1 : 0;
        }
    }

private:
    size_t m_Downloads = 0;
};

TEST_F(CrossPromotionTest, OfferedOnceTheSwitchArrivesThenOpenedOnceALaunch) {
    LoopbackServer server;
    server.Serve("/promo.png", {200, test::PngBytes(32, 32, Color{62, 99, 221, 255}), {}});
    Launch(kMainMenuSceneIndex);
    StartGame();
    EXPECT_EQ(LogCount(kDisabledLine), 1u) << "nothing received yet";
    CountDownloads();
    EXPECT_EQ(Downloads(), 0u);

    BackToMenu();
    Receive(server.Url("/promo.png"));
    StartGame();
    // The download finishes on another thread, so this waits on the flag with the default limit of
    // 10000 frames instead of a fixed count.
    ASSERT_TRUE(RunUntil([] { return TestAdShow::CrossShown.Get(); }));
    EXPECT_EQ(Trigger(), "scaleup");
    const Image* picture = Promotion()->img.Get();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(sprites->Find(picture->sprite), nullptr);
    const auto sprite = sprites->Find(picture->sprite);
    // The rectangle is the full 32 x 32 served picture, which shows that the sprite was made from
    // the download.
    EXPECT_EQ(sprite->rect, (RectF{0, 0, 32, 32}));
    EXPECT_EQ(sprite->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit, 100.0f);
    // The trigger only starts the opening, so the width is compared after 40 more frames.
    Frames(40);
    EXPECT_EQ(engine->Ui().WorldRect(*Find("CrossPromotion"))->w, kCanvasWidth)
        << "open over the gameplay scene";

    ASSERT_TRUE(Tap("CrossPromotionClose"));
    EXPECT_EQ(Trigger(), "scaledown");
    Frames(30);
    EXPECT_EQ(engine->Ui().WorldRect(*Find("CrossPromotion"))->w, 0.0f) << "closed, it takes no presses";
    EXPECT_TRUE(TestAdShow::CrossShown);
    // Two further game starts, each followed by 60 frames, so that a second request or a reopened
    // picture would have time to show. One hit and a last trigger of "scaledown" mean neither
    // came.
    for (int start = 0; start < 2; ++start) {
        BackToMenu();
        StartGame();
        Frames(60);
    }
    EXPECT_EQ(server.Hits("/promo.png"), 1);
    EXPECT_EQ(Trigger(), "scaledown");

    // A new launch offers it again.
    Launch(kMainMenuSceneIndex);
    Receive(server.Url("/promo.png"));
    StartGame();
    EXPECT_TRUE(RunUntil([] { return TestAdShow::CrossShown.Get(); }));
    // The server outlives both launches and its hits add up, so 2 means one download in each.
    EXPECT_EQ(server.Hits("/promo.png"), 2);
}

TEST_F(CrossPromotionTest, AFailedDownloadIsLoggedOnEveryGameStartAndShowsNothing) {
    LoopbackServer server;
    server.Serve("/page.html", {200, "<html>an error page</html>", {}});
    // The body is over 9 x 1024 x 1024 = 9437184 bytes, above the limit of 8388608.
    server.Serve("/huge.png", {200, test::PngHeaderOnly(8, 8) + std::string(9 * 1024 * 1024, 'x'), {}});
    // One pixel too wide at 4097, while the height of 100 is well within 4096.
    server.Serve("/wide.png", {200, test::PngHeaderOnly(4097, 100), {}});
    test::SilentServer silent;
    using std::chrono::milliseconds;
    struct Case {
        std::string url;
        std::string line; // what the log shows, whole or in part
        milliseconds timeout;
    };
    // Generous where the server answers (it may compress the 9 MB body first), short where it never will.
    const Case cases[] = {
        {server.Url("/missing.png"), "HTTP/1.1 404 Not Found", milliseconds(10000)},
        {server.Url("/page.html"), "The body is not a picture (PNG, JPEG, WebP or SVG)", milliseconds(10000)},
        {server.Url("/huge.png"), "The picture is larger than 8388608 bytes", milliseconds(30000)},
        {server.Url("/wide.png"), "The picture is 4097 x 100 pixels; at most 4096 x 4096 are accepted",
         milliseconds(10000)},
        {silent.Url() + "/promo.png", "Operation timed out", milliseconds(400)},
    };
    for (const Case& c : cases) {
        // Set before Launch, so that the services of the new launch work with this case's timeout.
        pictureTimeout = c.timeout;
        Launch(kMainMenuSceneIndex);
        Receive(c.url);
        // The log belongs to one launch, so the count starts from nothing for each case. On the
        // second start the wait ends at two lines, and ten frames later there must still be
        // exactly two: one failure line a start, with no retry adding more.
        for (size_t start = 1; start <= 2; ++start) {
            StartGame();
            ASSERT_TRUE(RunUntil([&] { return Lines(c.line) >= start; }, 40000)) << c.url;
            Frames(10);
            EXPECT_EQ(Lines(c.line), start) << c.url;
            EXPECT_FALSE(TestAdShow::CrossShown) << c.url;
            // An empty trigger means the picture's animator was never set off, neither to open nor
            // to close.
            EXPECT_EQ(Trigger(), "") << c.url;
            BackToMenu();
        }
    }
}

TEST_F(CrossPromotionTest, ALaterMenuKeepsTheFirstCopy) {
    Launch(kMainMenuSceneIndex);
    CrossPromotionInit* first = Promotion();
    ASSERT_NE(first, nullptr);
    // The object has to survive scene loads, or the pointer held in `first` would not outlast the
    // trip into play.
    EXPECT_TRUE(first->Object().IsSurviving());
    StartGame();
    BackToMenu();
    // The second call reloads the menu from the menu itself, so a copy is put to the test without
    // play in between.
    BackToMenu();
    EXPECT_EQ(Promotion(), first);
    // Comparing pointers alone would miss a spare copy left in the scene, so both the component's
    // object and the picture are counted by name.
    EXPECT_EQ(engine->FindAllNamed("CrossPromotionInit").size(), 1u);
    EXPECT_EQ(engine->FindAllNamed("CrossPromotion").size(), 1u);
}

} // namespace
} // namespace pellmoor
