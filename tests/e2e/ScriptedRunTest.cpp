// `--script FILE`: the benchmarks play driver commands from a file in the window or headless. Here
// headless: the answers come on stdout as the driver's would, the end of the file quits, and the
// option refuses to share standard input's role with `--driver`.
#include "tests/support/TestEngine.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace pellmoor {
namespace {

struct Outcome {
    int exitCode = -1;
    std::vector<std::string> lines;
};

Outcome Launch(const std::string& extra, const std::vector<std::string>& commands) {
    test::TempDir work;
    const std::string script = work.Path() + "/script.txt";
    {
        std::ofstream out(script);
        for (const std::string& command : commands) {
            out << command << '\n';
        }
    }
    const std::string line = std::string(PELLMOOR_BINARY) + " --headless --seed 3 --content " +
                             PELLMOOR_SOURCE_DIR + "/content --data " + work.Path() +
                             "/data --remote-config none --script " + script + " " + extra + " 2>/dev/null";
    FILE* pipe = ::popen(line.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    Outcome run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(output);
    for (std::string answer; std::getline(lines, answer);) {
        run.lines.push_back(answer);
    }
    return run;
}

TEST(ScriptedRunTest, PlaysTheFileAndQuitsAtItsEnd) {
    const Outcome run = Launch("", {"frames 2", "scene", "frames 3"});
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
