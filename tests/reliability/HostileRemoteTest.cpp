// Test labels: threads
// Hostile remote parameters through the real client (libcurl against loopback servers) and the
// game's remote configuration component: oversized values, wrong JSON types, invalid UTF-8 and
// bodies that never end. Each must end as a failed fetch: the fetch lines, one warning that says
// why, every receiving field as it was and FetchDone down. Then the same never-ending body through
// the real program, whose frames and exit must not wait for it.
#include "game/config/FBRemoteConfigManager.h"
#include "tests/game/config/RemoteConfigRig.h"
#include "tests/platform/remote_config/support/LoopbackServer.h"
#include "tests/reliability/support/GameProcess.h"
#include "tests/reliability/support/HostileServer.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pellmoor {
namespace {

using test::HostileReply;
using test::HostileServer;
using test::LoopbackServer;
using test::RemoteConfigRig;
using test::RemoteFields;
using Lines = std::vector<std::string>;

std::vector<std::string> Warnings(Engine& engine) {
    std::vector<std::string> warnings;
    for (const LogLine& line : engine.GetLog().All()) {
        if (line.level == LogLevel::Warning) {
            warnings.push_back(line.text);
        }
    }
    return warnings;
}

// The shipped keys with good texts, then one value replaced.
std::string DocumentWith(const std::string& key, const std::string& rawJsonValue) {
    std::string document = "{";
    for (const auto& [name, text] : test::NewDocument()) {
        document += "\"" + name + "\":" + (name == key ? rawJsonValue : "\"" + text + "\"") + ",";
    }
    document.back() = '}';
    return document;
}

TEST(HostileRemoteTest, EachHostileAnswerEndsAsAFailedFetchThatKeepsTheEarlierValues) {
    struct Case {
        const char* name;
        // Starts whatever server the case needs and returns the address to fetch from.
        std::function<std::string(std::vector<std::shared_ptr<void>>& keep)> serve;
        const char* reason; // part of the warning
    };
    const auto loopback = [](std::string body) {
        return [body](std::vector<std::shared_ptr<void>>& keep) {
            auto server = std::make_shared<LoopbackServer>();
            server->Serve("/config", {200, body, {}});
            keep.push_back(server);
            return server->Url("/config");
        };
    };
    const auto hostile = [](HostileReply reply) {
        return [reply](std::vector<std::shared_ptr<void>>& keep) {
            auto server = std::make_shared<HostileServer>(reply);
            keep.push_back(server);
            return server->Url("/config");
        };
    };
    HostileReply trickle;
    trickle.head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n";
    trickle.firstChunk = "{\"AdsEnabled\":\"";
    trickle.chunk = "1";
    trickle.pause = std::chrono::milliseconds(20);
    HostileReply flood = trickle;
    flood.chunk = std::string(64 * 1024, '1');
    flood.pause = std::chrono::milliseconds(0);

    const Case cases[] = {
        {"a value of 1 MB",
         loopback(DocumentWith("CrossPromotionURL", "\"" + std::string(1 << 20, 'x') + "\"")),
         "larger than 262144 bytes"},
        {"wrong JSON types",
         loopback(R"({"CrossPromotionEnabled":true,"ShowRateUsEvery":12,"AdsEnabled":[1],)"
                  R"("CrossPromotionURL":null,"ShowAdsEveryQuestion":{"n":8}})"),
         "not a text"},
        {"nesting that overflowed a worker's stack, in 220 KB",
         loopback(R"({"A":)" + std::string(110000, '[') + std::string(110000, ']') +
                  R"(,"AdsEnabled":"true"})"),
         "nested deeper than 64 levels"},
        {"invalid UTF-8 in a value",
         loopback(DocumentWith("CrossPromotionURL", "\"https://store.example/\xff\xfe\"")), "UTF-8"},
        {"a body that never ends, a byte at a time", hostile(trickle), "timed out"},
        {"a body that never ends, as fast as it goes", hostile(flood), "larger than 262144 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<void>> servers;
        RemoteConfigRig rig;
        rig.UseCurl(c.serve(servers));
        test::OldFields().Write();
        FBRemoteConfigManager::FetchDone = false;
        rig.Launch();
        ASSERT_TRUE(rig.RunUntilLogged("Fetch failed for unknown reason"));
        rig.Drain();
        EXPECT_EQ(rig.Lines(), (Lines{"Fetch encountered an error", "Fetch failed for unknown reason"}));
        EXPECT_EQ(RemoteFields::Read(), test::OldFields());
        EXPECT_FALSE(FBRemoteConfigManager::FetchDone);
        const std::vector<std::string> warnings = Warnings(rig.GetEngine());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("were not received"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }
}

TEST(HostileRemoteTest, TheRealProgramPlaysOnAndQuitsWhileAServerTricklesForever) {
    HostileReply endless;
    endless.head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n";
    endless.firstChunk = "{\"AdsEnabled\":\"";
    endless.chunk = "1";
    endless.pause = std::chrono::milliseconds(50);
    HostileServer server(endless);
    test::TempDir dir;
    test::GameLaunch launch;
    launch.dataDir = dir.Path() + "/data";
    launch.remoteConfig = server.Url("/config");
    test::GameProcess game(launch);

    // Frames go on while the transfer hangs: the fetch runs on threads of its own.
    // Headless frames outrun any connection, so each try lets a little real time pass too.
    for (int i = 0; i < 1000 && server.Connections() == 0; ++i) {
        ASSERT_TRUE(game.Ask("frames 5").has_value());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(server.Connections(), 1);
    const std::optional<nlohmann::json> ran = game.Ask("frames 120");
    ASSERT_TRUE(ran.has_value());
    EXPECT_EQ((*ran)["ok"], true);
    const std::optional<nlohmann::json> log = game.Ask("log");
    ASSERT_TRUE(log.has_value());
    EXPECT_EQ(log->dump().find("Fetch"), std::string::npos) << "the fetch ended although the body never did";
    // Quitting cuts the transfer short instead of waiting out the app's ten-second time-out. The
    // bound is a hang guard, far from both figures, not a measurement.
    const auto quitAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(game.Ask("quit").has_value());
    EXPECT_EQ(game.Finish(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - quitAt, std::chrono::seconds(8));
}

} // namespace
} // namespace pellmoor
