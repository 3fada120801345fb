// The simulated store review service: its delays and outcomes, the dialog it draws and how a launch
// ends only when the player closes it.
#include "platform/review/SimulatedReviewService.h"

#include "engine/driver/Driver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/device/Device.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

class SimulatedReviewServiceTest : public ::testing::Test {
protected:
    // Each call builds a new engine with its own call record, so a test may call it repeatedly,
    // once per case. CreateClient is itself recorded as a service call.
    void Start(ReviewSimulation settings, const std::string& locale = "en") {
        engine = test::MakeEngine(dir.Path());
        device = std::make_unique<HostDevice>(*engine, locale, LocalDateTime{});
        engine->Provide<Device>(device.get());
        service = std::make_unique<SimulatedReviewService>(*engine, settings, "Pellmoor");
        client = service->CreateClient();
    }
    void Frames(int count) { test::RunFrames(*engine, count); }
    // Gives null when nothing matches, which the tests use to check that the dialog is gone. Text
    // dereferences the result, so it may only be asked about labels that exist.
    SceneObject* Find(const std::string& target) const { return ResolveTarget(*engine, target).object; }
    bool Tap(const std::string& target) { return test::Tap(*engine, Find(target)); }
    std::string Text(const std::string& target) const { return Find(target)->GetComponent<Label>()->text; }

    // Members are destroyed in reverse order: the client, the service and the device go before the
    // engine they were built on, and the directory goes last.
    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HostDevice> device;
    std::unique_ptr<SimulatedReviewService> service;
    std::unique_ptr<ReviewManager> client;
};

TEST_F(SimulatedReviewServiceTest, EachStepEndsAfterItsSecondsWithItsOutcome) {
    for (const ReviewErrorCode code : kReviewErrorCodes) {
        // A launch that succeeds would open the dialog and wait for the player, so the NoError
        // pass gives its launch an error instead and all passes can end by time alone.
        Start({{code, 0.5},
               {code == ReviewErrorCode::NoError ? ReviewErrorCode::ErrorLaunchingFlow : code, 0.25}});
        const auto request = client->RequestReviewFlow();
        // The counts fit frames of a sixtieth of a second: 0.5 s is 30 frames, so 29 are too few
        // and 31 are enough with one to spare. The 16 frames below cover 0.25 s, or 15 frames, in
        // the same way.
        Frames(29);
        EXPECT_FALSE(request.IsDone()) << ReviewErrorCodeName(code);
        Frames(2);
        ASSERT_TRUE(request.IsDone()) << ReviewErrorCodeName(code);
        EXPECT_EQ(request.Result().error, code);
        EXPECT_EQ(request.Result().info.has_value(), code == ReviewErrorCode::NoError);

        // A launch that fails shows nothing.
        const auto launch = client->LaunchReviewFlow(ReviewInfo{1});
        Frames(16);
        ASSERT_TRUE(launch.IsDone());
        EXPECT_NE(launch.Result(), ReviewErrorCode::NoError);
        EXPECT_EQ(Find("ReviewDialog"), nullptr);
    }
    // Only the last pass is recorded here, because Start replaced the engine each time: one call
    // from Start and two from the loop body.
    const auto calls = engine->ServiceCalls().Take();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].call, "CreateClient");
    EXPECT_EQ(calls[1].call, "RequestReviewFlow");
    EXPECT_EQ(calls[2].call, "LaunchReviewFlow");
    EXPECT_EQ(calls[2].service, "review");
}

TEST_F(SimulatedReviewServiceTest, ALaunchShowsTheDialogAndEndsOnlyWhenThePlayerClosesIt) {
    Start({{ReviewErrorCode::NoError, 0.0}, {ReviewErrorCode::NoError, 0.5}});
    const auto launch = client->LaunchReviewFlow(ReviewInfo{1});
    Frames(31);
    SceneObject* dialog = Find("ReviewDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsSurviving());
    EXPECT_EQ(Text("ReviewDialog/Card/Title"), "Pellmoor");
    EXPECT_EQ(Text("NotNow/Label"), "Not now");
    Frames(600);
    EXPECT_FALSE(launch.IsDone()) << "the dialog waits for the player";

    // Nothing beneath can be reached, and a second launch meanwhile shows no second dialog.
    const auto second = client->LaunchReviewFlow(ReviewInfo{1});
    Frames(31);
    // The second launch ends after its own delay, while the first is still waiting for the player.
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(engine->FindAllNamed("ReviewDialog").size(), 1u);

    ASSERT_TRUE(Tap("Star3"));
    const auto lit = [&](int n) {
        return Find("Star" + std::to_string(n) + "/Shape")->GetComponent<Image>()->color;
    };
    // Tapping the third star lights the first three alike and leaves the fourth in another colour.
    EXPECT_EQ(lit(1), lit(3));
    EXPECT_NE(lit(3), lit(4));
    EXPECT_EQ(Text("ReviewDialog/Card/Message"), "Thanks for your rating!");
    EXPECT_FALSE(Tap("Star5")) << "one choice";
    EXPECT_FALSE(launch.IsDone());
    // A rating does not end the launch at once: the thanks stay up for a moment, which must be
    // over within these 50 frames.
    Frames(50);
    ASSERT_TRUE(launch.IsDone());
    EXPECT_EQ(launch.Result(), ReviewErrorCode::NoError);
    // The result can arrive a frame before the dialog's object is gone.
    Frames(1);
    EXPECT_EQ(Find("ReviewDialog"), nullptr);
}

TEST_F(SimulatedReviewServiceTest, NotNowClosesAtOnceInTheDevicesLanguage) {
    Start({{ReviewErrorCode::NoError, 0.0}, {ReviewErrorCode::NoError, 0.0}}, "de-DE");
    const auto launch = client->LaunchReviewFlow(ReviewInfo{1});
    Frames(2);
    ASSERT_NE(Find("ReviewDialog"), nullptr);
    EXPECT_EQ(Text("NotNow/Label"), "Nicht jetzt");
    ASSERT_TRUE(Tap("NotNow"));
    // No frame runs between the tap and this check, so closing this way has no thank-you delay.
    EXPECT_TRUE(launch.IsDone());
    Frames(1);
    EXPECT_EQ(Find("ReviewDialog"), nullptr);
}

} // namespace
} // namespace pellmoor
