// The command line of `pellmoor`: what the player, the benchmarks and the outside tests can ask for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellmoor {

struct LaunchOptions {
    bool headless = false;
    bool driver = false;
    bool help = false;
    std::optional<std::uint64_t> frames;
    std::optional<int> startScene;
    std::string contentDir; // empty: found next to the program
    std::string dataDir;    // empty: the per-user data folder
    std::string deviceLanguage;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string clock; // "YYYY-MM-DD HH:MM:SS", empty: the local clock
    std::string remoteConfig;
    std::string platformFile;
    std::string checkContent; // --check-content DIR
    std::string script;       // --script FILE: driver commands played in the window or headless
};

struct ParseResult {
    LaunchOptions options;
    std::string error; // empty when the line was good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// Where the shipped content is when --content is not given.
std::string FindContentDir(const std::string& programPath);

} // namespace pellmoor
