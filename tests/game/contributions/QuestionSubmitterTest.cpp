// Test labels: threads
// The suggestion form: three accepted suggestions a run, refusals that wipe both fields, and the four
// seconds the form stays locked before it closes and resets itself.
#include "game/contributions/QuestionSubmitter.h"

#include "engine/ui/Widgets.h"
#include "tests/game/contributions/ContributionsFixture.h"

namespace pellmoor::test {
namespace {

class SuggestionTest : public ContributionsTest {
protected:
    // The form is reached from the question screen's top bar.
    void Start() {
        Launch();
        Enter();
    }
    void Suggest(const std::string& first, const std::string& second) {
        if (!Shown("RequestPanel")) {
            ASSERT_TRUE(Tap("SuggestButton"));
            Frames(20); // the form pops in
        }
        if (!first.empty()) {
            Type("Choice1Field", first);
        }
        if (!second.empty()) {
            Type("Choice2Field", second);
        }
        ASSERT_TRUE(Tap("SubmitBtn"));
    }
    // Accepted, locked for exactly four seconds, then closed.
    void ExpectAcceptedAndClosed() {
        EXPECT_EQ(Text("Statustxt"), "Your question has been submitted");
        Frames(4 * 60 - 1);
        EXPECT_TRUE(Shown("RequestPanel"));
        Frames(1);
        EXPECT_FALSE(Shown("RequestPanel"));
    }
};

TEST_F(SuggestionTest, ThreeAreAcceptedThenTheLimitHoldsAcrossVisitsUntilARelaunch) {
    Start();
    EXPECT_FALSE(Shown("RequestPanel"));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        Suggest("Fly", "Be invisible");
        ExpectAcceptedAndClosed();
        EXPECT_EQ(QuestionSubmitter::QuestionsSubmittedCount.Get(), i);
    }
    Suggest("Fly", "Be invisible");
    EXPECT_EQ(Text("Statustxt"), "Max send limit reached");
    EXPECT_EQ(Text("Choice1Field"), "");
    EXPECT_EQ(Text("Choice2Field"), "");
    EXPECT_TRUE(Shown("SubmitBtn"));
    EXPECT_TRUE(Field("Choice1Field").interactable);

    LeaveAndComeBack();
    Enter();
    EXPECT_FALSE(Shown("RequestPanel"));
    Suggest("Fly", "Be invisible");
    EXPECT_EQ(Text("Statustxt"), "Max send limit reached");
    Frames(5 * 60);
    EXPECT_TRUE(Shown("RequestPanel")); // a refusal leaves the form open
    EXPECT_EQ(QuestionSubmitter::QuestionsSubmittedCount.Get(), 3);

    Start();
    EXPECT_EQ(QuestionSubmitter::QuestionsSubmittedCount.Get(), 0);
    Suggest("Fly", "Be invisible");
    ExpectAcceptedAndClosed();
}

TEST_F(SuggestionTest, RefusalsEmptyBothFieldsAndTheLimitIsToldFirst) {
    struct Case {
        const char* name;
        int alreadySent;
        const char* first;
        const char* second;
        const char* message;
    };
    const std::vector<Case> cases{
        {"only the first", 0, "Fly", "", "Fill up your requested choices"},
        {"only the second", 0, "", "Be invisible", "Fill up your requested choices"},
        {"neither", 0, "", "", "Fill up your requested choices"},
        {"limit with both empty", 3, "", "", "Max send limit reached"},
        {"limit with both filled", 5, "Fly", "Swim", "Max send limit reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        QuestionSubmitter::QuestionsSubmittedCount = c.alreadySent;
        Suggest(c.first, c.second);
        EXPECT_EQ(Text("Statustxt"), c.message);
        EXPECT_EQ(Text("Choice1Field"), "");
        EXPECT_EQ(Text("Choice2Field"), "");
        EXPECT_TRUE(Field("Choice1Field").interactable);
        EXPECT_TRUE(Field("Choice2Field").interactable);
        EXPECT_TRUE(Shown("SubmitBtn"));
        EXPECT_TRUE(Shown("CloseBtn"));
        EXPECT_EQ(QuestionSubmitter::QuestionsSubmittedCount.Get(), c.alreadySent);
    }
    // Spaces are filled.
    Start();
    Suggest(" ", " ");
    EXPECT_EQ(Text("Statustxt"), "Your question has been submitted");
}

TEST_F(SuggestionTest, TheFormLocksForFourSecondsThenOpensAgainFresh) {
    Start();
    Suggest("Fly", "Be invisible");
    EXPECT_EQ(QuestionSubmitter::QuestionsSubmittedCount.Get(), 1);
    EXPECT_EQ(Text("Choice1Field"), "");
    EXPECT_EQ(Text("Choice2Field"), "");
    EXPECT_FALSE(Field("Choice1Field").interactable);
    EXPECT_FALSE(Field("Choice2Field").interactable);
    EXPECT_FALSE(Shown("SubmitBtn"));
    EXPECT_FALSE(Shown("CloseBtn"));
    // A locked field takes no typing, and the dim keeps the rest of the screen out of reach.
    Tap("Choice1Field");
    EXPECT_EQ(Text("Choice1Field"), "");
    EXPECT_EQ(Tap("SuggestButton"), false);

    // A second submit while thanking is ignored: no message, no count.
    Frames(60);
    Submitter().SubmitChoiceRequest();
    EXPECT_EQ(Text("Statustxt"), "Your question has been submitted");
    EXPECT_EQ(QuestionSubmitter::QuestionsSubmittedCount.Get(), 1);

    Frames(4 * 60 - 1 - 62); // two taps and a second have gone by since the submit
    EXPECT_TRUE(Shown("RequestPanel"));
    EXPECT_FALSE(Shown("SubmitBtn"));
    Frames(1);
    EXPECT_FALSE(Shown("RequestPanel"));

    ASSERT_TRUE(Tap("SuggestButton"));
    EXPECT_TRUE(Shown("RequestPanel"));
    EXPECT_EQ(Text("Statustxt"), "");
    EXPECT_EQ(Text("Choice1Field"), "");
    EXPECT_TRUE(Field("Choice1Field").interactable);
    EXPECT_TRUE(Field("Choice2Field").interactable);
    EXPECT_TRUE(Shown("SubmitBtn"));
    EXPECT_TRUE(Shown("CloseBtn"));
}

TEST_F(SuggestionTest, TheCloseControlHidesTheFormAndOpeningItAgainResetsIt) {
    Start();
    Suggest("Fly", "");
    ASSERT_EQ(Text("Statustxt"), "Fill up your requested choices");
    Type("Choice1Field", "Half typed");
    ASSERT_TRUE(Tap("CloseBtn"));
    EXPECT_FALSE(Shown("RequestPanel"));
    ASSERT_TRUE(Tap("SuggestButton"));
    EXPECT_EQ(Text("Statustxt"), "");
    EXPECT_EQ(Text("Choice1Field"), "");
}

TEST_F(SuggestionTest, LeavingWhileLockedStillCountsTheSuggestion) {
    Start();
    Suggest("Fly", "Be invisible");
    Frames(60);
    LeaveAndComeBack();
    Enter();
    EXPECT_EQ(QuestionSubmitter::QuestionsSubmittedCount.Get(), 1);
    // The new visit's form is its own: closed, then editable.
    EXPECT_FALSE(Shown("RequestPanel"));
    Frames(4 * 60);
    ASSERT_TRUE(Tap("SuggestButton"));
    EXPECT_TRUE(Shown("SubmitBtn"));
    EXPECT_TRUE(Field("Choice2Field").interactable);
}

// Every message the form gives is in the player's language, whichever refusal or thanks it is.
TEST_F(SuggestionTest, TheMessagesAreInTheCurrentLanguage) {
    Launch("2026-06-01 12:00:00", "DE");
    Enter();
    Suggest("", "Schwimmen");
    EXPECT_EQ(Text("Statustxt"), "Füll beide Optionen aus");
    Suggest("Fliegen", "Schwimmen");
    EXPECT_EQ(Text("Statustxt"), "Deine Frage wurde gesendet");
    QuestionSubmitter::QuestionsSubmittedCount = QuestionSubmitter::kMaxSubmissions;
    Frames(4 * 60);
    Suggest("Fliegen", "Schwimmen");
    EXPECT_EQ(Text("Statustxt"), "Du hast das Limit für Vorschläge erreicht");
}

TEST_F(SuggestionTest, EachAlternativeHoldsEightyCodePoints) {
    std::string typed;
    for (int i = 0; i < 100; ++i) {
        typed += "ß";
    }
    Start();
    ASSERT_TRUE(Tap("SuggestButton"));
    Frames(20);
    for (const char* field : {"Choice1Field", "Choice2Field"}) {
        Type(field, typed);
        EXPECT_EQ(Text(field), typed.substr(0, 80 * 2)) << field;
    }
}

} // namespace
} // namespace pellmoor::test
