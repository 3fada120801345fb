// The data folder and the content folder going wrong under the real program: a data folder that
// cannot be written (the game plays on, warns once, keeps the player's choices for the run) and a
// content folder missing one file or holding a FIFO in its place (a clear one-line start-up error and exit
// code 2, before any window or scene).
#include "tests/reliability/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace pellmoor {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Gets past the launch overlay and the language panel, then presses the music switch.
Json PressMusic(test::GameProcess& game) {
    game.Ask("wait 14");
    game.Ask("tap Language_English");
    game.Ask("wait 1.5");
    return game.Ask("tap MusicButton").value_or(Json());
}

TEST(HostileStorageTest, AnUnwritableDataFolderWarnsOnceAndKeepsTheSettingsForTheRun) {
    test::TempDir dir;
    // A regular file where a folder of the path should be: no one, root included, can write there.
    std::ofstream(dir.Path() + "/blocker") << "not a folder";
    test::GameLaunch launch;
    launch.dataDir = dir.Path() + "/blocker/data";
    test::GameProcess game(launch);

    EXPECT_EQ(PressMusic(game)["acted"], true);
    EXPECT_EQ(game.Ask("settings").value_or(Json())["values"], (Json{{"MUSIC", 1}}));
    EXPECT_EQ(game.Ask("tap MusicButton").value_or(Json())["acted"], true);
    EXPECT_EQ(game.Ask("tap MusicButton").value_or(Json())["acted"], true);
    EXPECT_EQ(game.Ask("settings").value_or(Json())["values"], (Json{{"MUSIC", 1}}));
    EXPECT_EQ(game.Ask("frames 60").value_or(Json())["ok"], true);

    std::vector<std::string> saveWarnings;
    const Json log = game.Ask("log").value_or(Json());
    for (const Json& line : log["lines"]) {
        const std::string text = line.value("text", "");
        if (text.find("settings") != std::string::npos && line.value("level", "") == "warning") {
            saveWarnings.push_back(text);
        }
    }
    ASSERT_EQ(saveWarnings.size(), 1u);
    EXPECT_NE(saveWarnings[0].find("Could not save settings"), std::string::npos) << saveWarnings[0];
    EXPECT_EQ(game.Ask("quit").value_or(Json())["ok"], true);
    EXPECT_EQ(game.Finish(), 0);
}

TEST(HostileStorageTest, AContentFolderMissingOneFileOrHoldingAFifoStopsWithOneLineNamingIt) {
    struct Case {
        const char* missing;
        bool fifo; // in its place, which a blocking open would wait on for ever
        const char* line;
    };
    const Case cases[] = {
        {"categories/food.json", false, "categories/food.json: : cannot open file\n"},
        {"translations.json", false, "translations.json: : cannot open file\n"},
        {"categories.json", false, "categories.json: : cannot open file\n"},
        {"categories/food.json", true, "categories/food.json: : not a regular file\n"},
        {"categories.json", true, "categories.json: : not a regular file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        test::TempDir dir;
        const std::string content = dir.Path() + "/content";
        fs::copy(std::string(PELLMOOR_SOURCE_DIR) + "/content", content, fs::copy_options::recursive);
        fs::remove(content + "/" + c.missing);
        if (c.fifo) {
            ASSERT_EQ(::mkfifo((content + "/" + c.missing).c_str(), 0644), 0);
        }

        std::string checkErrors;
        EXPECT_EQ(test::RunProgram({PELLMOOR_BINARY, "--check-content", content}, &checkErrors), 2);
        EXPECT_EQ(checkErrors, c.line);

        // A launch stops the same way, before any scene exists, and writes no settings.
        std::string launchErrors;
        EXPECT_EQ(test::RunProgram({PELLMOOR_BINARY, "--headless", "--frames", "10", "--content", content,
                                    "--data", dir.Path() + "/data", "--remote-config", "none"},
                                   &launchErrors),
                  2);
        EXPECT_EQ(launchErrors, c.line);
        EXPECT_FALSE(fs::exists(dir.Path() + "/data"));
    }
}

} // namespace
} // namespace pellmoor
