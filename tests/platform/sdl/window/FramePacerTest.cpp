// Frame pacing with a fake clock: what the pacer measures and how long it asks to sleep.
#include "platform/sdl/window/FramePacer.h"

#include <gtest/gtest.h>
#include <vector>

namespace pellmoor::test {
namespace {

struct FakeTime {
    double now = 100.0;
    std::vector<double> sleeps;
    sdl::FramePacer Pacer(bool vsync) {
        return sdl::FramePacer(
            vsync, [this] { return now; },
            [this](double s) {
                sleeps.push_back(s);
                now += s;
            });
    }
};

constexpr double kFrame = 1.0 / 60.0;

TEST(FramePacer, WithoutVsyncSleepsOutTheRestOfEachFrame) {
    FakeTime time;
    sdl::FramePacer pacer = time.Pacer(false);
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(-1), kFrame) << "the first frame reads as one target interval";
    time.now += 0.004;
    pacer.EndFrame(-1, true);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], kFrame - 0.004, 1e-9);
    EXPECT_NEAR(pacer.BeginFrame(-1), kFrame, 1e-9);

    // A slow frame is not followed by a sleep, and the one after it is paced from then on.
    time.now += 0.030;
    pacer.EndFrame(-1, true);
    EXPECT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(pacer.BeginFrame(-1), 0.030, 1e-9);
}

TEST(FramePacer, SleepsToTheGamesOwnTargetRate) {
    FakeTime time;
    sdl::FramePacer pacer = time.Pacer(true); // vsync alone would run at the display's 60
    pacer.BeginFrame(30);
    time.now += kFrame; // vsync held the present
    pacer.EndFrame(30, true);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], 1.0 / 30 - kFrame, 1e-9);
}

TEST(FramePacer, TrustsVsyncThatBlocksAndDistrustsVsyncThatDoesNot) {
    FakeTime time;
    sdl::FramePacer pacer = time.Pacer(true);
    for (int i = 0; i < 100; ++i) {
        pacer.BeginFrame(-1);
        time.now += kFrame;
        pacer.EndFrame(-1, true);
    }
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_TRUE(pacer.VsyncTrusted());

    // Presents that return at once (a virtual display) run the loop flat out until noticed.
    for (int i = 0; i < sdl::FramePacer::kShortFramesToDistrust; ++i) {
        pacer.BeginFrame(-1);
        time.now += 0.0005;
        pacer.EndFrame(-1, true);
    }
    EXPECT_FALSE(pacer.VsyncTrusted());
    EXPECT_TRUE(pacer.TakeVsyncDistrusted());
    EXPECT_FALSE(pacer.TakeVsyncDistrusted()) << "said once";
    const size_t before = time.sleeps.size();
    pacer.BeginFrame(-1);
    time.now += 0.0005;
    pacer.EndFrame(-1, true);
    ASSERT_EQ(time.sleeps.size(), before + 1);
    EXPECT_GT(time.sleeps.back(), 0.01);
}

TEST(FramePacer, AHiddenWindowIsPacedBySleepingEvenWithVsync) {
    FakeTime time;
    sdl::FramePacer pacer = time.Pacer(true);
    pacer.BeginFrame(-1);
    time.now += 0.001;
    pacer.EndFrame(-1, false);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], kFrame - 0.001, 1e-9);
    EXPECT_TRUE(pacer.VsyncTrusted()) << "frames that presented nothing say nothing about vsync";
}

} // namespace
} // namespace pellmoor::test
