// Test labels: threads
// The comment board as a player meets it: the form's two refusals and their order, the row a post
// adds, the badge in the colour of the last pick, the date of the scene load, emptying the board,
// the pause it holds while open, and a fresh board on every visit.
#include "game/contributions/CommentsManager.h"

#include "engine/ui/Widgets.h"
#include "game/contributions/CommentListLayout.h"
#include "game/play/GameManager.h"
#include "tests/game/contributions/ContributionsFixture.h"

namespace pellmoor::test {
namespace {

using CommentsTest = ContributionsTest;

// The child and its Label are dereferenced unchecked, so `label` has to name a child that every
// row carries, such as "DateTxt".
std::string RowText(SceneObject* row, const char* label) {
    return row->FindChild(label)->GetComponent<Label>()->text;
}

// The badge is told by its sprite name, so a colour test compares strings and needs no picture
// loaded.
std::string Badge(SceneObject* row) {
    return row->FindChild("commentImage")->GetComponent<Image>()->sprite;
}

TEST_F(CommentsTest, TheBoardStartsHiddenAndEmptyAndOpensOnTheNotice) {
    Launch();
    EXPECT_FALSE(Shown("CommentsUI"));
    EXPECT_FALSE(Find("NoCommentUI")->ActiveSelf());
    EXPECT_FALSE(Find("SubmitCommentUI")->ActiveSelf());
    EXPECT_EQ(Text("StatusTxt"), "");
    Enter();
    ASSERT_TRUE(Tap("CommentsButton"));
    EXPECT_TRUE(Shown("CommentsUI"));
    EXPECT_TRUE(Shown("NoCommentUI"));
    EXPECT_FALSE(Shown("SubmitCommentUI"));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(CommentsTest, AnEmptyFieldIsRefusedAndWhatWasTypedStays) {
    struct Case {
        const char* user;
        const char* message;
    };
    Launch();
    Enter();
    ASSERT_TRUE(Tap("CommentsButton"));
    ASSERT_TRUE(Tap("WriteComment"));
    Frames(20);
    for (const Case& c : {Case{"Sam", ""}, Case{"", "Pizza, obviously"}, Case{"", ""}}) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.message);
        // SetText replaces the content where typing would add to it. That matters here because a
        // refusal keeps the text, and the previous case would otherwise leak into this one.
        Field("userField").SetText(c.user);
        Field("CommentField").SetText(c.message);
        ASSERT_TRUE(Tap("SubmitComment"));
        EXPECT_EQ(Text("StatusTxt"), "Please fill up the fields");
        EXPECT_EQ(Text("userField"), c.user);
        EXPECT_EQ(Text("CommentField"), c.message);
        EXPECT_TRUE(Shown("SubmitCommentUI"));
        EXPECT_TRUE(Rows().empty());
    }
    // Only the empty text is empty: spaces are a name and a comment.
    Field("userField").SetText(" ");
    // One and two spaces pass the check that "" fails, and the row keeps the name untrimmed.
    Field("CommentField").SetText("  ");
    ASSERT_TRUE(Tap("SubmitComment"));
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(RowText(Rows()[0], "UsernameTxt"), " ");
}

TEST_F(CommentsTest, APostAddsTheLastRowClosesTheFormAndScrollsToTheEnd) {
    Launch("2026-03-04 09:30:00");
    Enter();
    ASSERT_TRUE(Tap("CommentsButton"));
    ASSERT_TRUE(Tap("WriteComment"));
    Frames(20);
    ASSERT_TRUE(Tap("SubmitComment")); // a refusal first, so there is a status to clear
    // The board and form are already open after the refusal, so Post goes straight to typing into
    // the two empty fields.
    Post("Sam", "Pizza, obviously");
    EXPECT_EQ(Text("userField"), "");
    EXPECT_EQ(Text("CommentField"), "");
    EXPECT_EQ(Text("StatusTxt"), "");
    EXPECT_FALSE(Shown("SubmitCommentUI"));
    EXPECT_TRUE(Shown("CommentsUI"));
    EXPECT_FALSE(Shown("NoCommentUI"));
    // The stored value is read back as it is: -1 lies below 0, the bottom of the list, so the view
    // is sent past the end and not merely near it.
    EXPECT_EQ(ScrollPosition(), -1.0f);
    const std::vector<SceneObject*> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0]->ActiveInHierarchy());
    EXPECT_EQ(RowText(rows[0], "UsernameTxt"), "Sam");
    EXPECT_EQ(RowText(rows[0], "CommentTxt"), "Pizza, obviously");
    // The clock of 2026-03-04 gives 03/04/2026, month before day. The two numbers differ so that a
    // swapped order would fail.
    EXPECT_EQ(RowText(rows[0], "DateTxt"), "03/04/2026");
}

TEST_F(CommentsTest, TheStatusMessagesAreInTheCurrentLanguage) {
    Launch("2026-06-01 12:00:00", "FR");
    Enter();
    ASSERT_TRUE(Tap("CommentsButton"));
    ASSERT_TRUE(Tap("WriteComment"));
    Frames(20);
    // Both fields are still empty, so this brings up the first refusal. The two posts below are
    // there for the other one.
    ASSERT_TRUE(Tap("SubmitComment"));
    EXPECT_EQ(Text("StatusTxt"), "Remplis tous les champs");
    Post("Sam", "Premier !");
    // The accepted post closed the form, so this call opens it again before typing. Only the flag
    // left by the first post can refuse it, as both fields are filled.
    Post("Sam", "Encore ?");
    EXPECT_EQ(Text("StatusTxt"), "Tu as déjà envoyé un commentaire");
}

TEST_F(CommentsTest, ASecondPostIsRefusedButEmptyFieldsAreToldFirst) {
    Launch();
    Enter();
    Post("Sam", "First!");
    ASSERT_EQ(Rows().size(), 1u);

    Post("Sam", "Second?");
    EXPECT_EQ(Text("StatusTxt"), "You already submitted a comment");
    // This refusal keeps the text too, which the rest of the test builds on.
    EXPECT_EQ(Text("userField"), "Sam");
    EXPECT_EQ(Text("CommentField"), "Second?");
    EXPECT_TRUE(Shown("SubmitCommentUI"));

    // Now both refusals apply at once: a comment was already given and the message is empty. The
    // text that appears shows which check runs first.
    Field("CommentField").SetText("");
    ASSERT_TRUE(Tap("SubmitComment"));
    EXPECT_EQ(Text("StatusTxt"), "Please fill up the fields");
    EXPECT_EQ(Rows().size(), 1u);

    // The one-comment rule is a flag the scene may lift.
    Comments().SetCommentSubmitted(false);
    // The name field still holds "Sam" from the refused post, so filling the comment is enough to
    // make the form complete.
    Field("CommentField").SetText("Second!");
    ASSERT_TRUE(Tap("SubmitComment"));
    ASSERT_EQ(Rows().size(), 2u);
    // New rows go to the end, so the second comment is at index 1.
    EXPECT_EQ(RowText(Rows()[1], "CommentTxt"), "Second!");
}

TEST_F(CommentsTest, TheBadgeTakesTheColourOfTheLastPick) {
    struct Case {
        const char* name;
        std::vector<const char*> taps; // before posting, after the first question is up
        const char* badge;
    };
    // The sides map to red for Choice1 and blue for Choice2. In the fifth case the taps are blue,
    // next, red, and the row gets red. In the last one the skip follows a red pick and leaves it
    // standing, because a skip picks no side.
    const std::vector<Case> cases{
        {"no pick yet", {}, "comment_badge"},
        {"first side", {"Choice1"}, "comment_badge_red"},
        {"second side", {"Choice2"}, "comment_badge_blue"},
        {"next question, no pick on it yet", {"Choice2", "NextButton"}, "comment_badge_blue"},
        {"a later pick replaces an earlier one", {"Choice2", "NextButton", "Choice1"}, "comment_badge_red"},
        {"a skip keeps the last pick", {"Choice1", "NextButton", "SkipBtn"}, "comment_badge_red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A launch per case starts without a pick and with the comment still to give. Without it
        // the "no pick yet" case would depend on its place in the table.
        Launch();
        Enter();
        for (const char* tap : c.taps) {
            // A tap on which no control acted ends the test here, so a button that was not ready
            // is not mistaken for a wrong badge.
            ASSERT_TRUE(Tap(tap)) << tap;
            // The shares count up, or the next question settles.
            Frames(25 + 66 + 10);
        }
        Post("Sam", "Easy one");
        ASSERT_EQ(Rows().size(), 1u);
        EXPECT_EQ(Badge(Rows()[0]), c.badge);
    }
}

TEST_F(CommentsTest, ThePostsOfOneVisitCarryTheDayItBeganOn) {
    // Ten seconds before midnight leaves room for the opening and the first question: about 150
    // frames, or 2.5 s at 60 frames a second, so the visit begins well inside the old year.
    Launch("2026-12-31 23:59:50");
    Enter();
    Frames(20 * 60); // past midnight, into the new year
    // Proves that the device clock really moved on. If it stood still, the old date below would be
    // right for the wrong reason.
    ASSERT_EQ(device->Now().year, 2027);
    Post("Night owl", "Still up");
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(RowText(Rows()[0], "DateTxt"), "12/31/2026");

    // The next visit is dated by the day it began on.
    LeaveAndComeBack();
    Enter();
    Post("Night owl", "Good morning");
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(RowText(Rows()[0], "DateTxt"), "01/01/2027");
}

TEST_F(CommentsTest, CleanCommentsRemovesTheRowsAndNothingElse) {
    Launch();
    Enter();
    Comments().CleanComments(); // nothing to remove
    Frames(1);
    EXPECT_TRUE(Rows().empty());

    Post("Ana", "One");
    // Lifts the one-comment rule so that a second row can be posted. Ben's post sets the flag
    // again, which the end of this test relies on.
    Comments().SetCommentSubmitted(false);
    Post("Ben", "Two");
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(RowText(Rows()[0], "UsernameTxt"), "Ana");
    EXPECT_EQ(RowText(Rows()[1], "UsernameTxt"), "Ben");

    ASSERT_TRUE(Tap("WriteComment"));
    Frames(20);
    // Only the name is typed, leaving a half-filled form that the cleaning must not touch.
    Type("userField", "Cleo");
    Comments().CleanComments();
    // Removed rows stay among the children, marked for destruction, until a frame has run. The
    // next check reads the raw child list and not Rows(), which would already skip them.
    Frames(1);
    EXPECT_TRUE(Find("CommentUIScrollRect/Content")->Children().empty());
    // Emptying the board does not bring the notice back. Whoever cleans it has to call
    // SetNoCommentUIStatus(true) as well if the notice is wanted.
    EXPECT_FALSE(Shown("NoCommentUI"));
    EXPECT_EQ(Text("userField"), "Cleo");
    EXPECT_TRUE(Shown("SubmitCommentUI"));
    // Still one comment per visit.
    Type("CommentField", "Three");
    // Both fields are filled, "Cleo" and "Three", so the refusal can only come from the flag:
    // removing the rows does not give the comment back.
    ASSERT_TRUE(Tap("SubmitComment"));
    EXPECT_EQ(Text("StatusTxt"), "You already submitted a comment");
    EXPECT_TRUE(Rows().empty());

    Comments().SetNoCommentUIStatus(true);
    EXPECT_TRUE(Shown("NoCommentUI"));
    Comments().SetNoCommentUIStatus(false);
    EXPECT_FALSE(Shown("NoCommentUI"));
}

TEST_F(CommentsTest, TheOpenBoardHoldsBackThePausePanel) {
    Launch();
    Enter();
    // Plants an old status and a list scrolled three quarters down, so that the checks after
    // opening show a real reset and not values that were right all along.
    Find("StatusTxt")->GetComponent<Label>()->text = "left over";
    Find("CommentUIScrollRect")->GetComponent<ScrollView>()->verticalNormalizedPosition = 0.25f;

    ASSERT_TRUE(Tap("CommentsButton"));
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Text("StatusTxt"), "");
    EXPECT_EQ(ScrollPosition(), 1.0f);
    // The back press neither opens the pause panel nor closes the board: while the board is up it
    // does nothing visible.
    Back();
    EXPECT_FALSE(Shown("PauseUI"));
    EXPECT_TRUE(Shown("CommentsUI"));

    ASSERT_TRUE(Tap("CommentsClose"));
    EXPECT_FALSE(Shown("CommentsUI"));
    EXPECT_FALSE(Paused());
    // The same press now opens the panel, which shows that the board was what held it back before.
    Back();
    EXPECT_TRUE(Shown("PauseUI"));
}

TEST_F(CommentsTest, EveryVisitStartsWithAnEmptyBoardAndOneCommentToGive) {
    Launch();
    Enter();
    Post("Sam", "Before");
    ASSERT_EQ(Rows().size(), 1u);

    LeaveAndComeBack();
    Enter();
    EXPECT_TRUE(Rows().empty());
    ASSERT_TRUE(Tap("CommentsButton"));
    EXPECT_TRUE(Shown("NoCommentUI"));
    Post("Sam", "After");
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(RowText(Rows()[0], "CommentTxt"), "After");
    // An empty status together with the new row means the post was accepted: the flag of the
    // earlier visit did not carry over.
    EXPECT_EQ(Text("StatusTxt"), "");
}

TEST_F(CommentsTest, TheFieldsHoldTheirLimitsInCodePoints) {
    struct Case {
        const char* field;
        std::string typed;
        std::string kept;
        const char* counter; // what the field's counter says, "" while it is hidden
    };
    std::string longName;
    std::string longComment;
    for (int i = 0; i < 30; ++i) {
        longName += "é";
    }
    // Every tenth character is a line break, giving 225 two-byte letters and 25 one-byte breaks.
    // The first 200 code points are then 180 letters and 20 breaks, or 180 * 2 + 20 = 380 bytes,
    // which is what the table expects to be kept.
    for (int i = 0; i < 250; ++i) {
        longComment += i % 10 == 9 ? "\n" : "ü";
    }
    // For the name, 24 of the 30 two-byte letters stay, hence 48 bytes. Its counter is hidden at 8
    // characters and visible at 20, while the comment's counter is visible even at 2 of 200.
    const std::vector<Case> cases{
        {"userField", longName, longName.substr(0, 24 * 2), "24/24"},
        // The name is one line; the comment keeps its line breaks. Its counter shows near the limit.
        {"userField", "Sam\nSmith", "SamSmith", ""},
        {"userField", "Samantha Smith-Jones", "Samantha Smith-Jones", "20/24"},
        {"CommentField", longComment, longComment.substr(0, 180 * 2 + 20), "200/200"},
        {"CommentField", "Hi", "Hi", "2/200"},
    };
    Launch();
    Enter();
    ASSERT_TRUE(Tap("CommentsButton"));
    ASSERT_TRUE(Tap("WriteComment"));
    Frames(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Type adds to what the field holds, so the text of the previous case has to go first or
        // it would use up part of the limit.
        Field(c.field).SetText("");
        Type(c.field, c.typed);
        EXPECT_EQ(Text(c.field), c.kept);
        // The conversion to std::string makes this compare the characters; two `const char*` would
        // be compared by address.
        const std::string counter = c.field == std::string("userField") ? "UserCounter" : "CommentCounter";
        // A hidden counter is read as "", so an expected "" demands that it is hidden, whatever
        // text it still has.
        EXPECT_EQ(Shown(counter) ? Text(counter) : "", c.counter);
    }
}

TEST(CommentListLayoutTest, LinesAreEstimatedByWholeWordsAndLineBreaks) {
    struct Case {
        std::string text;
        int perLine;
        int lines;
    };
    // With 10 to a line, "hello world" needs 11 and wraps to 2, and 25 letters without a space are
    // cut into 10, 10 and 5. Empty text still takes one line, and two breaks alone make three. The
    // accented case is 11 code points but 21 bytes, so counting bytes would wrap it.
    const std::vector<Case> cases{
        {"", 10, 1},
        {"hello", 10, 1},
        {"hello wor", 10, 1},
        {"hello world", 10, 2},
        {"one   two", 10, 1},                 // spaces collapse
        {"abcdefghijklmnopqrstuvwxy", 10, 3}, // a long word is cut
        {"ab abcdefghijklmnopqrst", 10, 3},
        {"a\nb", 10, 2},
        {"\n\n", 10, 3},
        {"ééééé ééééé", 11, 1}, // code points, not bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommentListLayout::EstimateLines(c.text, c.perLine), c.lines) << c.text;
    }
}

// The form as a desktop player works it: Tab goes on to the next field and round, Shift+Enter
// breaks a line of the comment, Enter posts.
TEST_F(CommentsTest, TabMovesThroughTheFormAndEnterPostsIt) {
    Launch();
    Enter();
    ASSERT_TRUE(Tap("CommentsButton"));
    ASSERT_TRUE(Tap("WriteComment"));
    Frames(20);
    // All events of one call arrive in a single frame, so their order within the list has to be
    // respected, focus changes included.
    const auto keys = [this](std::vector<TextEvent> events) {
        FrameInput input;
        input.text = std::move(events);
        engine->Step(input);
    };
    Type("userField", "Ada");
    // Focus starts in the name field. The first NextField moves to the comment, which receives
    // "One", a break and "Two"; the second wraps round to the name, where "!" is added after
    // "Ada".
    keys({{TextEvent::Kind::NextField, {}},
          {TextEvent::Kind::Text, "One"},
          {TextEvent::Kind::Text, "\n"},
          {TextEvent::Kind::Text, "Two"},
          {TextEvent::Kind::NextField, {}},
          {TextEvent::Kind::Text, "!"}});
    EXPECT_EQ(Text("userField"), "Ada!") << "Tab goes round to the first field";
    EXPECT_EQ(Text("CommentField"), "One\nTwo");
    // Focus is in the name field at this point, so Enter posts from there too and not just from
    // the comment.
    keys({{TextEvent::Kind::Submit, {}}});
    EXPECT_FALSE(Shown("SubmitCommentUI"));
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(RowText(Rows()[0], "UsernameTxt"), "Ada!");
}

} // namespace
} // namespace pellmoor::test
