// The real program, headless, run on a list of driver commands in a data folder of its own: how
// the end-to-end tests reach it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pellmoor::test {

struct ProgramRun {
    int exitCode = -1;              // -1 when it did not exit by itself
    std::vector<std::string> lines; // its standard output, a line each

    // Each line parsed; a line that is not JSON fails the test that asked.
    std::vector<nlohmann::json> Answers() const;
};

enum class CommandFeed {
    Driver, // --driver, the commands on standard input
    Script, // --script FILE
};

// `options` go on the command line after --headless, the shipped content and a fresh data folder.
// Standard error is dropped.
ProgramRun RunProgram(const std::vector<std::string>& commands, const std::string& options,
                      CommandFeed feed = CommandFeed::Driver);

} // namespace pellmoor::test
