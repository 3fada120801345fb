// The question loop end to end, through the automation driver of the real program: choose a
// category, vote, read the shares, move on, skip.
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pellmoor {
namespace {

using Json = nlohmann::json;

// Runs the program on a script of driver commands; one parsed answer per command.
std::vector<Json> Drive(const std::vector<std::string>& commands, int& exitCode) {
    const test::ProgramRun run = test::RunProgram(commands, "--seed 11 --start-scene 1");
    exitCode = run.exitCode;
    return run.Answers();
}

int Percent(const Json& answer) {
    const std::string text = answer["object"].value("text", "");
    if (text.empty() || text.back() != '%') {
        ADD_FAILURE() << "not a share: " << answer.dump();
        return -1;
    }
    return std::stoi(text);
}

TEST(GameplayDriverTest, ChooseVoteSeeTheSharesAndMoveOn) {
    const std::vector<std::string> commands{
        "frames 30",             // 0: the opening wipe has gone
        "tap Category_STANDARD", // 1
        "frames 25",             // 2: covered: the first question is in
        "get Categories",        // 3
        "get Choice1/Text",      // 4
        "get Choice2/Text",      // 5
        "frames 40",             // 6: the wipe has gone again
        "tap Choice1",           // 7: too early, the cards are still locked
        "frames 30",             // 8
        "tap Choice2",           // 9
        "frames 60",             // 10: the count-up has settled
        "get Choice1VotesTxt",   // 11
        "get Choice2VotesTxt",   // 12
        "get FirstChoicePanel",  // 13
        "get SecondChoicePanel", // 14
        "get SkipBtn",           // 15
        "tap NextButton",        // 16
        "get Choice1/Text",      // 17
        "get ChoiceVoteTexts",   // 18
        "frames 66",             // 19
        "tap SkipBtn",           // 20
        "get Choice1/Text",      // 21
        "quit",                  // 22
    };
    int exitCode = -1;
    const std::vector<Json> answers = Drive(commands, exitCode);
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(answers.size(), commands.size());
    for (size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i]["ok"], true) << commands[i] << ": " << answers[i].dump();
    }

    EXPECT_EQ(answers[1]["hit"], "Canvas/Categories/CategoryScroll/CategoryGrid/Category_STANDARD");
    EXPECT_EQ(answers[3]["object"]["activeInHierarchy"], false);
    const std::string first = answers[4]["object"].value("text", "");
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(answers[5]["object"].value("text", "").empty());
    EXPECT_EQ(answers[7].value("acted", true), false);
    EXPECT_EQ(answers[9].value("acted", false), true);

    const int share1 = Percent(answers[11]);
    const int share2 = Percent(answers[12]);
    EXPECT_EQ(share1 + share2, 100);
    // The loser's card is the one laid over; a tie lays over both.
    EXPECT_EQ(answers[13]["object"]["activeInHierarchy"], share1 <= share2);
    EXPECT_EQ(answers[14]["object"]["activeInHierarchy"], share1 >= share2);
    EXPECT_EQ(answers[15]["object"]["activeInHierarchy"], false);

    EXPECT_EQ(answers[16].value("acted", false), true);
    const std::string second = answers[17]["object"].value("text", "");
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, first);
    EXPECT_EQ(answers[18]["object"]["activeInHierarchy"], false);
    EXPECT_EQ(answers[20].value("acted", false), true);
    EXPECT_NE(answers[21]["object"].value("text", ""), second);
}

} // namespace
} // namespace pellmoor
