// The scene flow end to end, through the automation driver of the real program: the language panel,
// the menu, into play, the pause panel, back to the menu, the developer page and the quit question.
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pellmoor {
namespace {

using Json = nlohmann::json;

std::vector<Json> Drive(const std::vector<std::string>& commands, const std::string& language,
                        int& exitCode) {
    const test::ProgramRun run =
        test::RunProgram(commands, "--seed 5 --device-language " + language + " --remote-config none");
    exitCode = run.exitCode;
    return run.Answers();
}

bool Active(const Json& answer) {
    return answer["object"].value("activeInHierarchy", false);
}

TEST(SceneFlowDriverTest, MenuToPlayToPauseAndBackToTheMenu) {
    const std::vector<std::string> commands{
        "wait 14.1",                         // 0: the launch overlay (14 s) and the wipe have gone
        "scene",                             // 1
        "get LanguageUI",                    // 2
        "back",                              // 3: ignored: the starter sequence has not ended yet
        "get QuitGameUI",                    // 4
        "tap Language_Spanish",              // 5
        "get LanguageUI",                    // 6
        "wait 1.5",                          // 7: the wipe and the entrance
        "get StartGame/Label",               // 8
        "services",                          // 9: drained
        "tap MoreGames",                     // 10
        "services",                          // 11
        "tap StartGame",                     // 12
        "frames 30",                         // 13: covered, and the gameplay scene is in
        "scene",                             // 14
        "frames 30",                         // 15
        "tap PauseButton",                   // 16
        "get PauseUI",                       // 17
        "back",                              // 18: the panel stays
        "get PauseUI",                       // 19
        "tap ResumeButton",                  // 20
        "get PauseUI",                       // 21
        "back",                              // 22: the back key pauses too
        "tap MainMenuButton",                // 23
        "frames 60",                         // 24: covered, the menu is in and its wipe has gone
        "scene",                             // 25
        "get LanguageUI",                    // 26: the panel opens on every visit
        "tap LanguageClose",                 // 27
        "wait 1",                            // 28
        "back",                              // 29: the back key now asks
        "get QuitGameUI",                    // 30
        "get QuitGameUI/Card/QuitYes/Label", // 31
        "tap QuitYes",                       // 32: the app quits; the driver ends here
        "frames 1",                          // 33: never read
    };
    int exitCode = -1;
    const std::vector<Json> answers = Drive(commands, "es-ES", exitCode);
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(answers.size(), commands.size() - 1);
    for (size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i]["ok"], true) << commands[i] << ": " << answers[i].dump();
    }

    EXPECT_EQ(answers[1]["name"], "MainMenu");
    EXPECT_TRUE(Active(answers[2]));
    EXPECT_FALSE(Active(answers[4]));
    EXPECT_EQ(answers[5]["hit"], "Canvas/LanguageUI/Card/Language_Spanish");
    EXPECT_FALSE(Active(answers[6]));
    EXPECT_EQ(answers[8]["object"]["text"], "Jugar");

    const Json& calls = answers[11]["calls"];
    ASSERT_EQ(calls.size(), 1u) << calls.dump();
    EXPECT_EQ(calls[0]["service"], "url");
    EXPECT_EQ(calls[0]["call"], "OpenURL");
    EXPECT_NE(calls[0]["args"]["url"].get<std::string>().find("://"), std::string::npos);

    EXPECT_EQ(answers[12]["hit"], "Canvas/MainMenuAnim/StartGame");
    EXPECT_EQ(answers[14]["index"], 1);
    EXPECT_EQ(answers[16]["hit"], "Canvas/PauseButton");
    EXPECT_TRUE(Active(answers[17]));
    EXPECT_TRUE(Active(answers[19]));
    EXPECT_FALSE(Active(answers[21]));
    EXPECT_EQ(answers[23]["hit"], "Canvas/PauseUI/Card/MainMenuButton");
    EXPECT_EQ(answers[25]["index"], 0);
    EXPECT_TRUE(Active(answers[26]));
    EXPECT_TRUE(Active(answers[30]));
    EXPECT_EQ(answers[31]["object"]["text"], "Salir");
    EXPECT_EQ(answers[32]["hit"], "Canvas/QuitGameUI/Card/QuitYes");
}

} // namespace
} // namespace pellmoor
