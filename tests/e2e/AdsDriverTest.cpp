// The ads of a launch end to end, through the automation driver of the real program with the
// simulated ad networks. The remote values arrive on a worker thread at a frame nobody can name in
// advance, so these tests talk to the driver one command at a time and wait for what they need.
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pellmoor {
namespace {

using Json = nlohmann::json;

// Fast loads and short ads, so a launch runs through in little game time.
constexpr const char* kTestPlatform = R"({
  "ads": {
    "primary": {
      "initialization": {"seconds": 0.5},
      "appOpen": {"loadSeconds": 0.5, "showSeconds": 10},
      "interstitial": {"loadSeconds": 0.5, "showSeconds": 2},
      "rewarded": {"loadSeconds": 0.5, "showSeconds": 2},
      "banner": {"loadSeconds": 0.5}
    },
    "fallback": {
      "initialization": {"seconds": 0.5},
      "interstitial": {"loadSeconds": 0.5, "showSeconds": 2},
      "rewarded": {"loadSeconds": 0.5, "showSeconds": 2}
    }
  }
})";

// The real program under the driver, asked one command at a time.
class LiveDriver {
public:
    LiveDriver(const std::vector<std::string>& extraArgs, const std::string& remote,
               const std::string& platform) {
        const std::string platformFile = m_Work.Path() + "/platform.json";
        std::ofstream(platformFile) << platform;
        std::vector<std::string> args{PELLMOOR_BINARY,
                                      "--headless",
                                      "--driver",
                                      "--seed",
                                      "3",
                                      "--device-language",
                                      "en-US",
                                      "--content",
                                      std::string(PELLMOOR_SOURCE_DIR) + "/content",
                                      "--data",
                                      m_Work.Path() + "/data",
                                      "--platform",
                                      platformFile,
                                      "--remote-config"};
        if (remote.empty()) {
            args.push_back("none");
        } else {
            const std::string remoteFile = m_Work.Path() + "/remote.json";
            std::ofstream(remoteFile) << remote;
            args.push_back("file://" + remoteFile);
        }
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());

        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::dup2(toChild[0], STDIN_FILENO);
            ::dup2(fromChild[1], STDOUT_FILENO);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            ::close(toChild[1]);
            ::close(fromChild[0]);
            std::vector<char*> argv;
            for (std::string& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_In = toChild[1];
        m_Out = fromChild[0];
    }

    ~LiveDriver() {
        if (m_In >= 0) {
            ::close(m_In);
        }
        if (m_Out >= 0) {
            ::close(m_Out);
        }
        if (m_Pid > 0 && !m_Reaped) {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, nullptr, 0);
        }
    }
    LiveDriver(const LiveDriver&) = delete;
    LiveDriver& operator=(const LiveDriver&) = delete;

    // `refusalExpected`: an answer of ok false is what the test wants to see (a covered tap).
    Json Ask(const std::string& command, bool refusalExpected = false) {
        const std::string line = command + "\n";
        if (::write(m_In, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            ADD_FAILURE() << "the driver went away before " << command;
            return Json{{"ok", false}};
        }
        std::string answer;
        char c = 0;
        while (::read(m_Out, &c, 1) == 1 && c != '\n') {
            answer.push_back(c);
        }
        Json parsed = Json::parse(answer, nullptr, false);
        if (parsed.is_discarded() || parsed.value("ok", false) == refusalExpected) {
            ADD_FAILURE() << command << ": " << answer;
        }
        return parsed;
    }

    double Time() { return Ask("frames 1").value("time", -1.0); }
    bool Exists(const std::string& name) {
        const Json answer = Ask("find " + name);
        return !answer["paths"].empty();
    }
    bool Active(const std::string& target) {
        const Json answer = Ask("get " + target);
        return answer["object"].value("activeInHierarchy", false);
    }
    std::string Hit(const std::string& target) { return Ask("tap " + target).value("hit", ""); }
    // A tap that something on top takes; what took it.
    std::string Covered(const std::string& target) { return Ask("tap " + target, true).value("hit", ""); }
    // Every log line so far.
    const std::vector<std::string>& Log() {
        const Json answer = Ask("log");
        for (const Json& line : answer["lines"]) {
            m_Log.push_back(line.value("text", ""));
        }
        return m_Log;
    }
    int CountLog(const std::string& text) {
        const auto& lines = Log();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    // Every service call so far, as "service.call".
    const std::vector<std::string>& Services() {
        const Json answer = Ask("services");
        for (const Json& call : answer["calls"]) {
            m_Calls.push_back(call.value("service", "") + "." + call.value("call", ""));
        }
        return m_Calls;
    }
    int CountCalls(const std::string& call) {
        const auto& calls = Services();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // One frame at a time until `done` says so or `limit` game seconds have passed; the time then.
    double Until(const std::function<bool()>& done, double limit) {
        double now = Time();
        while (!done() && now < limit) {
            now = Time();
        }
        return now;
    }
    void WaitUntilTime(double when) {
        const double now = Time();
        if (when > now) {
            Ask("wait " + std::to_string(when - now));
        }
    }
    int Quit() {
        Ask("quit");
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    test::TempDir m_Work;
    pid_t m_Pid = -1;
    bool m_Reaped = false;
    int m_In = -1;
    int m_Out = -1;
    std::vector<std::string> m_Log;
    std::vector<std::string> m_Calls;
};

std::string RemoteValues(bool openAds) {
    return std::string(R"({"AdsEnabled": "true", "AdsEnabledES_PT": "true", "ShowAdsEveryQuestion": "0",
                           "EnableLoadingAd": "false", "AdsAtStartUp": "true", "openAdsEnabled": ")") +
           (openAds ? "true" : "false") + "\"}";
}

TEST(AdsDriverTest, WithoutRemoteValuesTheLaunchShowsNoAdsAtAll) {
    LiveDriver driver({}, "", kTestPlatform);
    driver.Time();
    EXPECT_TRUE(driver.Active("LoadingUI")) << "the launch overlay covers the start";
    EXPECT_EQ(driver.Covered("Language_English"), "StartupAdSequencer/LoadingUI");
    driver.WaitUntilTime(13.9);
    EXPECT_TRUE(driver.Active("LoadingUI"));
    driver.WaitUntilTime(14.05);
    EXPECT_FALSE(driver.Active("LoadingUI"));
    EXPECT_EQ(driver.Hit("Language_English"), "Canvas/LanguageUI/Card/Language_English");

    driver.WaitUntilTime(30.0);
    driver.Ask("background");
    driver.Ask("foreground");
    driver.Ask("frames 5");
    for (const char* name : {"Ad_Interstitial", "Ad_AppOpen", "Ad_Rewarded", "Ad_Banner",
                             "FallbackAd_Interstitial", "FallbackAd_Rewarded", "FallbackAd_Banner"}) {
        EXPECT_FALSE(driver.Exists(name)) << name;
    }
    // The networks load as usual; nothing is ever shown or asked for.
    EXPECT_EQ(driver.CountCalls("primary_ads.LoadInterstitialAd"), 1);
    EXPECT_EQ(driver.CountCalls("fallback_ads.Load"), 1);
    for (const char* call : {"primary_ads.ShowInterstitialAd", "primary_ads.ShowAppOpenAd",
                             "primary_ads.CreateBannerView", "fallback_ads.Show"}) {
        EXPECT_EQ(driver.CountCalls(call), 0) << call;
    }
    EXPECT_EQ(driver.CountLog("App State changed to : Foreground"), 1);
    EXPECT_EQ(driver.CountLog("Showing app open ad."), 0);
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(AdsDriverTest, AnAppOpenAdOnReturnHoldsTheLaunchOverlayAndIsReloadedWhenClosed) {
    LiveDriver driver({}, RemoteValues(false), kTestPlatform);
    // The values and a loaded app-open ad, in whatever frame they come.
    const double ready = driver.Until(
        [&] {
            const auto& log = driver.Log();
            auto has = [&](const std::string& text) {
                return std::find(log.begin(), log.end(), text) != log.end();
            };
            return has("AdsEnabled: True") &&
                   std::any_of(log.begin(), log.end(), [](const std::string& line) {
                       return line.starts_with("App open ad loaded with response : ");
                   });
        },
        12.0);
    ASSERT_LT(ready, 12.0) << "the remote values or the app-open ad never came";
    // Late enough that the ad is still up at 14 s, and that the start-up interstitial (12 s after the
    // values) falls while it is up, where the network refuses a second full-screen ad.
    driver.WaitUntilTime(std::max(9.0, ready + 2.0));
    driver.Ask("background");
    driver.Ask("foreground");
    EXPECT_TRUE(driver.Exists("Ad_AppOpen"));
    EXPECT_EQ(driver.Ask("get Ad_AppOpen")["object"].value("tag", ""), "AdmobAd");
    EXPECT_EQ(driver.CountLog("Showing app open ad."), 1);

    driver.WaitUntilTime(14.5);
    EXPECT_TRUE(driver.Active("LoadingUI")) << "held while a primary full-screen ad is up";
    EXPECT_FALSE(driver.Active("Ad_AppOpen/Close")) << "not before its countdown";
    const double closable = driver.Until([&] { return driver.Active("Ad_AppOpen/Close"); }, 30.0);
    ASSERT_LT(closable, 30.0);
    EXPECT_EQ(driver.Hit("Ad_AppOpen/Close"), "Ad_AppOpen/Close");
    EXPECT_FALSE(driver.Active("LoadingUI")) << "released in the frame the ad went";
    driver.Ask("wait 1");
    EXPECT_FALSE(driver.Exists("Ad_AppOpen"));
    EXPECT_EQ(driver.CountLog("App open ad full screen content closed."), 1);
    EXPECT_EQ(driver.CountCalls("primary_ads.LoadAppOpenAd"), 2);
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(AdsDriverTest, TheFallbackServesTheStartUpAdsWhileThePrimaryHasNoInterstitial) {
    std::string platform = kTestPlatform;
    platform.replace(platform.find(R"("interstitial": {"loadSeconds": 0.5, "showSeconds": 2})"),
                     std::string(R"("interstitial": {"loadSeconds": 0.5, "showSeconds": 2})").size(),
                     R"("interstitial": {"fills": false, "loadSeconds": 0.5})");
    LiveDriver driver({}, RemoteValues(false), platform);

    // The start-up interstitial, 12 s after the values, from the fallback network. The values land
    // between the fetch's first line and the parameters' lines; polling both each frame brackets it.
    const double fetched =
        driver.Until([&] { return driver.CountLog("Fetch completed successfully") > 0; }, 20.0);
    const double values = driver.Until([&] { return driver.CountLog("AdsEnabled: True") > 0; }, 20.0);
    ASSERT_LT(values, 20.0);
    driver.WaitUntilTime(fetched + 11.9);
    EXPECT_FALSE(driver.Exists("FallbackAd_Interstitial"));
    const double shown =
        driver.Until([&] { return driver.Exists("FallbackAd_Interstitial"); }, values + 13.0);
    EXPECT_GE(shown, fetched + 12.0 - 1.5 / 60.0);
    EXPECT_LE(shown, values + 12.0 + 1.5 / 60.0);
    EXPECT_EQ(driver.CountLog("interstitial ad failed to load an ad with error : No ad to show."), 1);
    EXPECT_EQ(driver.CountCalls("primary_ads.ShowInterstitialAd"), 0);

    // Watched to the end: both placements load again.
    driver.Ask("wait 2.1");
    EXPECT_EQ(driver.Hit("FallbackAd_Interstitial/Close"), "FallbackAd_Interstitial/Close");
    driver.Ask("wait 1");
    EXPECT_EQ(driver.CountLog("OnFallbackAdsShowComplete: [Completed]"), 1);
    EXPECT_EQ(driver.CountLog("$#Ad Loaded: Android_Rewarded"), 1);

    // The starter interstitial after the language choice, skipped at once: nothing reloads.
    driver.WaitUntilTime(std::max(14.1, driver.Time()));
    EXPECT_EQ(driver.Hit("Language_English"), "Canvas/LanguageUI/Card/Language_English");
    driver.Ask("frames 2");
    EXPECT_EQ(driver.Hit("FallbackAd_Interstitial/Close"), "FallbackAd_Interstitial/Close");
    driver.Ask("wait 1");
    EXPECT_EQ(driver.CountLog("OnFallbackAdsShowComplete: [Skipped]"), 1);

    // Back in the menu, the next reading fires the start-up ad on the very next frame; the video is
    // not loaded after the skip, so the network refuses it.
    driver.Ask("wait 1");
    EXPECT_EQ(driver.Hit("StartGame"), "Canvas/MainMenuAnim/StartGame");
    driver.Ask("wait 1.5");
    EXPECT_EQ(driver.Hit("PauseButton"), "Canvas/PauseButton");
    EXPECT_EQ(driver.Hit("MainMenuButton"), "Canvas/PauseUI/Card/MainMenuButton");
    const double start = driver.Time();
    const double again = driver.Until([&] { return driver.CountLog("AdsEnabled: True") == 2; }, start + 10.0);
    ASSERT_LT(again, start + 10.0) << "no second reading";
    const std::string refused = "$#@Error showing Ad Unit: Android_Interstitial NotReady Placement "
                                "Android_Interstitial is not ready.";
    const double refusedAt = driver.Until([&] { return driver.CountLog(refused) > 0; }, again + 1.0);
    // The request in the frame after the reading, the refusal in the frame after the request.
    EXPECT_LE(refusedAt - again, 3.5 / 60.0);
    EXPECT_EQ(driver.CountLog(refused), 1);
    EXPECT_EQ(driver.Quit(), 0);
}

} // namespace
} // namespace pellmoor
