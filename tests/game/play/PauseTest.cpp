// The pause panel and the pause flag in the gameplay scene, and the question that a pause refused,
// loaded once the pause is over.
#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/ads/TestAdShow.h"
#include "game/engagement/Rate.h"
#include "game/play/PauseManager.h"
#include "game/scenes/MainMenuScene.h"
#include "tests/game/play/GameplayFixture.h"

namespace pellmoor {
namespace {

// Adds the pause manager and simulated input to the gameplay fixture. Back and Tap each run
// exactly one frame, which matters wherever a test counts frames.
class PauseTest : public test::GameplayTest {
protected:
    void StartPlay() {
        Start({test::MakeCategory("STANDARD", 5)});
        test::RunFrames(*engine, 30); // the opening wipe takes the presses until it has gone
        pause = engine->FindFirstOfType<PauseManager>();
        ASSERT_NE(pause, nullptr);
        // The manager found in the scene must be the one the game reaches through instance, or the
        // tests would set a flag that nobody reads.
        ASSERT_EQ(PauseManager::instance(*engine), pause);
    }
    void Back() {
        FrameInput input;
        input.backDown = true;
        engine->Step(input);
    }
    // A press at the target's centre: what the player's finger would hit there.
    HitResult Tap(const std::string& target) {
        // The centre is worked out from the current layout before the frame runs. Whatever lies on
        // top at that point takes the press, so a covered target is not hit.
        const Vec2 centre = engine->Ui().WorldRect(*Find(target))->Center();
        FrameInput input;
        input.pointer = {{PointerEvent::Kind::Press, centre}, {PointerEvent::Kind::Release, centre}};
        engine->Step(input);
        return engine->Ui().LastPress();
    }
    std::pair<int, int> Counters() const { return {TestAdShow::AdCounter, Rate::RateCounter}; }

    PauseManager* pause = nullptr;
};

// The two further presses show that the key is no toggle: one alone would not show a panel that
// closes and opens again.
TEST_F(PauseTest, TheBackKeyOpensThePanelAndOnlyResumeClosesIt) {
    StartPlay();
    EXPECT_FALSE(Shown("PauseUI"));
    Back();
    EXPECT_TRUE(Shown("PauseUI"));
    EXPECT_TRUE(pause->IsGamePaused());
    Back();
    Back();
    EXPECT_TRUE(Shown("PauseUI")) << "the back key never closes the panel";
    EXPECT_TRUE(pause->IsGamePaused());
    ASSERT_TRUE(Tap("ResumeButton").acted);
    EXPECT_FALSE(Shown("PauseUI"));
    EXPECT_FALSE(pause->IsGamePaused());
}

// The flag and the panel are separate. A flag that is already set makes the back key do nothing,
// so no panel opens over whatever set it.
TEST_F(PauseTest, WithTheFlagSetElsewhereTheBackKeyOpensNothing) {
    StartPlay();
    pause->SetGamePaused(true); // as the comment board does while it is open
    Back();
    EXPECT_FALSE(Shown("PauseUI"));
    EXPECT_TRUE(pause->IsGamePaused());
}

// Rating clears the flag but leaves the panel standing, so here a visible panel does not mean a
// paused game. The next back press finds the flag clear and sets it again.
TEST_F(PauseTest, RatingFromThePanelLeavesItUpWithTheFlagClearedUntilTheNextBackPress) {
    StartPlay();
    Back();
    ASSERT_TRUE(Tap("PauseRateButton").acted);
    EXPECT_TRUE(Shown("PauseUI"));
    EXPECT_FALSE(pause->IsGamePaused());
    Back();
    EXPECT_TRUE(Shown("PauseUI"));
    EXPECT_TRUE(pause->IsGamePaused());
}

TEST_F(PauseTest, ThePauseButtonIsOnTopOnTheCategoryPanelAndDuringPlay) {
    StartPlay();
    for (const char* moment : {"categories", "question"}) {
        SCOPED_TRACE(moment);
        if (std::string(moment) == "question") {
            Enter();
            Settle();
        }
        const HitResult hit = Tap("PauseButton");
        EXPECT_EQ(hit.handler, Find("PauseButton"));
        EXPECT_TRUE(Shown("PauseUI"));
        // A second press while paused changes nothing; the panel covers the button anyway.
        pause->BackButtonIOS();
        EXPECT_TRUE(pause->IsGamePaused());
        // Resuming lets the second moment start unpaused, otherwise the category could be chosen
        // but its question would be refused.
        pause->ResumeGame();
    }
}

TEST_F(PauseTest, TheMainMenuButtonLeavesBehindTheClosingWipeAndExitQuits) {
    StartPlay();
    Back();
    ASSERT_TRUE(Tap("MainMenuButton").acted);
    EXPECT_EQ(ClipOf("TransitionAnim"), "CloseTransition");
    // Starts at 1 because the tap has already run a frame. The limit of 60 ends the loop if the
    // scene never changes, and the check after it then fails.
    int frames = 1;
    while (engine->ActiveSceneIndex() != kMainMenuSceneIndex && frames < 60) {
        engine->Step({});
        ++frames;
    }
    EXPECT_EQ(engine->ActiveSceneIndex(), kMainMenuSceneIndex);
    EXPECT_GE(frames, 24) << "not before the screen is covered";

    // The main menu is now the active scene, so the exit button needs a fresh launch of the
    // gameplay scene.
    StartPlay();
    Back();
    ASSERT_TRUE(Tap("ExitButton").acted);
    EXPECT_TRUE(engine->HasQuit());
}

TEST_F(PauseTest, APauseDuringTheWipeIntoPlayLoadsTheFirstQuestionOnResume) {
    StartPlay();
    game->StandardCategorySelect();
    // Five frames are well short of the 25 the wipe needs to cover the screen, so the pause comes
    // before the load is due.
    test::RunFrames(*engine, 5);
    Back(); // before the wipe has covered the screen
    // The wipe runs on during the pause and the category panel goes, but the load at its end is
    // refused and stays owed.
    test::RunFrames(*engine, 60);
    EXPECT_FALSE(Shown("Categories"));
    EXPECT_TRUE(game->GetChoice1Word().empty()) << "refused while paused";
    EXPECT_EQ(Counters(), std::make_pair(0, 0)) << "nothing counts while paused";

    pause->ResumeGame();
    // The owed load is made up on the first frame after the resume, not inside ResumeGame itself.
    engine->Step({});
    EXPECT_FALSE(game->GetChoice1Word().empty());
    EXPECT_EQ(LabelText("Choice1"), game->GetChoice1Word());
    EXPECT_EQ(Counters(), std::make_pair(1, 1));
    Settle();
    EXPECT_TRUE(Interactable("Choice1"));
    // If the debt were not cleared by the load, these frames would load again and raise the
    // counters beyond 1.
    test::RunFrames(*engine, 10);
    EXPECT_EQ(Counters(), std::make_pair(1, 1)) << "made up for once, not every frame";
}

TEST_F(PauseTest, ASkipRefusedWhilePausedLoadsOnceTheFlagClears) {
    StartPlay();
    Enter();
    Settle();
    const std::string first = game->GetChoice1Word();
    pause->SetGamePaused(true); // the comment board is open
    // The refused skip still locks the choices and hides its button, so the question can't be
    // answered while the load is owed. The 1 in both counters is from Enter.
    game->SkipQuestion();
    test::RunFrames(*engine, 5);
    EXPECT_EQ(game->GetChoice1Word(), first);
    EXPECT_FALSE(Interactable("Choice1"));
    EXPECT_FALSE(Shown("SkipBtn"));
    EXPECT_EQ(Counters(), std::make_pair(1, 1));

    pause->SetGamePaused(false);
    engine->Step({});
    EXPECT_NE(game->GetChoice1Word(), first);
    EXPECT_TRUE(Shown("SkipBtn"));
    EXPECT_EQ(Counters(), std::make_pair(2, 2));
    Settle();
    EXPECT_TRUE(Interactable("Choice1"));
}

// After a choice a refused load is not owed. The result stays up until the next button is pressed
// again, whereas a refused skip or first load is made up by itself.
TEST_F(PauseTest, AResultOnScreenWaitsForItsOwnNextButtonAfterAPause) {
    StartPlay();
    Enter();
    Settle();
    game->Choice(1);
    const std::string shown = game->GetChoice1Word();
    pause->SetGamePaused(true);
    game->InitiateLoadChoices(); // the next button, refused
    pause->SetGamePaused(false);
    // Five unpaused frames give a wrongly remembered load time to happen, since an owed one would
    // come on the first of them.
    test::RunFrames(*engine, 5);
    EXPECT_EQ(game->GetChoice1Word(), shown);
    EXPECT_TRUE(Shown("ChoiceVoteTexts"));
    EXPECT_EQ(Counters(), std::make_pair(1, 1));
    ASSERT_TRUE(Tap("NextButton").acted);
    EXPECT_NE(game->GetChoice1Word(), shown);
}

} // namespace
} // namespace pellmoor
