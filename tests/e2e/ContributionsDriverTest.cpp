// The comment board and the suggestion form end to end, through the automation driver of the real
// program: taps and typing as a player makes them, the device clock fixed on the command line.
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pellmoor {
namespace {

using Json = nlohmann::json;

// Driver commands, each remembered by its position so a check can name the answer it reads.
class Script {
public:
    // The returned position is also the index of this command's answer in the vector from Run,
    // because the driver gives one answer per command, in order.
    size_t Add(std::string command) {
        m_Commands.push_back(std::move(command));
        return m_Commands.size() - 1;
    }
    // Runs the program on the script; one parsed answer per command.
    std::vector<Json> Run(const std::string& options) const {
        // The whole script is handed over at once, so a test cannot react to an answer; it queues
        // its reads and checks them after the program has ended.
        const test::ProgramRun run =
            test::RunProgram(m_Commands, "--seed 3 " + options + " --remote-config none");
        EXPECT_EQ(run.exitCode, 0);
        std::vector<Json> answers = run.Answers();
        EXPECT_EQ(answers.size(), m_Commands.size());
        // A command that fails is reported with its own text, which shows where a script first
        // left its path.
        for (size_t i = 0; i < answers.size(); ++i) {
            EXPECT_TRUE(answers[i].value("ok", false)) << m_Commands[i] << ": " << answers[i].dump();
        }
        // After a run that ended early this adds null answers, so a position from Add still lies
        // inside the vector.
        answers.resize(m_Commands.size());
        return answers;
    }

private:
    std::vector<std::string> m_Commands;
};

std::string TextOf(const Json& answer) {
    return answer["object"].value("text", "<none>");
}

// A missing flag counts as inactive.
bool Active(const Json& answer) {
    return answer["object"].value("activeInHierarchy", false);
}

// One visit to the board: a refused incomplete comment, an accepted one, then a second try that is
// turned down. Each `get` sees the state at its place in the script, so its order among the taps
// matters.
TEST(ContributionsDriverTest, ACommentIsPostedOnceAndDatedByTheDayOfTheVisit) {
    Script s;
    s.Add("frames 30");
    s.Add("tap Category_STANDARD");
    s.Add("frames 121"); // the first question is up and open
    s.Add("tap Choice2");
    s.Add("frames 60");
    const size_t open = s.Add("tap CommentsButton");
    const size_t notice = s.Add("get NoCommentUI");
    const size_t top = s.Add("get CommentUIScrollRect");
    s.Add("tap WriteComment");
    s.Add("frames 20");
    s.Add("type userField Sam");
    // CommentField is still empty here, so this is the refusal; the name already typed must
    // survive it.
    s.Add("tap SubmitComment");
    const size_t refused = s.Add("get StatusTxt");
    const size_t kept = s.Add("get userField");
    s.Add("type CommentField Blue, and it is not even close");
    s.Add("wait 20"); // past midnight
    const size_t posted = s.Add("tap SubmitComment");
    const size_t cleared = s.Add("get StatusTxt");
    const size_t form = s.Add("get SubmitCommentUI");
    const size_t noticeAfter = s.Add("get NoCommentUI");
    const size_t user = s.Add("get Content/Comment/UsernameTxt");
    const size_t text = s.Add("get Content/Comment/CommentTxt");
    const size_t date = s.Add("get Content/Comment/DateTxt");
    const size_t badge = s.Add("get Content/Comment/commentImage");
    const size_t end = s.Add("get CommentUIScrollRect");
    // The form is filled in completely again, so the refusal that follows can't be put down to an
    // empty field.
    s.Add("tap WriteComment");
    s.Add("frames 20");
    s.Add("type userField Sam");
    s.Add("type CommentField Once more");
    s.Add("tap SubmitComment");
    const size_t again = s.Add("get StatusTxt");
    s.Add("tap SubmitCommentClose");
    // With the comments still open, back must not bring up the pause menu; after CommentsClose the
    // same command must.
    s.Add("back");
    const size_t held = s.Add("get PauseUI");
    s.Add("tap CommentsClose");
    s.Add("back");
    const size_t paused = s.Add("get PauseUI");
    s.Add("quit");

    const std::vector<Json> a = s.Run("--start-scene 1 --clock \"2026-12-31 23:59:50\"");
    EXPECT_EQ(a[open].value("hit", ""), "Canvas/TopBar/CommentsButton");
    EXPECT_TRUE(Active(a[notice]));
    // The fallback 0.0 differs from both expected positions, 1.0 on opening and -1.0 after
    // posting, so a missing scroll value fails.
    EXPECT_EQ(a[top]["object"].value("scroll", 0.0), 1.0);
    EXPECT_EQ(TextOf(a[refused]), "Please fill up the fields");
    EXPECT_EQ(TextOf(a[kept]), "Sam");
    EXPECT_EQ(a[posted].value("hit", ""), "Canvas/CommentsUI/SubmitCommentUI/Card/SubmitComment");
    EXPECT_EQ(TextOf(a[cleared]), "");
    EXPECT_FALSE(Active(a[form]));
    EXPECT_FALSE(Active(a[noticeAfter]));
    EXPECT_EQ(TextOf(a[user]), "Sam");
    EXPECT_EQ(TextOf(a[text]), "Blue, and it is not even close");
    // The clock starts ten seconds before midnight and the comment is sent after a wait of 20
    // seconds, yet the date expected is still that of the start.
    EXPECT_EQ(TextOf(a[date]), "12/31/2026");
    EXPECT_EQ(a[badge]["object"].value("sprite", ""), "comment_badge_blue");
    EXPECT_EQ(a[end]["object"].value("scroll", 0.0), -1.0);
    EXPECT_EQ(TextOf(a[again]), "You already submitted a comment");
    EXPECT_FALSE(Active(a[held]));
    EXPECT_TRUE(Active(a[paused]));
}

// The three accepted rounds send identical texts, so a repeated suggestion is thanked like a new
// one and counts towards the limit.
TEST(ContributionsDriverTest, ThreeSuggestionsAreThankedAndTheFourthIsRefused) {
    Script s;
    s.Add("frames 30");
    s.Add("tap Category_STANDARD");
    s.Add("frames 121");
    struct Accepted {
        // Positions in the script, not results; they are looked up once Run has returned the
        // answers.
        size_t status, field, submit, close, during, after;
    };
    std::vector<Accepted> accepted;
    for (int i = 0; i < 3; ++i) {
        s.Add("tap SuggestButton");
        s.Add("frames 20");
        s.Add("type Choice1Field Live on a boat");
        s.Add("type Choice2Field Live in a treehouse");
        s.Add("tap SubmitBtn");
        Accepted checks{};
        checks.status = s.Add("get Statustxt");
        checks.field = s.Add("get Choice1Field");
        checks.submit = s.Add("get SubmitBtn");
        checks.close = s.Add("get CloseBtn");
        // The two waits bracket the panel's own closing: still up 3.9 seconds after sending, gone
        // at 3.9 + 0.1 = 4.0. The next round needs it closed before it taps SuggestButton again.
        s.Add("wait 3.9");
        checks.during = s.Add("get RequestPanel");
        s.Add("wait 0.1");
        checks.after = s.Add("get RequestPanel");
        accepted.push_back(checks);
    }
    s.Add("tap SuggestButton");
    s.Add("frames 20");
    // Choice2Field is not typed into this time, and the limit message is expected all the same.
    s.Add("type Choice1Field Live on a boat");
    s.Add("tap SubmitBtn");
    const size_t limit = s.Add("get Statustxt");
    const size_t wiped = s.Add("get Choice1Field");
    // Unlike a thanked suggestion, the refused one leaves CloseBtn usable, and the script closes
    // the panel with it.
    const size_t stays = s.Add("get RequestPanel");
    s.Add("tap CloseBtn");
    const size_t closed = s.Add("get RequestPanel");
    s.Add("quit");

    const std::vector<Json> a = s.Run("--start-scene 1");
    for (const Accepted& checks : accepted) {
        EXPECT_EQ(TextOf(a[checks.status]), "Your question has been submitted");
        EXPECT_EQ(TextOf(a[checks.field]), "");
        // The fallback is true here, so an answer without the flag fails instead of passing as a
        // locked field.
        EXPECT_FALSE(a[checks.field]["object"].value("interactable", true));
        EXPECT_FALSE(Active(a[checks.submit]));
        EXPECT_FALSE(Active(a[checks.close]));
        EXPECT_TRUE(Active(a[checks.during]));
        EXPECT_FALSE(Active(a[checks.after]));
    }
    EXPECT_EQ(TextOf(a[limit]), "Max send limit reached");
    EXPECT_EQ(TextOf(a[wiped]), "");
    EXPECT_TRUE(Active(a[stays]));
    EXPECT_FALSE(Active(a[closed]));
}

} // namespace
} // namespace pellmoor
