// Test labels: threads
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <thread>

namespace pellmoor {
namespace {

// Holds routines that note each step with the frame it ran in, such as "child@3", so that the
// tests can check the exact frame of every resumption.
class Waiter : public Component {
public:
    std::vector<std::string> steps;
    // Copies share one state: completing a copy on another thread resumes the routine that awaits
    // this one.
    AsyncOperation<int> operation;

    Routine WaitLikeTheGame() {
        steps.push_back("start@" + std::to_string(GetEngine().FrameCount()));
        co_await WaitSeconds(1.1);
        steps.push_back("after1.1@" + std::to_string(GetEngine().FrameCount()));
        co_await NextFrame();
        steps.push_back("next@" + std::to_string(GetEngine().FrameCount()));
    }
    // The operation may complete on any thread, but the step is noted in a frame of the engine.
    Routine AwaitOperation() {
        const int value = co_await operation;
        steps.push_back("op" + std::to_string(value) + "@" + std::to_string(GetEngine().FrameCount()));
    }
    Routine Child() {
        co_await WaitSeconds(0.05);
        steps.push_back("child@" + std::to_string(GetEngine().FrameCount()));
    }
    Routine Parent() {
        co_await Child();
        steps.push_back("parent@" + std::to_string(GetEngine().FrameCount()));
    }
    // Waits a frame first, so the error arises inside the engine's frame and not in the
    // StartRoutine call.
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine->RegisterScene(0, "Only",
                              [this](Engine& e) { waiter = e.CreateObject("W")->AddComponent<Waiter>(); });
        engine->StartWithScene(0);
    }
    test::TempDir dir;
    std::unique_ptr<Engine> engine = test::MakeEngine(dir.Path());
    Waiter* waiter = nullptr;
};

// At 60 frames a second 1.1 s is 66 frames: started at frame 10, the wait is still on at 75, ends
// at 76, and NextFrame adds one more for 77.
TEST_F(RoutineTest, FirstStepRunsAtOnceAndOnePointOneSecondsIsSixtySixFrames) {
    test::RunFrames(*engine, 10);
    waiter->StartRoutine(waiter->WaitLikeTheGame());
    EXPECT_EQ(waiter->steps, (std::vector<std::string>{"start@10"}));
    test::RunFrames(*engine, 65);
    EXPECT_EQ(waiter->steps.size(), 1u);
    test::RunFrames(*engine, 2);
    EXPECT_EQ(waiter->steps, (std::vector<std::string>{"start@10", "after1.1@76", "next@77"}));
}

// A million frames is over four and a half hours of clock, where accumulated rounding could end
// the wait a frame early or late.
TEST_F(RoutineTest, WaitsStayExactAfterAMillionFrames) {
    test::RunFrames(*engine, 1'000'000);
    waiter->StartRoutine(waiter->WaitLikeTheGame());
    test::RunFrames(*engine, 66);
    ASSERT_EQ(waiter->steps.size(), 2u);
    EXPECT_EQ(waiter->steps[1], "after1.1@1000066");
}

TEST_F(RoutineTest, RoutineEndsWithItsOwner) {
    waiter->StartRoutine(waiter->WaitLikeTheGame());
    engine->Destroy(&waiter->Object());
    // A hundred frames go well past the 66 at which the wait would have ended. The waiter pointer
    // must not be used from here on.
    test::RunFrames(*engine, 100); // a resumed routine would touch freed memory under ASan
    EXPECT_TRUE(engine->FindAllNamed("W").empty());
}

TEST_F(RoutineTest, AwaitedOperationResumesInTheFrameAfterItCompletes) {
    waiter->StartRoutine(waiter->AwaitOperation());
    test::RunFrames(*engine, 5);
    std::thread worker([op = waiter->operation] { op.Complete(42); });
    // Joining first puts the completion firmly between frames 5 and 6, so the routine has to
    // resume in frame 6.
    worker.join();
    EXPECT_TRUE(waiter->steps.empty());
    test::RunFrames(*engine, 1);
    EXPECT_EQ(waiter->steps, (std::vector<std::string>{"op42@6"}));
}

TEST_F(RoutineTest, ParentResumesAfterItsChildAndErrorsAreLogged) {
    waiter->StartRoutine(waiter->Parent());
    waiter->StartRoutine(waiter->Throws());
    test::RunFrames(*engine, 5);
    // The child's 0.05 s are 3 frames, and the parent goes on one frame after its child ends. The
    // other routine's error in between does not disturb them.
    EXPECT_EQ(waiter->steps, (std::vector<std::string>{"child@3", "parent@4"}));
    EXPECT_TRUE(engine->GetLog().Contains("A routine stopped on an error: boom"));
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutine) {
    const RoutineId first = waiter->StartRoutine(waiter->WaitLikeTheGame());
    waiter->StartRoutine(waiter->Parent());
    waiter->StopRoutine(first);
    test::RunFrames(*engine, 80);
    // The first step had run before the stop, so "start@0" stays; 80 frames would have been enough
    // for the rest of it.
    EXPECT_EQ(waiter->steps, (std::vector<std::string>{"start@0", "child@3", "parent@4"}));
}

} // namespace
} // namespace pellmoor
