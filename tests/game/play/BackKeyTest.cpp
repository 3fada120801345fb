// Test labels: threads
// The back-key handler: the quit question in the main menu, held back until the starter sequence has
// ended once, and the return to the scene before where a scene asks for it.
#include "engine/anim/Animation.h"
#include "game/play/HalvernBackFunc.h"
#include "game/play/StartupAdSequencer.h"
#include "game/play/UITransitionManager.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/TransitionOverlay.h"
#include "platform/ads/AdOverlay.h"
#include "platform/review/ReviewDialog.h"
#include "platform/share/SimulatedShareSheet.h"
#include "tests/game/play/SceneFlowFixture.h"

#include <functional>

namespace pellmoor {
namespace {

class BackKeyTest : public test::SceneFlowTest {};

// Sends the back key and the on-screen button through the same menu, before and after the starter
// sequence. The key depends on FirstStartDone; the button's function does not.
TEST_F(BackKeyTest, TheMenuIgnoresTheBackKeyUntilTheStarterSequenceHasEndedOnce) {
    Launch("en");
    auto* handler = engine->FindFirstOfType<HalvernBackFunc>();
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->ReturnToLastScene) << "nothing comes before the menu";
    EXPECT_FALSE(Shown("QuitGameUI"));
    Back();
    EXPECT_FALSE(Shown("QuitGameUI")) << "ignored during the launch";

    // The on-screen button does not wait (the language panel covers it now; this is its binding).
    handler->BackFunction();
    EXPECT_TRUE(Shown("QuitGameUI"));
    ASSERT_TRUE(Tap("QuitNo"));
    EXPECT_FALSE(Shown("QuitGameUI"));

    ASSERT_TRUE(Tap("LanguageClose"));
    // Closing the language panel starts the starter sequence, and a second of frames brings it to
    // its end.
    Frames(60);
    ASSERT_TRUE(StartupAdSequencer::FirstStartDone);
    ASSERT_TRUE(Tap("BackButton"));
    EXPECT_TRUE(Shown("QuitGameUI"));
    ASSERT_TRUE(Tap("QuitNo"));
    Back();
    EXPECT_TRUE(Shown("QuitGameUI"));
    Back();
    EXPECT_TRUE(Shown("QuitGameUI")) << "a second press keeps the question up";
    EXPECT_EQ(engine->ActiveSceneIndex(), kMainMenuSceneIndex);
    ASSERT_TRUE(Tap("QuitYes"));
    EXPECT_TRUE(engine->HasQuit());
}

// The platform's own screens take the back key as a phone's do: the share sheet and the review
// dialog close, a full-screen ad keeps it; the game beneath never hears it.
TEST_F(BackKeyTest, TheStandInScreensTakeTheBackKeyBeforeTheGameDoes) {
    // One screen that lies over the game: the object name it is found by, whether the back key
    // closes it, and how to open it.
    struct Case {
        const char* overlay;
        bool closes;
        std::function<void(Engine&, ShareSheet&)> open;
    };
    const Case cases[] = {
        {"ShareSheet", true,
         [](Engine&, ShareSheet& sheet) {
             ShareRequest request(sheet);
             request.SetTitle("Pellmoor");
             request.SetText("text");
             request.Share();
         }},
        {"ReviewDialog", true,
         [](Engine& e, ShareSheet&) {
             ShowReviewDialog(e, {"Pellmoor", "Rate", "Not now", "Thanks"}, [] {});
         }},
        {"Ad_Interstitial", false,
         [](Engine& e, ShareSheet&) {
             FullScreenAdLook look;
             // The name given here becomes the one the test searches for, so it has to match the
             // case's overlay name.
             look.name = "Ad_Interstitial";
             look.creative = "ad_creative";
             ShowFullScreenAd(e, look, {});
         }},
    };
    for (const int scene : {0, 1}) {
        Launch("en", scene);
        if (scene == 0) {
            // In the menu the key is ignored until the starter sequence has ended, so without this
            // step the question could not appear at the end of a case.
            ASSERT_TRUE(Tap("LanguageClose"));
            Frames(60);
        }
        // Declared inside the loop, the sheet is gone before the next round's launch replaces the
        // engine it refers to.
        SimulatedShareSheet sheet(*engine, nullptr);
        const char* question = scene == 0 ? "QuitGameUI" : "PauseUI";
        for (const Case& c : cases) {
            c.open(*engine, sheet);
            // The screen gets a frame to run before the key arrives.
            Frames(1);
            Back();
            Frames(1);
            EXPECT_FALSE(Shown(question)) << c.overlay << " in scene " << scene;
            // The comparison works both ways: a closing screen must have left no object, and the
            // ad must still be there.
            EXPECT_EQ(engine->FindAllNamed(c.overlay).empty(), c.closes)
                << c.overlay << " in scene " << scene;
            // The ad keeps the key and stays, so it is removed by hand; for the screens that
            // closed, the loop finds nothing.
            for (SceneObject* left : engine->FindAllNamed(c.overlay)) {
                engine->Destroy(left);
            }
            Frames(1);
            Back();
            EXPECT_TRUE(Shown(question)) << "with " << c.overlay << " gone the game has the key again";
            // The question is answered, so that the next case starts without one on the screen.
            ASSERT_TRUE(Tap(scene == 0 ? "QuitNo" : "ResumeButton"));
            Frames(30);
        }
    }
}

// A scene after the first whose handler returns to it: the key goes behind the closing wipe, the
// on-screen button at once.
class ReturnToLastSceneTest : public ::testing::Test {
protected:
    // Builds two bare scenes and starts in the second, so that there is a scene before it to
    // return to. The first can stay empty, because the tests only look at the active index.
    void SetUp() override {
        engine->RegisterScene(0, "First", [](Engine&) {});
        engine->RegisterScene(1, "Second", [](Engine& e) {
            auto* back = e.CreateObject("HalvernBackFunc")->AddComponent<HalvernBackFunc>();
            // Set while the scene is being built, before the component first runs.
            back->ReturnToLastScene = true;
            // The wipe needs this overlay, which holds the TransitionAnim object that the last
            // test reads.
            BuildTransitionOverlay(e);
        });
        ASSERT_TRUE(engine->StartWithScene(1));
        test::RunFrames(*engine, 30);
        handler = engine->FindFirstOfType<HalvernBackFunc>();
    }
    // Counts from 1, so a change during the very next step gives 1, and gives -1 if sixty steps
    // pass without one. A step the test made itself, such as the one with the key, is not counted.
    int FramesUntilFirstScene() {
        for (int frame = 1; frame <= 60; ++frame) {
            engine->Step({});
            if (engine->ActiveSceneIndex() == 0) {
                return frame;
            }
        }
        return -1;
    }

    // The folder is declared before the engine: the engine's initialiser uses its path, and
    // members are destroyed in reverse order, so the folder outlives the engine.
    test::TempDir dir;
    std::unique_ptr<Engine> engine = test::MakeEngine(dir.Path());
    // Points into the current scene and has to be fetched again after each load.
    HalvernBackFunc* handler = nullptr;
};

TEST_F(ReturnToLastSceneTest, TheBackKeyWaitsForTheWipeWhileTheButtonGoesAtOnce) {
    // These scenes run no starter sequence, so the flag is set by hand; otherwise the key would be
    // ignored.
    StartupAdSequencer::FirstStartDone = true;
    FrameInput back;
    back.backDown = true;
    engine->Step(back);
    EXPECT_EQ(engine->ActiveSceneIndex(), 1);
    EXPECT_GE(FramesUntilFirstScene(), 23) << "the scene changes once the wipe has covered it";

    engine->LoadScene(1);
    test::RunFrames(*engine, 30);
    // The earlier handler belonged to a scene that has since been left, so the new one is looked
    // up.
    handler = engine->FindFirstOfType<HalvernBackFunc>();
    handler->BackFunction();
    EXPECT_EQ(FramesUntilFirstScene(), 1) << "no wipe: the end of this very frame";
}

TEST_F(ReturnToLastSceneTest, BeforeTheFirstStartTheKeyIsIgnoredButTheButtonIsNot) {
    FrameInput back;
    back.backDown = true;
    engine->Step(back);
    // Sixty frames without a change show that the key was dropped and not merely held back.
    EXPECT_EQ(FramesUntilFirstScene(), -1);
    engine->LoadScene(1);
    test::RunFrames(*engine, 2);
    engine->FindFirstOfType<HalvernBackFunc>()->BackFunction();
    EXPECT_EQ(FramesUntilFirstScene(), 1);
}

TEST_F(ReturnToLastSceneTest, MoveToPlaySceneLoadsTheNamedSceneBehindTheWipe) {
    // The target is given by its registered name, not by its index.
    handler->GameplaySceneName = "First";
    handler->MoveToPlayScene();
    // The closing clip already plays when the call returns, before any frame has been stepped.
    EXPECT_EQ(engine->FindAllNamed("TransitionAnim").front()->GetComponent<Animation>()->CurrentClip(),
              "CloseTransition");
    EXPECT_GE(FramesUntilFirstScene(), 23);
}

} // namespace
} // namespace pellmoor
