/*
 * Writes the commands to a file in a temporary folder, runs the program on it through the shell
 * and blocks until its output ends. The output is kept as raw lines and parsed only when Answers
 * is called.
 */
#include "tests/support/ProgramRun.h"

#include "tests/support/TestEngine.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace pellmoor::test {

std::vector<nlohmann::json> ProgramRun::Answers() const {
    std::vector<nlohmann::json> answers;
    for (const std::string& line : lines) {
        // The `false` turns parse exceptions off; a bad line gives a discarded value that is still
        // added, so answers and lines share their indexes.
        nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
        if (answer.is_discarded()) {
            ADD_FAILURE() << "not a JSON answer: " << line;
        }
        answers.push_back(std::move(answer));
    }
    return answers;
}

ProgramRun RunProgram(const std::vector<std::string>& commands, const std::string& options,
                      CommandFeed feed) {
    TempDir work;
    const std::string script = work.Path() + "/commands.txt";
    {
        // The inner scope closes the stream, which flushes the commands to disk before the program
        // starts reading them.
        std::ofstream out(script);
        for (const std::string& command : commands) {
            out << command << '\n';
        }
    }
    const std::string commandsFrom =
        feed == CommandFeed::Driver ? " --driver < " + script : " --script " + script;
    const std::string line = std::string(PELLMOOR_BINARY) + " --headless --content " + PELLMOOR_SOURCE_DIR +
                             "/content --data " + work.Path() + "/data " + options + commandsFrom +
                             " 2>/dev/null";
    FILE* pipe = ::popen(line.c_str(), "r");
    std::string output;
    char buffer[4096];
    // The pipe is emptied before pclose waits, or a program with much output could block on a full
    // pipe and never end.
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(output);
    for (std::string answer; std::getline(lines, answer);) {
        run.lines.push_back(answer);
    }
    return run;
}

} // namespace pellmoor::test
