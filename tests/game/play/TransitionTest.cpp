/*
 * Pins down the timing and callback rules of the full-screen wipe between scenes. Two identical
 * scenes each build a sound player and the overlay, and the tests step frames while reading the
 * overlay's vertical offset, its clip and the sounds played. A closing wipe covers the screen and
 * runs the waiting callback on its 25th frame, while an opening one uncovers it in silence. At
 * most one callback waits at a time, and a later request takes its place.
 */
#include "engine/anim/Animation.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/audio/SoundController.h"
#include "game/play/UITransitionManager.h"
#include "game/scenes/TransitionOverlay.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int index : {0, 1}) {
            engine->RegisterScene(index, "Scene" + std::to_string(index), [](Engine& e) {
                SceneObject* sound = e.CreateObject("SoundController");
                auto* controller = sound->AddComponent<SoundController>();
                controller->src = Handle<AudioSource>(sound->AddComponent<AudioSource>());
                controller->TransitionClip = e.Audio().LoadClip("transition");
                BuildTransitionOverlay(e);
            });
        }
        engine->StartWithScene(0);
        // Read straight after the start, before any frame, so a test can make a request while the
        // opening wipe has not yet moved.
        manager = UITransitionManager::instance.Live();
        ASSERT_NE(manager, nullptr);
    }
    SceneObject& Overlay() const { return *engine->FindAllNamed("TransitionUI").front(); }
    float OverlayOffset() const { return Overlay().Animated().offset.y; }
    // An offset of zero means the overlay sits exactly over the canvas; the tolerance allows for
    // rounding in the animation.
    bool Covered() const { return std::abs(OverlayOffset()) < 0.01f; }
    // Counts every one-shot, not just the transition clip, so it equals the number of transitions
    // only while the test scenes play no other sound.
    size_t Sounds() const { return dynamic_cast<NullAudioBackend&>(engine->Audio()).OneShots().size(); }
    std::string Clip() const {
        return engine->FindAllNamed("TransitionAnim").front()->GetComponent<Animation>()->CurrentClip();
    }

    test::TempDir dir;
    std::unique_ptr<Engine> engine = test::MakeEngine(dir.Path());
    UITransitionManager* manager = nullptr;
};

TEST_F(TransitionTest, EachSceneOpensFromBehindTheWipeSilently) {
    test::RunFrames(*engine, 1);
    EXPECT_TRUE(Overlay().ActiveInHierarchy());
    EXPECT_TRUE(Covered());
    EXPECT_EQ(Clip(), "OpenTransition");
    // Together with the first frame this makes 25, after which the overlay lies more than a full
    // canvas height away.
    test::RunFrames(*engine, 24);
    EXPECT_LT(OverlayOffset(), -kCanvasHeight) << "uncovered, and out of the way of taps";
    EXPECT_EQ(Sounds(), 0u);
}

TEST_F(TransitionTest, WholeTransitionRunsItsCallbackOnceAtTheCoveredMoment) {
    // The scene's own opening wipe is over by frame 25, so the request below starts from an
    // uncovered screen.
    test::RunFrames(*engine, 30);
    int calls = 0;
    bool coveredAtCall = false;
    manager->ShowTransition([&] {
        ++calls;
        coveredAtCall = Covered();
    });
    // No frame has run since the request, so the sound belongs to the request itself and not to
    // the animation.
    EXPECT_EQ(Sounds(), 1u);
    test::RunFrames(*engine, 24);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Covered());
    // Frames 24 and 25 are checked apart to catch a callback that comes even one frame early or
    // late.
    test::RunFrames(*engine, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(coveredAtCall);
    test::RunFrames(*engine, 60);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(OverlayOffset(), -kCanvasHeight);
    manager->CloseTransition();
    EXPECT_EQ(calls, 1) << "a callback runs at most once";
}

TEST_F(TransitionTest, CloseTransitionCoversSignalsAndStaysCovered) {
    test::RunFrames(*engine, 30);
    int calls = 0;
    manager->ShowCloseTransition([&] { ++calls; });
    EXPECT_EQ(Sounds(), 1u);
    test::RunFrames(*engine, 25);
    EXPECT_EQ(calls, 1);
    // Sixty more frames would be ample for an opening wipe, so still being covered shows that none
    // follows by itself.
    test::RunFrames(*engine, 60);
    EXPECT_TRUE(Covered());
    EXPECT_EQ(calls, 1);
}

TEST_F(TransitionTest, ALaterRequestReplacesTheWaitingCallback) {
    int first = 0;
    int second = 0;
    manager->ShowTransition([&] { ++first; });
    // Ten frames is well short of the 25 at which the first callback would have run, so it is
    // still waiting when it is replaced.
    test::RunFrames(*engine, 10);
    manager->ShowCloseTransition([&] { ++second; });
    test::RunFrames(*engine, 60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Sounds(), 2u);
}

TEST_F(TransitionTest, CloseTransitionWithNothingWaitingDoesNothing) {
    test::RunFrames(*engine, 30);
    const std::string clip = Clip();
    // Clip and offset are noted first because a stray call must change neither, not just stay
    // silent.
    const float offset = OverlayOffset();
    manager->CloseTransition();
    test::RunFrames(*engine, 30);
    EXPECT_EQ(Sounds(), 0u);
    EXPECT_EQ(Clip(), clip);
    EXPECT_EQ(OverlayOffset(), offset) << "the wipe stays out of the way";
    int calls = 0;
    manager->ShowTransition([&] { ++calls; });
    test::RunFrames(*engine, 60);
    EXPECT_EQ(calls, 1) << "the next transition still runs its own callback";
}

TEST_F(TransitionTest, ACallbackThatAsksForAnotherTransitionLosesTheNewCallback) {
    int outer = 0;
    int inner = 0;
    manager->ShowTransition([&] {
        ++outer;
        manager->ShowTransition([&] { ++inner; });
    });
    // Two wipes one after the other need about 50 frames to cover the screen twice, so 120 shows
    // that the inner callback is lost and not just late.
    test::RunFrames(*engine, 120);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(Sounds(), 2u) << "the second wipe still plays";
}

TEST_F(TransitionTest, OpenTransitionLeavesTheWaitingCallbackAlone) {
    int calls = 0;
    manager->ShowCloseTransition([&] { ++calls; });
    // The opening clip takes over from the closing one before its covered moment, so nothing
    // triggers the callback until the call by hand below.
    manager->ShowOpenTransition();
    test::RunFrames(*engine, 60);
    EXPECT_EQ(calls, 0) << "the opening clip fires no event";
    EXPECT_EQ(Sounds(), 1u);
    manager->CloseTransition();
    EXPECT_EQ(calls, 1);
}

TEST_F(TransitionTest, TheManagerOfANewlyLoadedSceneTakesOver) {
    manager->ShowCloseTransition([this] { engine->LoadScene(1); });
    test::RunFrames(*engine, 25);
    // The instance has to be read again: the fixture's pointer still refers to the manager of
    // scene 0.
    UITransitionManager* next = UITransitionManager::instance.Live();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(engine->ActiveSceneIndex(), 1);
    EXPECT_EQ(next->Object().SceneIndex(), 1);
    // The sound player lives on: the copy in the new scene removed itself.
    EXPECT_EQ(engine->FindAllNamed("SoundController").size(), 1u);
    EXPECT_TRUE(SoundController::instance.Get()->Object().IsSurviving());
}

} // namespace
} // namespace pellmoor
