/*
 * Checks how votes become percentages and how those percentages count up on screen. The first
 * group of tests runs through the game, setting counts, casting the player's vote and reading the
 * targets, panels, font sizes and clips that follow. The second drives one counting label alone,
 * showing and hiding its parent by hand. The two meet in the target value: the reveal sets it, and
 * the label moves towards it frame by frame.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/play/IncrementalValues.h"
#include "tests/game/play/GameplayFixture.h"

namespace pellmoor {
namespace {

using test::GameplayTest;
using test::MakeCategory;

class VoteRevealTest : public GameplayTest {
protected:
    void SetUp() override {
        Start({MakeCategory("STANDARD", 5)});
        Enter();
        Settle();
    }
    // Reads the number the label is heading for and not its text, so a share can be checked
    // without running any frames.
    int Target(const char* name) const { return Find(name)->GetComponent<IncrementalValues>()->TotalValue; }
    // Counts as they stand once the player's vote is in: the vote goes to the first side.
    void RevealWith(int votes1, int votes2) {
        // Choosing side 1 adds the missing vote back: for 1 : 7 the stored counts are 0 and 7
        // before the choice. The first count must therefore be at least 1.
        game->SetChoice1Votes(votes1 - 1);
        game->SetChoice2Votes(votes2);
        game->Choice(1);
    }
    void NextQuestion() {
        game->InitiateLoadChoices();
        Settle();
    }
};

TEST_F(VoteRevealTest, SharesRoundHalvesToEvenAndThePanelsShowWhoWon) {
    struct Case {
        int votes1, votes2;
        int share1, share2;
        // A panel covers the side that lost, so 1 : 7 shows the first panel and a draw shows both.
        bool firstPanel, secondPanel;
        const char* shrinks; // the label that plays "TextShrinkOut", or null
    };
    // 1 of 8 votes is 12.5%, which goes to the even 12, and 87.5% goes to 88. 3 of 8 is 37.5%,
    // which goes up to 38, and 62.5% goes down to 62. The last pair has no half: 1520 of 2501 is
    // 60.8%, shown as 61.
    const std::vector<Case> cases{
        {1, 7, 12, 88, true, false, "Choice2/Text"}, {3, 5, 38, 62, true, false, "Choice2/Text"},
        {5, 3, 62, 38, false, true, "Choice1/Text"}, {7, 1, 88, 12, false, true, "Choice1/Text"},
        {40, 40, 50, 50, true, true, nullptr},       {1520, 981, 61, 39, false, true, "Choice1/Text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.votes1) + " : " + std::to_string(c.votes2));
        RevealWith(c.votes1, c.votes2);
        EXPECT_EQ(Target("Choice1VotesTxt"), c.share1);
        EXPECT_EQ(Target("Choice2VotesTxt"), c.share2);
        EXPECT_TRUE(Shown("ChoiceVoteTexts"));
        EXPECT_TRUE(Shown("NextButton"));
        EXPECT_FALSE(Shown("SkipBtn"));
        EXPECT_EQ(Shown("FirstChoicePanel"), c.firstPanel);
        EXPECT_EQ(Shown("SecondChoicePanel"), c.secondPanel);
        // The player's card is marked whichever side won, and a veiled text steps down with the
        // winner's, never standing larger than it.
        EXPECT_TRUE(Shown("Choice1Pick"));
        EXPECT_FALSE(Shown("Choice2Pick"));
        const float size1 = Find("Choice1/Text")->GetComponent<Label>()->fontSize;
        const float size2 = Find("Choice2/Text")->GetComponent<Label>()->fontSize;
        // On a draw both comparisons are expected to be false, which can only hold when the two
        // sizes are equal.
        EXPECT_EQ(size1 < size2, c.firstPanel && !c.secondPanel);
        EXPECT_EQ(size2 < size1, c.secondPanel && !c.firstPanel);
        EXPECT_EQ(ClipOf("Choice1/Text"),
                  c.shrinks && std::string(c.shrinks) == "Choice1/Text" ? "TextShrinkOut" : "");
        EXPECT_EQ(ClipOf("Choice2/Text"),
                  c.shrinks && std::string(c.shrinks) == "Choice2/Text" ? "TextShrinkOut" : "");
        // The next case sets new counts on the next question, so the reveal has to be cleared
        // before the loop goes round.
        NextQuestion();
        // Moving on clears the reveal.
        EXPECT_FALSE(Shown("ChoiceVoteTexts"));
        EXPECT_FALSE(Shown("FirstChoicePanel"));
        EXPECT_FALSE(Shown("SecondChoicePanel"));
        EXPECT_FALSE(Shown("Choice1Pick"));
        EXPECT_EQ(Find("Choice1/Text")->GetComponent<Label>()->fontSize,
                  Find("Choice2/Text")->GetComponent<Label>()->fontSize);
        EXPECT_EQ(LabelText("Choice1VotesTxt"), "");
    }
}

TEST_F(VoteRevealTest, TheTwoSharesAlwaysAddUpToOneHundred) {
    // Sets the counts directly and skips the player's choice, so no vote is added to the numbers
    // given.
    auto check = [this](int votes1, int votes2) {
        game->SetChoice1Votes(votes1);
        game->SetChoice2Votes(votes2);
        game->SetupChoicesVotes();
        const int first = Target("Choice1VotesTxt");
        const int second = Target("Choice2VotesTxt");
        // Rounding halves upwards would break this: 12.5 and 87.5 would give 13 and 88, which is
        // 101. Towards even, one half of such a pair goes down and the other up.
        ASSERT_EQ(first + second, 100) << votes1 << " : " << votes2;
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
    };
    for (int votes1 = 1; votes1 <= 120; ++votes1) {
        for (int votes2 = 1; votes2 <= 120; ++votes2) {
            check(votes1, votes2);
        }
    }
    // The largest counts content may store, with the player's vote on top.
    check(21474836, 1);
    check(1, 21474836);
    check(21474836, 21474836);
    // Exactly two to one, so the shares are 67 and 33. A count of 21474836 times 100 is
    // 2147483600, just below the 32-bit limit of 2147483647.
    check(21474836, 10737418);
}

TEST_F(VoteRevealTest, CountsOfNothingShowNothingRatherThanGarbage) {
    // With no votes a share would be zero divided by zero. This is the one pair whose shares do
    // not add up to 100, which is why the loops above start at 1.
    game->SetChoice1Votes(0);
    game->SetChoice2Votes(0);
    game->SetupChoicesVotes();
    EXPECT_EQ(Target("Choice1VotesTxt"), 0);
    EXPECT_EQ(Target("Choice2VotesTxt"), 0);
}

TEST_F(VoteRevealTest, TheLabelsCountUpFromTheFrameOfTheTap) {
    RevealWith(1, 1);
    // Shown at once, counted from the next frame on.
    EXPECT_EQ(LabelText("Choice1VotesTxt"), "");
    test::RunFrames(*engine, 1);
    EXPECT_EQ(LabelText("Choice1VotesTxt"), "4%");
    EXPECT_EQ(LabelText("Choice2VotesTxt"), "4%");
    // Frame 33 in all, the same frame on which the label tested alone arrives at 50.
    test::RunFrames(*engine, 32);
    EXPECT_EQ(LabelText("Choice1VotesTxt"), "50%");
    NextQuestion();
    // Nine to one gives targets of 90 and 10. A count carried on from the last reveal would open
    // near 50 instead of at 7%.
    RevealWith(9, 1);
    test::RunFrames(*engine, 1);
    EXPECT_EQ(LabelText("Choice1VotesTxt"), "7%") << "a new reveal starts again from 0";
    EXPECT_EQ(LabelText("Choice2VotesTxt"), "1%");
}

// The counting label on its own, enabled and disabled by hand.
class CountUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine->RegisterScene(0, "Count", [this](Engine& e) {
            holder = e.CreateObject("Holder");
            SceneObject* text = e.CreateObject("Share", holder);
            // This local hides the member of the same name, which is filled in only after the
            // scene has started.
            auto* label = text->AddComponent<Label>();
            counter = text->AddComponent<IncrementalValues>();
            counter->ValueTxt = Handle<Label>(label);
            // Hidden from the start, so that no counting happens before a test has set its target.
            holder->SetActive(false);
        });
        engine->StartWithScene(0);
        label = holder->FindChild("Share")->GetComponent<Label>();
    }
    // Shows the label with a target and writes down what each of `frames` frames shows.
    std::vector<std::string> Reveal(int target, int frames) {
        // The target goes in before the label is shown, so the first recorded frame already counts
        // towards it.
        counter->TotalValue = target;
        holder->SetActive(true);
        return Record(frames);
    }
    std::vector<std::string> Record(int frames) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            // One text is kept per frame, so entry 0 is what the first frame after the call shows.
            engine->Step({});
            shown.push_back(label->text);
        }
        return shown;
    }
    static std::vector<std::string> Percent(std::initializer_list<int> values) {
        std::vector<std::string> out;
        for (int v : values) {
            out.push_back(std::to_string(v) + "%");
        }
        return out;
    }

    test::TempDir dir;
    std::unique_ptr<Engine> engine = test::MakeEngine(dir.Path());
    SceneObject* holder = nullptr;
    IncrementalValues* counter = nullptr;
    Label* label = nullptr;
};

TEST_F(CountUpTest, EasesOutFrameByFrame) {
    struct Case {
        int target;
        std::vector<std::string> opening;
        // Counted from 1, so frame 42 is entry 41 of the recorded texts.
        int arrivesOnFrame;
    };
    // The steps shrink as the target comes nearer: towards 100 the label gains 8, then 7, 7, 6 and
    // 6. Near the end it still gains at least one a frame, so a target of 12 takes exactly 12
    // frames.
    const std::vector<Case> cases{
        {100, Percent({8, 15, 22, 28, 34, 39, 44, 48}), 42},
        {50, Percent({4, 7, 10, 13, 16, 18, 20}), 33},
        {12, Percent({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 12},
        {5, Percent({1, 2, 3, 4, 5, 5}), 5},
        {1, Percent({1, 1}), 1},
        {0, Percent({0, 0}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Sixty frames lie beyond the latest arrival, frame 42, so the last entry also shows that
        // the label stays on its target.
        const std::vector<std::string> shown = Reveal(c.target, 60);
        const std::vector<std::string> opening(shown.begin(),
                                               shown.begin() + static_cast<long>(c.opening.size()));
        EXPECT_EQ(opening, c.opening);
        const std::string done = std::to_string(c.target) + "%";
        EXPECT_EQ(shown[static_cast<size_t>(c.arrivesOnFrame - 1)], done);
        // Targets 0 and 1 are reached on the first frame, and there is no earlier entry to compare
        // with.
        if (c.arrivesOnFrame > 1) {
            EXPECT_NE(shown[static_cast<size_t>(c.arrivesOnFrame - 2)], done);
        }
        EXPECT_EQ(shown.back(), done);
        holder->SetActive(false);
        // Without this the next case would begin from the value the last one reached, not from
        // zero.
        counter->ResetText();
    }
}

TEST_F(CountUpTest, HidingStopsTheCountAndResetTextStartsOverFromZero) {
    Reveal(100, 5);
    EXPECT_EQ(label->text, "34%");
    holder->SetActive(false);
    // These frames run while the parent is hidden, so the text must stay at the value of the fifth
    // frame.
    Record(3);
    EXPECT_EQ(label->text, "34%");
    counter->ResetText();
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(counter->TotalValue, 0);
    EXPECT_EQ(Reveal(50, 2), Percent({4, 7}));
}

TEST_F(CountUpTest, ATargetBelowTheShownValueIsReachedInOneFrame) {
    // Frame 42 is the first one to show 100%, so the count is complete before the target drops.
    Reveal(100, 42);
    counter->TotalValue = 30;
    EXPECT_EQ(Record(2), Percent({30, 30}));
}

} // namespace
} // namespace pellmoor
