// A launch is a function of its seed and its input: the same driver script played twice gives the
// same answers and the same final dump, frame for frame, after thousands of frames of menus, votes,
// skips, pauses and a language change. Run in every build that runs the tests (the dev and release
// presets), so the optimiser cannot change what a seed means either.
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pellmoor {
namespace {

std::vector<std::string> LongSession() {
    std::vector<std::string> commands{
        "wait 14.1", "tap Language_English",  "wait 1.5",   "tap StartGame", "frames 30",
        "frames 40", "tap Category_STANDARD", "frames 120",
    };
    for (int round = 0; round < 24; ++round) {
        if (round % 5 == 4) {
            commands.insert(commands.end(), {"tap SkipBtn", "frames 70"});
            continue;
        }
        commands.insert(commands.end(), {round % 2 == 0 ? "tap Choice1" : "tap Choice2", "frames 90",
                                         "tap NextButton", "frames 70"});
        if (round == 10) {
            commands.insert(commands.end(),
                            {"tap PauseButton", "frames 20", "tap ResumeButton", "frames 20"});
        }
    }
    commands.insert(commands.end(), {"dump", "settings", "quit"});
    return commands;
}

std::string Options(int seed) {
    return "--seed " + std::to_string(seed) +
           " --device-language en-US --clock \"2026-03-14 15:09:26\" --remote-config none";
}

TEST(DeterminismTest, TheSameSeedAndScriptGiveTheSameDumpAfterThousandsOfFrames) {
    const std::vector<std::string> commands = LongSession();
    const test::ProgramRun first = test::RunProgram(commands, Options(7));
    const test::ProgramRun again = test::RunProgram(commands, Options(7));
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.lines.size(), commands.size());
    // Every command did what it says, so the session really played its questions.
    const std::vector<nlohmann::json> answers = first.Answers();
    for (size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].value("ok", false), true) << i << " " << commands[i] << ": " << first.lines[i];
    }
    EXPECT_GT(answers[answers.size() - 3].dump().size(), 10000u);

    EXPECT_EQ(again.exitCode, 0);
    ASSERT_EQ(again.lines.size(), first.lines.size());
    for (size_t i = 0; i < first.lines.size(); ++i) {
        EXPECT_EQ(again.lines[i], first.lines[i]) << "answer " << i << " to " << commands[i];
    }

    // And the seed is what chose the questions: another one gives another session.
    const test::ProgramRun other = test::RunProgram(commands, Options(8));
    ASSERT_EQ(other.lines.size(), first.lines.size());
    EXPECT_NE(other.lines[commands.size() - 3], first.lines[commands.size() - 3]);
}

} // namespace
} // namespace pellmoor
