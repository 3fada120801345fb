// Test labels: threads
// Hostile cross-promotion pictures through the real program: the remote parameters (from a file)
// switch the promotion on and point its picture at a loopback server that misbehaves. Starting a
// game offers the picture; each hostile answer must end with the download's error text in the log,
// no picture opened and the game playing on; a picture that never finishes must not hold up play or
// the exit. A good picture opens, so the rig is known to reach the download at all.
#include "platform/remote_config/RemoteDocument.h"
#include "tests/platform/remote_config/support/LoopbackServer.h"
#include "tests/reliability/support/GameProcess.h"
#include "tests/reliability/support/HostileServer.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pellmoor {
namespace {

using Json = nlohmann::json;
using test::HostileReply;
using test::HostileServer;
using test::LoopbackServer;

constexpr std::size_t k100MB = 100u * 1024u * 1024u;

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::string BigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// A PNG signature and a well-formed header claiming width x height, then nothing a decoder could use.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
    const std::string header =
        "IHDR" + BigEndian(width) + BigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + header + BigEndian(Crc32(header));
}

// One launch with the promotion pointed at `pictureUrl`, driven to the first game start.
class PromotionRun {
public:
    explicit PromotionRun(const std::string& pictureUrl) {
        const std::string remote = m_Dir.Path() + "/remote-config.json";
        std::ofstream(remote) << Json{{"CrossPromotionEnabled", "true"},
                                      {"CrossPromotionImage", pictureUrl},
                                      {"CrossPromotionURL", "https://store.example/apps/other"}}
                                     .dump();
        test::GameLaunch launch;
        launch.dataDir = m_Dir.Path() + "/data";
        launch.remoteConfig = FileUrlFromPath(remote);
        m_Game = std::make_unique<test::GameProcess>(launch);
        Ask("wait 14"); // the launch overlay
        Ask("tap Language_English");
        Ask("wait 1.5");
        started = Ask("tap StartGame").value("acted", false);
    }

    Json Ask(const std::string& command) { return m_Game->Ask(command).value_or(Json()); }

    // A few frames, and a moment for the network and its workers: headless frames run far faster
    // than any download, so waits for one are bounded in time too, not in frames alone.
    void Moment() {
        Ask("frames 5");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // However loaded the machine, a transfer on loopback ends well within this.
    static constexpr std::chrono::seconds kPatience{30};

    // Moments until `done` holds, asked before each; false if the patience ran out first.
    bool MomentsUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            Moment();
        }
        return true;
    }

    // Frames until the log holds `text` (kept across calls); false if it never came.
    bool FramesUntilLogged(const std::string& text) {
        return MomentsUntil([&] {
            const Json log = Ask("log");
            for (const Json& line : log["lines"]) {
                m_Log.push_back(line.value("text", ""));
            }
            return std::any_of(m_Log.begin(), m_Log.end(),
                               [&](const std::string& seen) { return seen.find(text) != std::string::npos; });
        });
    }

    bool PictureOpened() {
        const Json art = Ask("get CrossPromotion/Picture/Art")["object"];
        return art.value("sprite", "").starts_with("runtime:") ||
               Ask("get CrossPromotion")["object"].value("clip", "") == "ScaleUp";
    }

    const std::vector<std::string>& LogSoFar() const { return m_Log; }
    test::GameProcess& Game() { return *m_Game; }
    bool started = false;

private:
    test::TempDir m_Dir;
    std::unique_ptr<test::GameProcess> m_Game;
    std::vector<std::string> m_Log;
};

TEST(HostilePictureTest, EachHostilePictureEndsWithItsErrorLoggedAndNothingShown) {
    LoopbackServer server;
    std::string good;
    {
        std::ifstream in(std::string(PELLMOOR_SOURCE_DIR) + "/content/images/cross-promotion.png",
                         std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    server.Serve("/good.png", {200, good, {}});
    server.Serve("/loop.png", {302, "", {{"Location", "/loop.png"}}});
    server.Serve("/huge-claim.png", {200, PngClaiming(50000, 50000), {}});
    // 16 KB of shapes as large as the limit, which held the exit for about a minute to draw.
    std::string shapes = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4096" height="4096">)";
    while (shapes.size() < 16 * 1024) {
        shapes += R"(<circle cx="2048" cy="2048" r="4000" fill="#e5484d" opacity=".5"/>)";
    }
    server.Serve("/shapes.svg", {200, shapes + "</svg>", {}});

    HostileReply declared;
    declared.head =
        "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + std::to_string(k100MB) +
        "\r\n\r\n";
    declared.firstChunk = PngClaiming(64, 64);
    declared.chunk = std::string(64 * 1024, '\0');
    declared.totalBytes = k100MB - declared.firstChunk.size();
    HostileServer declaredFlood(declared);
    HostileReply streamed = declared;
    streamed.head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n";
    HostileServer streamedFlood(streamed);
    // A reason phrase that would retitle and clear the terminal of whoever reads the log.
    HostileReply escaping;
    escaping.head = "HTTP/1.1 500 \x1b]0;owned\x07\x1b[2J\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    HostileServer escapingServer(escaping);

    struct Case {
        const char* name;
        std::string url;
        const char* logged; // empty: the picture opens
        const HostileServer* flood;
    };
    const Case cases[] = {
        {"a good picture opens", server.Url("/good.png"), "", nullptr},
        {"redirects in a loop", server.Url("/loop.png"), "Maximum (3) redirects followed", nullptr},
        {"a picture declaring 50000 x 50000", server.Url("/huge-claim.png"),
         "The picture is 50000 x 50000 pixels; at most 4096 x 4096 are accepted", nullptr},
        {"100 MB with its length declared", declaredFlood.Url("/big.png"),
         "The picture is larger than 8388608 bytes", &declaredFlood},
        {"100 MB streamed without a length", streamedFlood.Url("/big.png"),
         "The picture is larger than 8388608 bytes", &streamedFlood},
        {"an SVG of many large shapes", server.Url("/shapes.svg"),
         "The picture is an SVG; from the network only PNG, JPEG and WebP pictures are taken", nullptr},
        {"a reason phrase holding terminal commands", escapingServer.Url("/x.png"),
         R"(HTTP/1.1 500 \u001b]0;owned\u0007\u001b[2J)", nullptr},
        {"a refused address with credentials and a query", "gopher://user:secret@example.com/x.png?token=abc",
         R"(Refused the picture address "gopher://example.com/x.png": only http and https pictures are downloaded)",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromotionRun run(c.url);
        ASSERT_TRUE(run.started);
        if (c.logged[0] == '\0') {
            EXPECT_TRUE(run.MomentsUntil([&] { return run.PictureOpened(); }));
            continue;
        }
        ASSERT_TRUE(run.FramesUntilLogged(c.logged));
        for (const std::string& line : run.LogSoFar()) {
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
            EXPECT_EQ(line.find("secret"), std::string::npos) << line;
            EXPECT_EQ(line.find("token"), std::string::npos) << line;
        }
        EXPECT_FALSE(run.PictureOpened());
        EXPECT_EQ(run.Ask("scene")["index"], 1);
        EXPECT_EQ(run.Ask("frames 30")["ok"], true);
        if (c.flood != nullptr) {
            // The client hung up long before the end: the 100 MB never had to arrive.
            EXPECT_LT(c.flood->BytesSent(), k100MB / 2);
        }
        EXPECT_EQ(run.Ask("quit")["ok"], true);
        EXPECT_EQ(run.Game().Finish(), 0);
    }
}

TEST(HostilePictureTest, APictureThatTricklesInHoldsUpNeitherPlayNorTheExit) {
    HostileReply trickle;
    trickle.head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n";
    trickle.firstChunk = std::string("\x89PNG", 4);
    trickle.chunk = std::string(1, '\0');
    trickle.pause = std::chrono::milliseconds(100);
    HostileServer server(trickle);
    PromotionRun run(server.Url("/slow.png"));
    ASSERT_TRUE(run.started);
    run.MomentsUntil([&] { return server.Connections() != 0; });
    ASSERT_EQ(server.Connections(), 1);
    // A second of play while the picture crawls in: the gameplay scene runs and nothing opens.
    EXPECT_EQ(run.Ask("wait 1")["ok"], true);
    EXPECT_EQ(run.Ask("scene")["index"], 1);
    EXPECT_FALSE(run.PictureOpened());
    // The exit cuts the download short instead of waiting out its fifteen-second time-out. The
    // bound is a hang guard, far from both figures, not a measurement.
    const auto quitAt = std::chrono::steady_clock::now();
    EXPECT_EQ(run.Ask("quit")["ok"], true);
    EXPECT_EQ(run.Game().Finish(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - quitAt, std::chrono::seconds(10));
}

} // namespace
} // namespace pellmoor
