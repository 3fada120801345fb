// Test labels: threads
// The picture download against loopback servers and local files, decoded by the window layer's
// SDL_image decoder, as the app wires it.
#include "engine/core/ServiceCalls.h"
#include "platform/pictures/CurlPictureDownloader.h"
#include "platform/sdl/render/SdlPictureDecoder.h"
#include "tests/platform/pictures/PictureSamples.h"
#include "tests/platform/remote_config/support/LoopbackServer.h"
#include "tests/support/TestEngine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace pellmoor {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;

constexpr Color kRed{229, 72, 77, 255};

class PictureDownloadTest : public ::testing::Test {
protected:
    // Short time-outs for servers that never answer; generous ones where the server answers (it may
    // compress a large body before sending it).
    CurlPictureDownloaderOptions Options(std::string base = {}, std::chrono::milliseconds timeout = 30s) {
        CurlPictureDownloaderOptions options;
        options.baseUrl = std::move(base);
        options.connectTimeout = timeout;
        options.totalTimeout = timeout;
        options.decoder = &decoder;
        options.calls = &calls;
        return options;
    }

    // Waits for the operation, not for a time: the guard only stops a hung test.
    static PictureResponse Await(const AsyncOperation<PictureResponse>& operation) {
        const auto give_up = std::chrono::steady_clock::now() + 60s;
        while (!operation.IsDone() && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(operation.IsDone()) << "the download never ended";
        return operation.IsDone() ? operation.Result() : PictureResponse{};
    }

    PictureResponse Get(const std::string& url, const std::string& base = {},
                        std::chrono::milliseconds timeout = 30s) {
        CurlPictureDownloader downloader(Options(base, timeout));
        return Await(downloader.GetTexture(url));
    }

    sdl::SdlPictureDecoder decoder;
    ServiceCallLog calls;
};

TEST_F(PictureDownloadTest, APngBecomesATextureOfItsOwnSizeAndTheRequestIsRecorded) {
    LoopbackServer server;
    server.Serve("/promo.png", {200, test::PngBytes(24, 16, kRed), {{"Content-Type", "image/png"}}});
    const PictureResponse response = Get(server.Url("/promo.png"));
    ASSERT_EQ(response.result, WebRequestResult::Success) << response.error;
    EXPECT_EQ(response.responseCode, 200);
    ASSERT_TRUE(response.texture);
    EXPECT_EQ(response.texture->width, 24);
    EXPECT_EQ(response.texture->height, 16);
    ASSERT_EQ(response.texture->rgba.size(), 24u * 16u * 4u);
    EXPECT_EQ(response.texture->rgba[0], kRed.r);
    EXPECT_EQ(response.texture->rgba[1], kRed.g);
    EXPECT_EQ(response.texture->rgba[2], kRed.b);
    const auto recorded = calls.Take();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].service, "web");
    EXPECT_EQ(recorded[0].call, "GetTexture");
    EXPECT_EQ(recorded[0].args["url"], server.Url("/promo.png"));
}

TEST_F(PictureDownloadTest, FailuresEndWithTheirKindAndATextToLog) {
    LoopbackServer server;
    server.Serve("/page.html", {200, "<!doctype html><p>hello</p>", {}});
    server.Serve("/wide.png", {200, test::PngHeaderOnly(5000, 10), {}});
    server.Serve("/huge.png", {200, test::PngHeaderOnly(64, 64) + std::string(9 * 1024 * 1024, 'x'), {}});
    server.Serve("/broken.png", {200, test::PngHeaderOnly(64, 64) + "not deflate data", {}});
    server.Serve("/gone.png", {500, "", {}});
    server.Serve("/loop", {302, "", {{"Location", "/loop"}}});
    test::SilentServer silent;
    struct Case {
        std::string url;
        WebRequestResult result;
        std::string errorContains;
        std::chrono::milliseconds timeout = 30s;
    };
    const Case cases[] = {
        {server.Url("/missing.png"), WebRequestResult::ProtocolError, "404 Not Found"},
        {server.Url("/gone.png"), WebRequestResult::ProtocolError, "500"},
        {server.Url("/page.html"), WebRequestResult::DataProcessingError, "not a picture"},
        {server.Url("/wide.png"), WebRequestResult::DataProcessingError,
         "5000 x 10 pixels; at most 4096 x 4096"},
        {server.Url("/huge.png"), WebRequestResult::DataProcessingError, "larger than 8388608 bytes"},
        {server.Url("/broken.png"), WebRequestResult::DataProcessingError, "cannot be decoded"},
        {server.Url("/loop"), WebRequestResult::ConnectionError, "redirect"},
        {silent.Url() + "/promo.png", WebRequestResult::ConnectionError, "timed out", 500ms},
        {"http://127.0.0.1:1/promo.png", WebRequestResult::ConnectionError, "127.0.0.1"},
        {"javascript:alert(1)", WebRequestResult::ConnectionError, "only http and https"},
    };
    for (const Case& c : cases) {
        const PictureResponse response = Get(c.url, {}, c.timeout);
        EXPECT_EQ(response.result, c.result) << c.url << ": " << response.error;
        EXPECT_NE(response.error.find(c.errorContains), std::string::npos) << c.url << ": " << response.error;
        EXPECT_FALSE(response.texture) << c.url;
    }
    EXPECT_EQ(Get(server.Url("/missing.png")).error, "HTTP/1.1 404 Not Found");
}

TEST_F(PictureDownloadTest, FilesAreReadOnlyBesideAFileConfiguration) {
    test::TempDir dir;
    const std::filesystem::path content = std::filesystem::path(dir.Path()) / "content";
    std::filesystem::create_directories(content / "images");
    std::ofstream(content / "images" / "promo.png", std::ios::binary) << test::PngBytes(8, 8, kRed);
    std::ofstream(std::filesystem::path(dir.Path()) / "outside.png", std::ios::binary)
        << test::PngBytes(8, 8, kRed);
    // A link inside the folder that points out of it counts as outside.
    std::filesystem::create_symlink(std::filesystem::path(dir.Path()) / "outside.png",
                                    content / "images" / "link.png");
    const std::string base = "file://" + (content / "remote-config.json").string();

    const PictureResponse inside = Get("images/promo.png", base);
    ASSERT_EQ(inside.result, WebRequestResult::Success) << inside.error;
    EXPECT_EQ(inside.texture->width, 8);
    EXPECT_NE(Get("../outside.png", base).result, WebRequestResult::Success);
    EXPECT_NE(Get("images/link.png", base).result, WebRequestResult::Success);
    EXPECT_EQ(Get("images/nothing.png", base).result, WebRequestResult::ConnectionError);

    // Refused before any connection is made, so no server is needed behind the address.
    const PictureResponse fromHttp =
        Get("file://" + (content / "images" / "promo.png").string(), "http://127.0.0.1:9/remote.json");
    EXPECT_EQ(fromHttp.result, WebRequestResult::ConnectionError);
    EXPECT_NE(fromHttp.error.find("only when the remote parameters came from a file"), std::string::npos)
        << fromHttp.error;
}

TEST_F(PictureDownloadTest, JpegsDecodeAtTheirSizeAndSvgsOnlyFromAFileBesideTheConfiguration) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 62, 99, 221, 255));
    std::string jpeg(64 * 1024, '\0');
    SDL_RWops* out = SDL_RWFromMem(jpeg.data(), static_cast<int>(jpeg.size()));
    ASSERT_EQ(IMG_SaveJPG_RW(surface, out, 0, 90), 0) << IMG_GetError();
    jpeg.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);

    LoopbackServer server;
    server.Serve("/promo.jpg", {200, jpeg, {}});
    server.Serve(
        "/promo.svg",
        {200,
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="9000" height="3000"><rect width="9000" height="3000" fill="#e5484d"/></svg>)",
         {}});
    const PictureResponse photo = Get(server.Url("/promo.jpg"));
    ASSERT_EQ(photo.result, WebRequestResult::Success) << photo.error;
    EXPECT_EQ(photo.texture->width, 20);
    EXPECT_EQ(photo.texture->height, 10);
    // Its drawing time cannot be bounded, so the network's SVG is refused from its bytes.
    const PictureResponse remote = Get(server.Url("/promo.svg"));
    EXPECT_EQ(remote.result, WebRequestResult::DataProcessingError);
    EXPECT_EQ(remote.error,
              "The picture is an SVG; from the network only PNG, JPEG and WebP pictures are taken");
    EXPECT_FALSE(remote.texture);

    test::TempDir dir;
    std::ofstream(dir.Path() + "/promo.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="9000" height="3000"><rect width="9000" height="3000" fill="#e5484d"/></svg>)";
    const PictureResponse drawing = Get("promo.svg", "file://" + dir.Path() + "/remote-config.json");
    ASSERT_EQ(drawing.result, WebRequestResult::Success) << drawing.error;
    // Scaled down to the limit, its shape kept.
    EXPECT_GE(drawing.texture->width, 4095);
    EXPECT_LE(drawing.texture->width, 4096);
    EXPECT_EQ(drawing.texture->height, 1365);
    const size_t middle =
        (static_cast<size_t>(drawing.texture->height / 2) * static_cast<size_t>(drawing.texture->width) +
         2048) *
        4;
    EXPECT_EQ(drawing.texture->rgba[middle], 0xE5);
}

TEST_F(PictureDownloadTest, ClosingTheDownloaderCutsARunningTransferShort) {
    test::SilentServer silent;
    auto options = Options();
    options.connectTimeout = 60s;
    options.totalTimeout = 60s;
    AsyncOperation<PictureResponse> operation;
    {
        CurlPictureDownloader downloader(options);
        operation = downloader.GetTexture(silent.Url() + "/promo.png");
        std::this_thread::sleep_for(50ms);
    }
    // Done as the downloader goes, and by being cut short rather than by its minute-long time-out.
    ASSERT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.Result().result, WebRequestResult::ConnectionError);
    EXPECT_NE(operation.Result().error.find("cut short"), std::string::npos) << operation.Result().error;
}

} // namespace
} // namespace pellmoor
