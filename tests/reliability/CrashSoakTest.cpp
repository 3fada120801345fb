// Test labels: threads
// Crash safety of the stored settings, through the real program: the music switch is flipped over
// and over while the game is killed with SIGKILL at seeded random moments (mid-start-up, mid-burst,
// mid-write), 200 times over ten data folders at once. After every kill the settings file must be
// complete and hold a value the game had or was about to write; the next launch must read exactly
// that value and find nothing to set aside.
#include "engine/io/AtomicFile.h"
#include "tests/reliability/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace pellmoor {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kWorkers = 10;
constexpr int kKillsPerWorker = 20; // 200 in all
constexpr std::uint32_t kScheduleSeed = 20240613;

struct SoakFigures {
    std::atomic<int> kills{0};
    std::atomic<int> killsDuringStartUp{0};
    std::atomic<int> killsMidWrite{0}; // the temporary file was there: the rename had not happened
    std::atomic<int> damagedFiles{0};  // not JSON, not an object, or a MUSIC that is not 0 or 1
    std::atomic<int> lostValues{0};    // a complete file, but not the value the game had answered with
    std::atomic<int> toggles{0};
    std::mutex mutex;
    std::vector<std::string> faults;

    void Fault(std::atomic<int>& counter, const std::string& what) {
        ++counter;
        const std::lock_guard lock(mutex);
        faults.push_back(what);
    }
};

// What the settings file holds now: nullopt when there is none; -1 when it is not a complete file
// holding MUSIC as 0 or 1.
std::optional<int> StoredMusic(const std::string& file) {
    if (!fs::exists(file)) {
        return std::nullopt;
    }
    const Json stored = Json::parse(test::ReadFileText(file), nullptr, false);
    if (!stored.is_object() || !stored.contains("MUSIC") || !stored["MUSIC"].is_number_integer()) {
        return -1;
    }
    const int music = stored["MUSIC"].get<int>();
    return music == 0 || music == 1 ? music : -1;
}

// Past the launch overlay (the first 14 seconds) and the language panel to the main menu, then
// one tap that flips the switch: the number of answered flips (1), or nullopt when it never got there.
std::optional<int> ReachMusicButton(test::GameProcess& game) {
    game.Ask("wait 14");
    game.Ask("tap Language_English");
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::optional<Json> tap = game.Ask("tap MusicButton");
        if (!tap) {
            return std::nullopt;
        }
        if (tap->value("acted", false)) {
            return 1;
        }
        game.Ask("wait 0.5");
    }
    return std::nullopt;
}

void RunWorker(int worker, const std::string& root, SoakFigures& figures) {
    const std::string dataDir = root + "/data" + std::to_string(worker);
    const std::string settingsFile = dataDir + "/settings.json";
    std::mt19937 random(kScheduleSeed + static_cast<std::uint32_t>(worker));
    // The value the file is known to hold, and whether the game has ever written it.
    int answered = 0;
    bool everWritten = false;

    for (int cycle = 0; cycle < kKillsPerWorker; ++cycle) {
        const std::string where = "worker " + std::to_string(worker) + " cycle " + std::to_string(cycle);
        test::GameLaunch launch;
        launch.dataDir = dataDir;
        launch.seed = random();
        launch.stderrFile = root + "/stderr" + std::to_string(worker) + ".txt";
        fs::remove(launch.stderrFile);
        test::GameProcess game(launch);

        // One launch in six dies while it is still starting up, under its launch overlay.
        if (std::uniform_int_distribution<int>(0, 5)(random) == 0) {
            game.Send("wait 14");
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 800)(random)));
            game.Kill();
            ++figures.kills;
            ++figures.killsDuringStartUp;
        } else {
            const std::optional<Json> settings = game.Ask("settings");
            if (!settings) {
                figures.Fault(figures.lostValues, where + ": the game did not answer after a relaunch: " +
                                                      test::ReadFileText(launch.stderrFile));
                return;
            }
            const Json values = (*settings)["values"];
            int launchedWith = values.contains("MUSIC") ? values["MUSIC"].get<int>() : 0;
            if (launchedWith != answered) {
                figures.Fault(figures.lostValues, where + ": launched with MUSIC " +
                                                      std::to_string(launchedWith) + ", the file held " +
                                                      std::to_string(answered));
            }
            if (test::ReadFileText(launch.stderrFile).find("were damaged") != std::string::npos) {
                figures.Fault(figures.damagedFiles, where + ": the launch set the settings aside");
            }
            const std::optional<int> reached = ReachMusicButton(game);
            if (!reached) {
                figures.Fault(figures.lostValues, where + ": the music switch could not be reached");
                return;
            }
            launchedWith = (launchedWith + *reached) % 2;

            const int burst = std::uniform_int_distribution<int>(1, 40)(random);
            for (int i = 0; i < burst; ++i) {
                game.Send("tap MusicButton");
            }
            // About 3 ms a tap (a frame and two flushes); the range overshoots so some kills find
            // the game idle after its last answer, which pins the value exactly.
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, burst * 4000)(random)));
            game.Kill();
            ++figures.kills;
            int taps = 0;
            for (const Json& answer : game.DrainAnswers()) {
                if (answer.value("acted", false) &&
                    answer.value("hit", std::string()).ends_with("MusicButton")) {
                    ++taps;
                }
            }
            figures.toggles += taps;
            answered = (launchedWith + taps) % 2;
            everWritten = true;
            if (taps < burst && fs::exists(AtomicTempPath(settingsFile))) {
                ++figures.killsMidWrite;
            }
            const std::optional<int> stored = StoredMusic(settingsFile);
            if (stored && *stored < 0) {
                figures.Fault(figures.damagedFiles, where + ": " + test::ReadFileText(settingsFile));
                return;
            }
            if (!stored) {
                if (everWritten) {
                    figures.Fault(figures.lostValues, where + ": the settings file is gone");
                }
                answered = 0;
                continue;
            }
            // Answered taps are on disk; one more may have reached the disk before its answer did.
            if (taps == burst && *stored != answered) {
                figures.Fault(figures.lostValues,
                              where + ": every tap was answered, yet MUSIC is " + std::to_string(*stored));
            }
            answered = *stored;
            continue;
        }
        const std::optional<int> stored = StoredMusic(settingsFile);
        if (stored && *stored < 0) {
            figures.Fault(figures.damagedFiles, where + ": " + test::ReadFileText(settingsFile));
            return;
        }
        if (stored.value_or(0) != answered) {
            figures.Fault(figures.lostValues, where + ": a kill during start-up changed MUSIC");
        }
    }
    std::error_code noFolder; // a worker whose game never wrote has no folder
    for (const fs::directory_entry& entry : fs::directory_iterator(dataDir, noFolder)) {
        if (entry.path().filename().string().find("damaged") != std::string::npos) {
            figures.Fault(figures.damagedFiles,
                          "worker " + std::to_string(worker) + ": " + entry.path().string());
        }
    }
}

TEST(CrashSoakTest, TwoHundredKillsLeaveEverySettingsFileCompleteWithTheOldOrTheNewValue) {
    test::TempDir root;
    SoakFigures figures;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < kWorkers; ++worker) {
        workers.emplace_back(RunWorker, worker, root.Path(), std::ref(figures));
    }
    for (std::thread& worker : workers) {
        worker.join();
    }

    for (const std::string& fault : figures.faults) {
        ADD_FAILURE() << fault;
    }
    std::cout << "crash soak: " << figures.kills << " kills (" << figures.killsDuringStartUp
              << " during start-up, " << figures.killsMidWrite << " mid-write), " << figures.toggles
              << " answered toggles, " << figures.damagedFiles << " damaged files, " << figures.lostValues
              << " lost values\n";
    RecordProperty("kills", figures.kills.load());
    RecordProperty("killsMidWrite", figures.killsMidWrite.load());
    RecordProperty("damagedFiles", figures.damagedFiles.load());
    EXPECT_EQ(figures.kills, kWorkers * kKillsPerWorker);
    EXPECT_EQ(figures.damagedFiles, 0);
    EXPECT_EQ(figures.lostValues, 0);
    // The schedule must really have caught writes in flight, or it proved nothing.
    EXPECT_GT(figures.killsMidWrite, 0);
}

} // namespace
} // namespace pellmoor
