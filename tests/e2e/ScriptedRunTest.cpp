// `--script FILE`: the benchmarks play driver commands from a file in the window or headless. Here
// headless: the answers come on stdout as the driver's would, the end of the file quits, and the
// option refuses to share standard input's role with `--driver`.
#include "tests/support/ProgramRun.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pellmoor {
namespace {

test::ProgramRun Launch(const std::string& extra, const std::vector<std::string>& commands) {
    return test::RunProgram(commands, "--seed 3 --remote-config none " + extra, test::CommandFeed::Script);
}

TEST(ScriptedRunTest, PlaysTheFileAndQuitsAtItsEnd) {
    const test::ProgramRun run = Launch("", {"frames 2", "scene", "frames 3"});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    const auto first = nlohmann::json::parse(run.lines[0]);
    EXPECT_EQ(first["frame"], 2);
    EXPECT_EQ(nlohmann::json::parse(run.lines[1])["name"], "MainMenu");
    EXPECT_EQ(nlohmann::json::parse(run.lines[2])["frame"], 5);
}

TEST(ScriptedRunTest, RefusesAScriptBesideTheDriverAndAMissingFile) {
    EXPECT_EQ(Launch("--driver", {"frames 1"}).exitCode, 2);
    EXPECT_EQ(Launch("--script /nonexistent/script.txt", {"frames 1"}).exitCode, 2)
        << "the later --script names a file that is not there";
}

} // namespace
} // namespace pellmoor
