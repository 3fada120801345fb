// Test labels: threads
// The rating prompt in the real scenes: the automatic trigger against the remote threshold, the
// order of an opening (the stored setting before any dialog), the pre-request, the review flow and
// its error lines, and the two-second loading panel.
#include "game/engagement/Rate.h"

#include "engine/io/Settings.h"
#include "game/play/GameManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"
#include "tests/game/engagement/EngagementFixture.h"

namespace pellmoor {
namespace {

// Reads the prompt's state from outside: the live component, the stored key and the loading panel.
// The tests count frames at sixty to the second, so 61 frames stand for just over one second.
class RateTest : public test::EngagementTest {
protected:
    // Looked up on each call, because another scene brings its own component and a kept pointer
    // would go stale.
    Rate* Current() const { return Rate::self.Live(); }
    // Only the presence of the key counts here, not its value.
    bool Rated() const { return engine->GetSettings().HasKey(Rate::kRatedKey); }
    bool Loading() const { return Shown("RateLoadingUI"); }
    // LogCount compares whole lines, so the asterisks on both sides have to match as well.
    static std::string ErrorLine(ReviewErrorCode code) {
        return "*****RATE ERROR: " + std::string(ReviewErrorCodeName(code)) + "*******";
    }
    // Question loads as play makes them: the category's first question, then the next ones.
    void LoadQuestions(int count) {
        GameManager* game = engine->FindFirstOfType<GameManager>();
        ASSERT_NE(game, nullptr);
        for (int i = 0; i < count; ++i) {
            // An empty first word means that no question is up yet, so the first pass picks the
            // category and waits for it. Later passes only start a load and run no frame, which
            // lets a test look at the state before the next frame's check.
            if (game->GetChoice1Word().empty()) {
                game->CategorySelect("STANDARD");
                ASSERT_TRUE(RunUntil([&] { return !game->GetChoice1Word().empty(); }, 120));
            } else {
                game->InitiateLoadChoices();
            }
        }
    }
};

TEST_F(RateTest, WithoutAThresholdNoPromptComesButOpeningByHandStillWorks) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> threshold; // nothing: never received
    };
    const Case cases[] = {{"unreceived", std::nullopt}, {"zero", 0}, {"negative", -3}};
    for (const Case& c : cases) {
        // With both answers set in advance the flow runs through without the test finishing any
        // step by hand.
        requestAnswer = launchAnswer = ReviewErrorCode::NoError;
        Launch(kGameplaySceneIndex);
        // The rounds share one data folder, and the opening by hand at the end of a round stores
        // the key. Left in place, it would make the next round's first check on it fail.
        engine->GetSettings().DeleteKey(Rate::kRatedKey);
        if (c.threshold) {
            Rate::RateCountToShow = *c.threshold;
        }
        LoadQuestions(5);
        Frames(120);
        EXPECT_EQ(Rate::RateCounter.Get(), 5) << c.name;
        EXPECT_FALSE(Rated()) << c.name;
        EXPECT_TRUE(review->Launches().empty()) << c.name;

        Rate::OpenRateUI();
        EXPECT_TRUE(Loading()) << c.name;
        EXPECT_TRUE(Rated()) << c.name;
        Frames(61);
        EXPECT_EQ(review->Launches().size(), 1u) << c.name;
    }
}

TEST_F(RateTest, AThresholdOfThreePromptsAfterTheThirdLoadAndNeverAgain) {
    requestAnswer = launchAnswer = ReviewErrorCode::NoError;
    Launch(kGameplaySceneIndex);
    EXPECT_TRUE(Current()->HasReviewInfo()) << "asked for in advance";
    Rate::RateCountToShow = 3;
    // Two loads stay under the threshold of three, and the frames after them give a check that is
    // one too early the time to show itself.
    LoadQuestions(2);
    Frames(5);
    EXPECT_FALSE(Rated());
    LoadQuestions(1);
    EXPECT_FALSE(Rated()) << "the check comes in the next frame";
    Frames(1);
    EXPECT_TRUE(Rated());
    EXPECT_EQ(engine->GetSettings().GetString(Rate::kRatedKey), "rated");
    // Opening sets the counter back to zero, which is why the six loads further down read as
    // exactly six and not nine.
    EXPECT_EQ(Rate::RateCounter.Get(), 0);
    EXPECT_TRUE(Loading());
    Frames(61);
    EXPECT_EQ(review->Launches().size(), 1u) << "one second after the opening";

    // Six loads would reach the threshold of three again; the stored key is what holds the prompt
    // back.
    LoadQuestions(6);
    Frames(120);
    EXPECT_EQ(Rate::RateCounter.Get(), 6) << "the counter goes on counting";
    EXPECT_EQ(review->Launches().size(), 1u);

    // A later launch finds the stored setting.
    Launch(kGameplaySceneIndex);
    Rate::RateCountToShow = 3;
    LoadQuestions(4);
    Frames(120);
    // The review service is new with each launch, so this list holds nothing from the earlier one.
    EXPECT_TRUE(review->Launches().empty());
    EXPECT_FALSE(Loading());
    EXPECT_EQ(Rate::RateCounter.Get(), 4);
}

TEST_F(RateTest, OpeningDuringThePendingPreRequestMakesARequestOfItsOwn) {
    // No answers are set in this test, so each request stays pending until FinishRequest is
    // called.
    Launch(kGameplaySceneIndex);
    ASSERT_EQ(review->PendingRequests(), 1u) << "the pre-request, a frame after the first run";
    EXPECT_FALSE(Current()->HasReviewInfo());
    Rate::OpenRateUI();
    // The opening neither waits for the pre-request nor takes it over: one pending request becomes
    // two.
    EXPECT_EQ(review->PendingRequests(), 2u);
    ASSERT_TRUE(review->FinishRequest(ReviewErrorCode::NoError));
    ASSERT_TRUE(review->FinishRequest(ReviewErrorCode::NoError));
    // Both answers are in by now, yet the launch still waits for its second: nothing after one
    // frame, one launch after sixty more.
    Frames(1);
    EXPECT_TRUE(review->Launches().empty());
    Frames(60);
    ASSERT_EQ(review->Launches().size(), 1u);
    EXPECT_EQ(review->Launches()[0], ReviewInfo{2}) << "the flow's own information";
    ASSERT_TRUE(review->FinishLaunch(ReviewErrorCode::NoError));
    Frames(1);
    EXPECT_FALSE(Current()->HasReviewInfo()) << "used up by the launch";
    EXPECT_EQ(LogCount(ErrorLine(ReviewErrorCode::ErrorLaunchingFlow)), 0u);
}

TEST_F(RateTest, LeavingTheSceneWithinASecondLaunchesNothingAndTheSettingIsStored) {
    requestAnswer = ReviewErrorCode::NoError;
    Launch(kGameplaySceneIndex);
    ASSERT_TRUE(Current()->HasReviewInfo());
    Rate::OpenRateUI();
    // Thirty frames are half of the waiting second. The 180 frames in the menu then go well past
    // the moment at which the launch would have come.
    Frames(30);
    engine->LoadScene(kMainMenuSceneIndex);
    Frames(180);
    EXPECT_TRUE(review->Launches().empty());
    EXPECT_TRUE(Rated());
    ASSERT_NE(Current(), nullptr) << "the menu's own";
    EXPECT_FALSE(Loading());
}

TEST_F(RateTest, FailuresWriteTheErrorLineAndTheLoadingPanelGoesAfterTwoSeconds) {
    for (const ReviewErrorCode code :
         {ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::StoreAppNotFound}) {
        // Both requests fail: the pre-request's and the flow's.
        requestAnswer = code;
        Launch(kGameplaySceneIndex);
        EXPECT_EQ(LogCount(ErrorLine(code)), 1u);
        // The key stored in the first round does not hold back an opening by hand, so the second
        // round makes its two requests as well.
        Rate::OpenRateUI();
        EXPECT_EQ(review->Requests(), 2u);
        // Two seconds are 120 frames: the panel is still up after 119 and gone after one more.
        Frames(119);
        EXPECT_TRUE(Loading());
        EXPECT_EQ(LogCount(ErrorLine(code)), 2u) << "no retry";
        Frames(1);
        EXPECT_FALSE(Loading());
        EXPECT_TRUE(review->Launches().empty());
    }

    // The request works, the launch does not.
    requestAnswer = ReviewErrorCode::NoError;
    launchAnswer = ReviewErrorCode::ErrorLaunchingFlow;
    Launch(kGameplaySceneIndex);
    Rate::OpenRateUI();
    // One frame more than the 61 after which the launch is found elsewhere, so that its failed
    // answer can still arrive and be logged.
    Frames(62);
    EXPECT_EQ(review->Launches().size(), 1u);
    EXPECT_EQ(LogCount(ErrorLine(ReviewErrorCode::ErrorLaunchingFlow)), 1u);
    // A launch that fails uses up the review information just as a successful one does.
    EXPECT_FALSE(Current()->HasReviewInfo());
}

} // namespace
} // namespace pellmoor
