/*
 * Plays the gameplay scene through GameManager and checks which question is up, what the counts
 * say and when the buttons work. A typical test calls Start with its own lists, Enter to reach the
 * first question, and Settle before a choice or a skip, because both are refused until the buttons
 * unlock. Time is counted in engine frames and the seed is fixed, so the waits can be checked to
 * the exact frame. The pacing counters are static and are read from TestAdShow and Rate rather
 * than from the manager.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/ads/TestAdShow.h"
#include "game/engagement/Rate.h"
#include "game/localisation/LanguageManager.h"
#include "game/play/PauseManager.h"
#include "tests/game/play/GameplayFixture.h"

#include <set>

namespace pellmoor {
namespace {

using test::GameplayTest;
using test::MakeCategory;

TEST_F(GameplayTest, SceneOpensOnTheCategoryPanelWithPlayLocked) {
    Start({MakeCategory("STANDARD", 3), MakeCategory("PARTY", 3)}, "IT");
    EXPECT_TRUE(Shown("Categories"));
    EXPECT_TRUE(Shown("EmberEffect"));
    for (const char* hidden : {"SkipBtn", "ChoiceVoteTexts", "FirstChoicePanel", "SecondChoicePanel",
                               "LoadingScreen", "ApprovalBtns"}) {
        EXPECT_FALSE(Shown(hidden)) << hidden;
    }
    // The flag is already true before any question has been shown. It means that no choice is
    // being taken, not that a question was answered.
    EXPECT_TRUE(game->_LevelFinished());
    EXPECT_EQ(LabelText("Choice1"), "");
    EXPECT_EQ(LabelText("Category_STANDARD/Title"), "STANDARD IT");
    EXPECT_EQ(LabelText("Category_PARTY/Title"), "PARTY IT");
    EXPECT_EQ(LabelText("OrBadge"), "O");
}

// The tap and the load are separate moments. The tap settles the list and starts the wipe, while
// the category panel stays up until the wipe covers it and the question replaces it.
TEST_F(GameplayTest, TheListIsFixedOnTheTapAndTheFirstQuestionLoadsWhenTheWipeCovers) {
    Start({MakeCategory("STANDARD", 3)}, "DE");
    game->StandardCategorySelect();
    EXPECT_FALSE(Shown("EmberEffect"));
    EXPECT_TRUE(Shown("Categories"));
    EXPECT_EQ(ClipOf("TransitionAnim"), "WholeTransition");
    EXPECT_TRUE(TestAdShow::bannerrequested);
    LanguageManager::LANGUAGE_NAME = std::string("FR"); // too late for this visit

    // The wait is counted from the tap, so the question comes up on the 25th frame. An earlier
    // load would be seen happening, since the wipe's offset only has to be near zero on that
    // frame.
    EXPECT_EQ(RunUntilLoaded(), 25);
    EXPECT_NEAR(Find("TransitionUI")->Animated().offset.y, 0.0f, 0.01f)
        << "loaded while the screen is covered";
    EXPECT_FALSE(Shown("Categories"));
    // The prefix tells which language's list is in use: it is still German although the language
    // was changed to French after the tap.
    EXPECT_EQ(game->GetChoice1Word().substr(0, 3), "DE ");
    EXPECT_EQ(LabelText("Choice1"), game->GetChoice1Word());
    EXPECT_EQ(LabelText("Choice2"), game->GetChoice2Word());
    EXPECT_TRUE(Shown("SkipBtn"));
    EXPECT_EQ(ClipOf("Choice1/Text"), "PopIn");
    EXPECT_EQ(ClipOf("Choice2/Text"), "PopIn");
    EXPECT_EQ(ClipOf("SkipBtn"), "PopIn");
}

TEST_F(GameplayTest, AListOfOneShowsItsQuestionEveryTime) {
    Start({MakeCategory("STANDARD", 1)});
    Enter();
    for (int load = 0; load < 4; ++load) {
        EXPECT_EQ(game->GetQuestionIndex(), 0);
        EXPECT_EQ(game->GetChoice1Word(), "EN 0 a");
        // The question count is the index of the last entry, not the number of entries, so a list
        // of one reports 0.
        EXPECT_EQ(game->GetQuestionCount(), 0);
        game->InitiateLoadChoices();
    }
}

// A start is never drawn on the last entry, which for two questions leaves only index 0. That is
// why each seed must give the same order.
TEST_F(GameplayTest, AListOfTwoStartsWithItsFirstThenAlternates) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        Start({MakeCategory("STANDARD", 2)}, "EN", seed);
        Enter();
        std::vector<int> order{game->GetQuestionIndex()};
        for (int load = 0; load < 3; ++load) {
            game->InitiateLoadChoices();
            order.push_back(game->GetQuestionIndex());
        }
        EXPECT_EQ(order, (std::vector<int>{0, 1, 0, 1})) << "seed " << seed;
    }
}

// With four questions the start is 0, 1 or 2. From a start of 1 the loads go 2, 3 and then back to
// 0, so the wrap leads to the first entry and not to the random start.
TEST_F(GameplayTest, LongerListsNeverStartOnTheirLastEntryAndWrapAfterIt) {
    std::set<int> firsts;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        Start({MakeCategory("STANDARD", 4)}, "EN", seed);
        Enter();
        const int first = game->GetQuestionIndex();
        firsts.insert(first);
        ASSERT_LE(first, 2) << "seed " << seed;
        ASSERT_GE(first, 0);
        for (int expected = first + 1; expected <= 3; ++expected) {
            game->InitiateLoadChoices();
            ASSERT_EQ(game->GetQuestionIndex(), expected);
        }
        game->InitiateLoadChoices();
        EXPECT_EQ(game->GetQuestionIndex(), 0);
        EXPECT_EQ(game->GetChoice1Word(), "EN 0 a");
    }
    // Each seed gives one start, and the thirty together must reach all three allowed values. A
    // start fixed at 0 would pass the range checks above but fail here.
    EXPECT_EQ(firsts, (std::set<int>{0, 1, 2})) << "the first question is drawn at random";
}

TEST_F(GameplayTest, ButtonsUnlockExactlySixtySixFramesAfterEachLoad) {
    Start({MakeCategory("STANDARD", 3)});
    Enter();
    auto locked = [this] {
        return game->_LevelFinished() && !Interactable("Choice1") && !Interactable("Choice2") &&
               !Interactable("SkipBtn");
    };
    // This is not just the opposite of locked: with some buttons open and others shut both are
    // false, so a partial unlock fails whichever one is expected.
    auto open = [this] {
        return !game->_LevelFinished() && Interactable("Choice1") && Interactable("Choice2") &&
               Interactable("SkipBtn");
    };
    test::RunFrames(*engine, 65);
    EXPECT_TRUE(locked());
    test::RunFrames(*engine, 1);
    EXPECT_TRUE(open());

    // The skip loads at once, between two frames, so the next frame is the first of its own 66.
    // The wait starts afresh with each load and is the same as after the first question.
    game->SkipQuestion();
    EXPECT_TRUE(locked());
    test::RunFrames(*engine, 65);
    EXPECT_TRUE(locked());
    test::RunFrames(*engine, 1);
    EXPECT_TRUE(open());
}

TEST_F(GameplayTest, ChoicesAndSkipsWhileLockedChangeNothing) {
    // Positive stored counts are shown as they are, so any change from 5 must come from a vote.
    Start({MakeCategory("STANDARD", {{5, 5}, {5, 5}, {5, 5}})});
    Enter();
    const int index = game->GetQuestionIndex();
    // The ad counter goes up once per load, which makes it a check that a refused skip loaded
    // nothing even if the index looks the same.
    const int loads = TestAdShow::AdCounter;
    auto unchanged = [&](int votes1, std::optional<std::string> color) {
        EXPECT_EQ(game->GetChoice1Votes(), votes1);
        EXPECT_EQ(game->GetChoice2Votes(), 5);
        EXPECT_EQ(game->_ChoiceColor(), color);
        EXPECT_EQ(game->GetQuestionIndex(), index);
        EXPECT_EQ(TestAdShow::AdCounter, loads);
    };
    // Before the question has settled.
    game->Choice(1);
    game->Choice(2);
    game->SkipQuestion();
    unchanged(5, std::nullopt);
    EXPECT_FALSE(Shown("ChoiceVoteTexts"));

    Settle();
    // The accepted choice adds one vote to its own side, 5 to 6, and locks the question again. The
    // calls after it are refused for that reason.
    game->Choice(1);
    unchanged(6, "red");
    // After the choice: one choice per question.
    game->Choice(2);
    game->Choice(1);
    game->SkipQuestion();
    unchanged(6, "red");
    EXPECT_FALSE(Shown("SkipBtn"));
}

// The first question has counts of 0 and -4, so both are replaced by numbers from 10 to 99. The
// second has 7 and 3, which are shown unchanged and act as the control.
TEST_F(GameplayTest, StoredCountsOfZeroOrLessAreDrawnAfreshOnEveryShowing) {
    // Two questions: the visit starts on the first, then they alternate.
    Start({MakeCategory("STANDARD", {{0, -4}, {7, 3}})});
    Enter();
    std::set<std::pair<int, int>> drawn;
    for (int round = 0; round < 8; ++round) {
        ASSERT_EQ(game->GetQuestionIndex(), 0);
        EXPECT_GE(game->GetChoice1Votes(), 10);
        EXPECT_LE(game->GetChoice1Votes(), 99);
        EXPECT_GE(game->GetChoice2Votes(), 10);
        EXPECT_LE(game->GetChoice2Votes(), 99);
        drawn.insert({game->GetChoice1Votes(), game->GetChoice2Votes()});

        // A direct load works while the buttons are still locked, unlike a choice or a skip, so no
        // Settle is needed here.
        game->InitiateLoadChoices();
        ASSERT_EQ(game->GetQuestionIndex(), 1);
        // The player's vote of the last round is not kept.
        EXPECT_EQ(game->GetChoice1Votes(), 7);
        EXPECT_EQ(game->GetChoice2Votes(), 3);
        Settle();
        game->Choice(1);
        EXPECT_EQ(game->GetChoice1Votes(), 8);
        game->InitiateLoadChoices();
    }
    // Eight showings need only six different pairs, which leaves room for a chance repeat. Counts
    // drawn once and then kept would give a single pair.
    EXPECT_GE(drawn.size(), 6u) << "each showing draws new counts";
}

TEST_F(GameplayTest, EveryLoadCountsOnceTowardsBothPacingCountersButNotWhilePaused) {
    Start({MakeCategory("STANDARD", 4)});
    auto counters = [] { return std::pair<int, int>(TestAdShow::AdCounter, Rate::RateCounter); };
    EXPECT_EQ(counters(), std::make_pair(0, 0));
    Enter();
    EXPECT_EQ(counters(), std::make_pair(1, 1));
    Settle();
    game->SkipQuestion();
    EXPECT_EQ(counters(), std::make_pair(2, 2));
    Settle();
    // The choice itself counts nothing. The step from 2 to 3 comes from the load that follows it.
    game->Choice(2);
    game->InitiateLoadChoices();
    EXPECT_EQ(counters(), std::make_pair(3, 3));

    PauseManager* pause = PauseManager::instance(*engine);
    ASSERT_NE(pause, nullptr);
    pause->SetGamePaused(true);
    const int index = game->GetQuestionIndex();
    const std::string shown = game->GetChoice1Word();
    // A load refused by the pause must leave the counters, the index and the words alone, so the
    // question on screen stays consistent.
    game->InitiateLoadChoices();
    EXPECT_EQ(counters(), std::make_pair(3, 3));
    EXPECT_EQ(game->GetQuestionIndex(), index);
    EXPECT_EQ(game->GetChoice1Word(), shown);

    pause->SetGamePaused(false);
    // No frame has run since the refusal, so this call is the only load that can have raised the
    // counters from 3 to 4.
    game->InitiateLoadChoices();
    EXPECT_EQ(counters(), std::make_pair(4, 4));
}

TEST_F(GameplayTest, ChoiceColorFollowsTheLatestChoiceAcrossSkips) {
    Start({MakeCategory("STANDARD", {{5, 5}, {5, 5}, {5, 5}, {5, 5}})});
    Enter();
    // No value means nothing has been chosen yet. It differs from the empty string that an unknown
    // side leaves behind further down.
    EXPECT_EQ(game->_ChoiceColor(), std::nullopt);
    Settle();
    game->Choice(2);
    EXPECT_EQ(game->_ChoiceColor(), "blue");
    EXPECT_EQ(game->GetChoice2Votes(), 6);
    game->InitiateLoadChoices();
    Settle();
    // A skip is not a choice, so the colour of the last vote outlives it and the load it causes.
    game->SkipQuestion();
    EXPECT_EQ(game->_ChoiceColor(), "blue");
    Settle();
    game->Choice(1);
    EXPECT_EQ(game->_ChoiceColor(), "red");
    // Any other side takes no vote and clears the colour, but still ends the question.
    game->InitiateLoadChoices();
    Settle();
    game->Choice(3);
    EXPECT_EQ(game->_ChoiceColor(), "");
    EXPECT_EQ(game->GetChoice1Votes(), 5);
    EXPECT_EQ(game->GetChoice2Votes(), 5);
    EXPECT_TRUE(game->_LevelFinished());
}

TEST_F(GameplayTest, CategoryNamesAndLanguageCodesMatchExactly) {
    struct Case {
        std::optional<std::string> language;
        std::string category;
        std::string expectedPrefix; // empty: the category panel stays
    };
    const std::vector<Case> cases{
        {"ES", "STANDARD", "ES "},
        {"PT", "STANDARD", "PT "},
        // No list has a lower-case code: English rather than an empty screen.
        {"es", "STANDARD", "EN "},
        {std::nullopt, "STANDARD", "EN "},
        {"EN", "standard", ""},
        {"EN", "NOPE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.value_or("<unset>") + " / " + c.category);
        Start({MakeCategory("STANDARD", 3)}, c.language);
        game->CategorySelect(c.category);
        // The limit of 90 frames is far beyond the 25 a load takes, so -1 here means that no
        // question is coming, not that the wait was too short.
        const int frames = RunUntilLoaded(90);
        if (c.expectedPrefix.empty()) {
            EXPECT_EQ(frames, -1);
            EXPECT_TRUE(Shown("Categories"));
            EXPECT_TRUE(
                engine->GetLog().Contains("No questions to play for category \"" + c.category + "\""));
            EXPECT_EQ(TestAdShow::AdCounter, 0);
        } else {
            ASSERT_GT(frames, 0);
            EXPECT_EQ(game->GetChoice1Word().substr(0, 3), c.expectedPrefix);
        }
        // Falling back to English affects only which list is played. The stored code stays as it
        // was, whether unset or in lower case.
        EXPECT_EQ(LanguageManager::LANGUAGE_NAME.Get(), c.language) << "the code itself is left alone";
    }
}

// The count is the last index, so 4 identifies the list of five. The first TWIN, with one
// question, would give 0.
TEST_F(GameplayTest, OfCategoriesSharingANameTheLastOneWins) {
    Start({MakeCategory("TWIN", 1), MakeCategory("TWIN", 5)});
    Enter("TWIN");
    EXPECT_EQ(game->GetQuestionCount(), 4);
}

// The frames add up to 60 + 59 + 1 = 120, two seconds at 60 frames a second. The second call
// changes the text but does not restart the wait, which would otherwise keep the overlay up until
// frame 180.
TEST_F(GameplayTest, TheLoadingOverlayGoesTwoSecondsAfterTheFirstCall) {
    Start({MakeCategory("STANDARD", 3)});
    game->PlayLoadingScreen("ads");
    EXPECT_TRUE(Shown("LoadingScreen"));
    EXPECT_EQ(LabelText("LoadingTxt"), "Loading ads");
    test::RunFrames(*engine, 60);
    game->PlayLoadingScreen("more");
    EXPECT_EQ(LabelText("LoadingTxt"), "Loading more");
    test::RunFrames(*engine, 59);
    EXPECT_TRUE(Shown("LoadingScreen"));
    test::RunFrames(*engine, 1);
    EXPECT_FALSE(Shown("LoadingScreen"));
}

TEST_F(GameplayTest, SettersAndOutOfRangeIndicesNeverReadPastTheList) {
    Start({MakeCategory("STANDARD", 3)});
    Enter();
    game->SetQuestionIndex(40);
    // The setter accepts 40 for a list of three. The load is what brings an index outside the list
    // back to 0, before any question is read.
    game->LoadChoices();
    EXPECT_EQ(game->GetQuestionIndex(), 0);
    EXPECT_EQ(game->GetChoice1Word(), "EN 0 a");
    // The bound is far larger than the list, so the drawn index may lie outside it. After the load
    // it has to be within 0..2 again.
    game->RandomQuestionIndex(1000);
    game->LoadChoices();
    EXPECT_GE(game->GetQuestionIndex(), 0);
    EXPECT_LE(game->GetQuestionIndex(), 2);
    game->SetChoiceTexts("Pizza", 1);
    game->SetChoiceTexts("Tacos", 2);
    // Side 3 does not exist, so this text must land on neither choice.
    game->SetChoiceTexts("Nothing", 3);
    EXPECT_EQ(LabelText("Choice1"), "Pizza");
    EXPECT_EQ(game->GetChoice2Word(), "Tacos");
}

} // namespace
} // namespace pellmoor
