// The real program under the automation driver as a child process the test can talk to line by
// line, and kill outright: what a phone does to a game when it needs the memory back.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace pellmoor::test {

struct GameLaunch {
    std::string dataDir;
    std::string contentDir; // empty: the shipped content
    std::string remoteConfig = "none";
    std::uint64_t seed = 1;
    std::string language = "en";
    // Where the game's stderr (its debug log) goes; empty: thrown away.
    std::string stderrFile;
    std::vector<std::string> extraArgs;
};

class GameProcess {
public:
    explicit GameProcess(const GameLaunch& launch);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Sends one command line without waiting for its answer.
    void Send(std::string_view command);
    // The next answer, or nullopt when the game closed its output or stayed silent for `timeout`.
    std::optional<nlohmann::json> Answer(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Sends and waits for the answer.
    std::optional<nlohmann::json> Ask(std::string_view command);
    // SIGKILL now, then reaps the process.
    void Kill();
    // Answers the game wrote before it died that have not been read yet.
    std::vector<nlohmann::json> DrainAnswers();
    // Closes the game's input (the driver quits at its end) and waits; the exit code, or -1 when it
    // did not exit by itself (a signal) or had already been killed.
    int Finish();
    bool Running() const { return m_Pid > 0; }

private:
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);

    pid_t m_Pid = -1;
    int m_In = -1;
    int m_Out = -1;
    std::string m_Buffer;
};

// Runs the program with these arguments to its end and returns its exit code, with its stderr.
int RunProgram(const std::vector<std::string>& args, std::string* stderrText);

// Every line of a file; empty when it cannot be read.
std::string ReadFileText(const std::string& path);

} // namespace pellmoor::test
