// Test labels: threads
// The engagement features end to end through the real program under the automation driver: the
// rate button and the store's dialog, the share sheet and its exact text, and the cross-promotion
// picture from remote parameters served over loopback. Downloads take real time, so the picture is
// waited for by asking again every few frames, with a cap that only stops a hung run.
#include "tests/platform/pictures/PictureSamples.h"
#include "tests/platform/remote_config/support/LoopbackServer.h"
#include "tests/reliability/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace pellmoor {
namespace {

using Json = nlohmann::json;
using test::LoopbackServer;

// Everything but the promotion off, so no ad comes between the test and its taps.
std::string RemoteDocument(const std::string& image, const std::string& link) {
    return Json{{"CrossPromotionEnabled", "true"}, {"CrossPromotionImage", image},
                {"CrossPromotionURL", link},       {"ShowRateUsEvery", "0"},
                {"AdsEnabled", "false"},           {"AdsEnabledES_PT", "false"},
                {"ShowAdsEveryQuestion", "0"},     {"EnableLoadingAd", "false"},
                {"AdsAtStartUp", "false"},         {"openAdsEnabled", "false"}}
        .dump();
}

class EngagementRun {
public:
    explicit EngagementRun(const std::string& remoteConfig) : m_Game(Launch(m_Dir, remoteConfig)) {}

    Json Ask(const std::string& command) {
        const std::optional<Json> answer = m_Game.Ask(command);
        EXPECT_TRUE(answer) << command << ": no answer";
        return answer.value_or(Json{{"ok", false}});
    }
    // Asks and expects success.
    Json Do(const std::string& command) {
        Json answer = Ask(command);
        EXPECT_EQ(answer["ok"], true) << command << ": " << answer.dump();
        return answer;
    }
    // Past the launch overlay and the language panel, into the menu.
    void IntoMenu() {
        Do("wait 15");
        Do("tap Language_English");
        Do("wait 2");
    }
    // The width `get` reports for the target, 0 when it is not on screen.
    double Width(const std::string& target) {
        const Json answer = Ask("get " + target);
        const Json rect = answer["object"].value("rect", Json::array());
        return rect.size() == 4 ? rect[2].get<double>() : 0.0;
    }
    // Headless frames run far faster than a download, so each try also lets a little real time pass.
    bool PictureOpen() {
        for (int attempt = 0; attempt < 3000; ++attempt) {
            if (Width("CrossPromotion") >= 720.0) {
                Do("wait 0.6"); // its opening, close control and all
                return true;
            }
            Do("frames 5");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Service calls of one service made since the last drain.
    Json Calls(const std::string& service) {
        Json picked = Json::array();
        const Json answer = Do("services");
        for (const Json& call : answer["calls"]) {
            if (call["service"] == service) {
                picked.push_back(call);
            }
        }
        return picked;
    }
    // Log lines since the last `log`, gathered until one holds `text` (or the cap), then counted.
    int LinesUntil(const std::string& text) {
        for (int attempt = 0; attempt < 3000; ++attempt) {
            int found = 0;
            const Json answer = Do("log");
            for (const Json& line : answer["lines"]) {
                found += line["text"].get<std::string>().find(text) != std::string::npos ? 1 : 0;
            }
            if (found > 0) {
                return found;
            }
            Do("frames 5");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return 0;
    }
    void BackToMenuAndStartAgain() {
        Do("tap PauseButton");
        Do("tap MainMenuButton");
        Do("wait 2");
        Do("tap LanguageClose"); // the panel opens on every visit to the menu
        Do("wait 1");
        Do("tap StartGame");
    }

private:
    static test::GameLaunch Launch(const test::TempDir& dir, const std::string& remoteConfig) {
        test::GameLaunch launch;
        launch.dataDir = dir.Path() + "/data";
        launch.remoteConfig = remoteConfig;
        return launch;
    }

    test::TempDir m_Dir;
    test::GameProcess m_Game;
};

TEST(EngagementDriverTest, ThePictureOpensOnceALaunchAndATapOpensItsLink) {
    LoopbackServer server;
    // A relative picture address resolves against where the parameters came from.
    server.Serve("/config/remote.json",
                 {200, RemoteDocument("images/promo.png", "https://store.example/apps/other"), {}});
    server.Serve("/config/images/promo.png", {200, test::PngBytes(64, 64, Color{229, 72, 77, 255}), {}});
    EngagementRun run(server.Url("/config/remote.json"));
    run.IntoMenu();
    run.Calls("web");
    run.Do("tap StartGame");
    ASSERT_TRUE(run.PictureOpen());
    const Json art = run.Do("get CrossPromotion/Picture/Art");
    EXPECT_EQ(art["object"]["sprite"].get<std::string>().rfind("runtime:", 0), 0u) << art.dump();
    const Json downloads = run.Calls("web");
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0]["args"]["url"], "images/promo.png");

    EXPECT_EQ(run.Do("tap CrossPromotion")["hit"], "CrossPromotionInit/CrossPromotion/Picture");
    const Json opened = run.Calls("url");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["args"]["url"], "https://store.example/apps/other");
    run.Do("tap CrossPromotionClose");
    run.Do("wait 1");
    EXPECT_EQ(run.Width("CrossPromotion"), 0.0);

    run.BackToMenuAndStartAgain();
    run.Do("wait 3");
    EXPECT_TRUE(run.Calls("web").empty()) << "nothing offered again in this launch";
    EXPECT_EQ(run.Width("CrossPromotion"), 0.0);
    EXPECT_EQ(server.Hits("/config/images/promo.png"), 1);
}

TEST(EngagementDriverTest, AMissingPictureIsLoggedOnEveryGameStart) {
    LoopbackServer server;
    server.Serve("/remote.json",
                 {200, RemoteDocument("/missing.png", "https://store.example/apps/other"), {}});
    EngagementRun run(server.Url("/remote.json"));
    run.IntoMenu();
    run.Do("tap StartGame");
    EXPECT_EQ(run.LinesUntil("HTTP/1.1 404 Not Found"), 1);
    run.Do("wait 1");
    run.BackToMenuAndStartAgain();
    EXPECT_EQ(run.LinesUntil("HTTP/1.1 404 Not Found"), 1);
    EXPECT_EQ(server.Hits("/missing.png"), 2);
    EXPECT_EQ(run.Width("CrossPromotion"), 0.0);
}

TEST(EngagementDriverTest, AnUnsafePromotionLinkIsRefused) {
    for (const std::string link : {"file:///etc/passwd", "javascript:alert(1)"}) {
        LoopbackServer server;
        server.Serve("/remote.json", {200, RemoteDocument("/promo.png", link), {}});
        server.Serve("/promo.png", {200, test::PngBytes(16, 16, Color{62, 99, 221, 255}), {}});
        EngagementRun run(server.Url("/remote.json"));
        run.IntoMenu();
        run.Do("tap StartGame");
        ASSERT_TRUE(run.PictureOpen()) << link;
        run.Do("log");
        run.Do("tap CrossPromotion");
        const Json lines = run.Do("log")["lines"];
        int refused = 0;
        for (const Json& line : lines) {
            const std::string text = line["text"];
            refused += line["level"] == "warning" && text.rfind("Refused to open", 0) == 0 ? 1 : 0;
            EXPECT_NE(text.rfind("Opening ", 0), 0u) << link << ": " << text;
        }
        EXPECT_EQ(refused, 1) << link << ": " << lines.dump();
    }
}

TEST(EngagementDriverTest, TheRateAndShareButtonsReachTheStoreDialogAndTheShareSheet) {
    EngagementRun run("none");
    run.IntoMenu();
    run.Do("tap RateButton");
    EXPECT_EQ(run.Do("get RateLoadingUI")["object"]["activeInHierarchy"], true);
    EXPECT_EQ(run.Do("settings")["values"]["rated"], "rated") << "stored before any dialog";
    run.Do("wait 1.6");
    ASSERT_EQ(run.Do("get ReviewDialog")["object"]["activeInHierarchy"], true);
    run.Do("tap NotNow");
    run.Do("wait 1");
    EXPECT_EQ(run.Ask("get ReviewDialog")["ok"], false);
    EXPECT_EQ(run.Do("get RateLoadingUI")["object"]["activeInHierarchy"], false);

    run.Calls("share");
    run.Do("tap ShareButton");
    const Json shared = run.Calls("share");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0]["args"]["title"], "Pellmoor");
    EXPECT_EQ(shared[0]["args"]["text"], " Pellmoor - https://store.example.com/developer/pellmoor");
    run.Do("wait 0.5");
    run.Do("tap ShareSheet/Sheet/Copy");
    const Json copied = run.Calls("clipboard");
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0]["args"]["text"], shared[0]["args"]["text"]);
    run.Do("tap ShareSheet/Sheet/Close");
    EXPECT_EQ(run.Ask("get ShareSheet")["ok"], false);
}

} // namespace
} // namespace pellmoor
