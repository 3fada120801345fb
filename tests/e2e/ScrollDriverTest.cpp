// Lists scrolled through the automation driver of the real program: a drag on the category list
// moves it as a finger would, taps nothing, and stops at the list's ends.
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pellmoor {
namespace {

using Json = nlohmann::json;

TEST(ScrollDriverTest, ADragMovesTheListUnderItAndTapsNothing) {
    const std::vector<std::string> commands{
        "frames 30",                   // 0: the opening wipe has gone
        "get CategoryScroll",          // 1
        "drag Category_STANDARD -200", // 2: the finger moves up: what lies lower shows
        "get CategoryScroll",          // 3
        "frames 30",                   // 4
        "get Categories",              // 5: still up: the drag was no tap
        "drag CategoryScroll 5000",    // 6: far past the top, from the list's middle
        "drag CategoryScroll",         // 7
        "drag CategoryScroll 1e999",   // 8
        "drag NoSuchObject -10",       // 9
    };
    const test::ProgramRun run = test::RunProgram(commands, "--seed 11 --start-scene 1");
    const std::vector<Json> answers = run.Answers();
    ASSERT_EQ(answers.size(), commands.size());
    for (size_t i = 0; i <= 6; ++i) {
        EXPECT_EQ(answers[i]["ok"], true) << commands[i] << ": " << answers[i].dump();
    }

    EXPECT_EQ(answers[1]["object"]["scroll"], 1.0) << "the list starts at its top";
    const Json& drag = answers[2];
    EXPECT_EQ(drag["list"], answers[1]["object"]["path"]);
    EXPECT_EQ(drag["frame"], answers[0]["frame"].get<int>() + 1) << "one frame ran";
    const double moved = drag["scroll"].get<double>();
    EXPECT_GT(moved, 0.0);
    EXPECT_LT(moved, 1.0);
    EXPECT_EQ(answers[3]["object"]["scroll"], drag["scroll"]);
    EXPECT_EQ(answers[5]["object"]["activeInHierarchy"], true);
    EXPECT_EQ(answers[6]["scroll"], 1.0) << "a drag stops at the list's top";

    for (size_t i = 7; i <= 9; ++i) {
        EXPECT_EQ(answers[i]["ok"], false) << commands[i];
    }
    EXPECT_NE(answers[7]["error"].get<std::string>().find("bad distance"), std::string::npos);
    EXPECT_NE(answers[8]["error"].get<std::string>().find("bad distance"), std::string::npos);
}

} // namespace
} // namespace pellmoor
