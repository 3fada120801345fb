/*
 * Pins down when the engine calls a component's hooks: at scene start, within a frame, on enabling
 * and disabling, on destruction and at quit. Recorder components write lines such as "a:update"
 * into one journal shared by the whole test, and the tests compare that journal with the exact
 * sequence expected. Most of them clear it first, so that only the step under test is left in it.
 * The last test checks the engine's seeded random numbers instead.
 */
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace pellmoor {
namespace {

using test::Recorder;

class LifecycleTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::vector<std::string> journal; // outlives the engine, whose shutdown still writes here
    std::unique_ptr<Engine> engine = test::MakeEngine(dir.Path());

    // The id and journal are set after AddComponent, so this suits only objects whose hooks have
    // not run yet: those in a scene still being built, or inactive ones. On an active object the
    // create and enable hooks would run before there is a journal to write to.
    Recorder* AddRecorder(SceneObject* object, std::string id) {
        auto* recorder = object->AddComponent<Recorder>();
        recorder->id = std::move(id);
        recorder->journal = &journal;
        return recorder;
    }
};

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
    engine->RegisterScene(0, "Only", [this](Engine& e) {
        AddRecorder(e.CreateObject("A"), "a");
        AddRecorder(e.CreateObject("B"), "b");
    });
    ASSERT_TRUE(engine->StartWithScene(0));
    // Creation and enable run once the whole scene is built, in scene order.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
    journal.clear();
    test::RunFrames(*engine, 2);
    // All first runs come before any update, and they happen once: the second frame has updates
    // only.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:firstrun", "b:firstrun", "a:update", "b:update",
                                                 "a:update", "b:update"}));
    journal.clear();
    // Quit only asks. The next frame still updates everything, and the quit hooks run after those
    // updates.
    engine->Quit();
    engine->Step({});
    EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "b:update", "a:quit", "b:quit"}));
    EXPECT_TRUE(engine->HasQuit());
    journal.clear();
    engine->Shutdown();
    // Every component is disabled before the first is torn down, so a teardown never meets a
    // neighbour that is still enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:disable", "b:disable", "a:teardown", "b:teardown"}));
}

// A front end draws between the two halves of a frame: what the frame destroys is still there to
// draw, and goes when the frame is finished.
TEST_F(LifecycleTest, AFrameAdvancesThenFinishesAndItsDestroysWaitForTheFinish) {
    SceneObject* doomed = nullptr;
    engine->RegisterScene(0, "Only", [&](Engine& e) {
        doomed = e.CreateObject("Doomed");
        AddRecorder(doomed, "d");
    });
    ASSERT_TRUE(engine->StartWithScene(0));
    test::RunFrames(*engine, 1);
    // Called between frames, so the object must last through the next AdvanceFrame and go in the
    // FinishFrame after it.
    engine->Destroy(doomed);
    journal.clear();
    ASSERT_TRUE(engine->AdvanceFrame({}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "d:teardown"), 0);
    engine->FinishFrame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "d:teardown"), 1);
    journal.clear();
    engine->FinishFrame();
    EXPECT_TRUE(journal.empty()) << "no frame was open";

    engine->Quit();
    // The frame in which the quit takes effect still runs and returns true; only the one after it
    // is refused.
    ASSERT_TRUE(engine->AdvanceFrame({}));
    engine->FinishFrame();
    EXPECT_TRUE(engine->HasQuit());
    EXPECT_FALSE(engine->AdvanceFrame({})) << "no frame runs once the app has quit";
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationBeforeCreation) {
    SceneObject* hidden = nullptr;
    engine->RegisterScene(0, "Only", [&](Engine& e) {
        hidden = e.CreateObject("Hidden");
        AddRecorder(hidden, "h");
        // Turned off while the scene is being built, before creation would run, so even the create
        // hook is held back.
        hidden->SetActive(false);
    });
    engine->StartWithScene(0);
    test::RunFrames(*engine, 3);
    EXPECT_TRUE(journal.empty());
    // Create and enable run inside SetActive itself, with no frame needed. Later switches repeat
    // enable and disable but never create.
    hidden->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"h:create", "h:enable"}));
    hidden->SetActive(false);
    hidden->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"h:create", "h:enable", "h:disable", "h:enable"}));
}

TEST_F(LifecycleTest, DestroyedOrDisabledDuringAnotherUpdateIsSkipped) {
    Recorder* victimDisabled = nullptr;
    SceneObject* victimDestroyed = nullptr;
    engine->RegisterScene(0, "Only", [&](Engine& e) {
        Recorder* killer = AddRecorder(e.CreateObject("Killer"), "k");
        victimDisabled = AddRecorder(e.CreateObject("V1"), "v1");
        victimDestroyed = e.CreateObject("V2");
        AddRecorder(victimDestroyed, "v2");
        // The killer was created first, so it updates first and both victims still have their
        // update ahead of them when it acts.
        killer->onUpdate = [&](Recorder& self) {
            self.GetEngine().Destroy(victimDestroyed);
            victimDisabled->SetEnabled(false);
        };
    });
    engine->StartWithScene(0);
    journal.clear();
    engine->Step({});
    // The destroy waits for the end of the frame, but neither victim updates after the killer ran.
    EXPECT_EQ(journal, (std::vector<std::string>{"k:firstrun", "v1:firstrun", "v2:firstrun", "k:update",
                                                 "v1:disable", "v2:disable", "v2:teardown"}));
    EXPECT_TRUE(engine->FindAllNamed("V2").empty());
}

TEST_F(LifecycleTest, ObjectShownByATapUpdatesInTheSameFrame) {
    SceneObject* panel = nullptr;
    engine->RegisterScene(0, "Only", [&](Engine& e) {
        SceneObject* button = e.CreateObject("Show");
        button->Layout() = RectTransform::Box({0.5f, 0.5f}, {200, 100});
        // The listener holds panel by reference, since the panel is created only on the next line;
        // by the time of the tap it is set.
        button->AddComponent<Button>()->AddListener([&] { panel->SetActive(true); });
        panel = e.CreateObject("Panel");
        AddRecorder(panel, "p");
        panel->SetActive(false);
    });
    engine->StartWithScene(0);
    test::RunFrames(*engine, 1);
    FrameInput tap;
    // Press and release arrive in one frame at the button's centre, which is enough for a tap.
    tap.pointer = {{PointerEvent::Kind::Press, {360, 640}}, {PointerEvent::Kind::Release, {360, 640}}};
    engine->Step(tap);
    // Input is handled before first runs and updates, so the panel that the tap shows goes through
    // its whole start in that one step.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:create", "p:enable", "p:firstrun", "p:update"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameFirstRunsNextFrame) {
    engine->RegisterScene(0, "Only", [&](Engine& e) {
        Recorder* spawner = AddRecorder(e.CreateObject("Spawner"), "s");
        spawner->onUpdate = [&](Recorder& self) {
            if (self.GetEngine().FrameCount() == 1) {
                // Hooks run inside AddComponent on an active object, so wire the journal first.
                SceneObject* child = self.GetEngine().CreateObject("Child");
                child->SetActive(false);
                AddRecorder(child, "c");
                child->SetActive(true);
            }
        };
    });
    engine->StartWithScene(0);
    journal.clear();
    // Frame 1 creates and enables the child in the middle of the updates, too late for that
    // frame's first runs. In frame 2 its first run comes before the spawner's update, and its own
    // update after it.
    test::RunFrames(*engine, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"s:firstrun", "s:update", "c:create", "c:enable",
                                                 "c:firstrun", "s:update", "c:update"}));
}

TEST_F(LifecycleTest, AComponentWaitingManyFramesFirstRunsOnceItCanRun) {
    // However long a component waits, disabled or on a hidden object, becoming able to run is
    // what starts it, in the frame that happens in or the next.
    Recorder* disabled = nullptr;
    // Unlike the disabled component, whose object is active and which was created at scene start,
    // this one has not even had its create hook.
    SceneObject* hidden = nullptr;
    engine->RegisterScene(0, "Only", [&](Engine& e) {
        disabled = AddRecorder(e.CreateObject("Disabled"), "d");
        disabled->SetEnabled(false);
        hidden = e.CreateObject("Hidden");
        AddRecorder(hidden, "h");
        hidden->SetActive(false);
    });
    engine->StartWithScene(0);
    test::RunFrames(*engine, 5);
    journal.clear();
    // The create hook already ran at scene start, so only enable, first run and update are left to
    // come.
    disabled->SetEnabled(true);
    test::RunFrames(*engine, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"d:enable", "d:firstrun", "d:update"}));
    test::RunFrames(*engine, 5);
    journal.clear();
    hidden->SetActive(true);
    test::RunFrames(*engine, 1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"h:create", "h:enable", "h:firstrun", "d:update", "h:update"}));
}

TEST_F(LifecycleTest, RandomRangeIsSeededAndExcludesTheUpperBound) {
    // Each call makes a fresh engine, so the sequence starts from the seed and owes nothing to
    // earlier draws.
    auto sample = [&](std::uint64_t seed) {
        auto e = test::MakeEngine(dir.Path(), seed);
        std::vector<int> values;
        for (int i = 0; i < 200; ++i) {
            values.push_back(e->RandomRange(0, 3));
        }
        return values;
    };
    const auto first = sample(7);
    EXPECT_EQ(first, sample(7));
    EXPECT_NE(first, sample(8));
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(engine->RandomRange(5, 5), 5);
}

} // namespace
} // namespace pellmoor
