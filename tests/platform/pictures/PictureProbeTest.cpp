// What a downloaded body is taken for before any decoder sees it, and where a picture address may
// lead: the checks that keep outside input from costing memory or reaching local files.
#include "platform/pictures/CurlPictureDownloader.h"
#include "platform/pictures/PictureDecoder.h"
#include "tests/platform/pictures/PictureSamples.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int value : values) {
        out += static_cast<char>(value);
    }
    return out;
}

std::string WebP(const char* chunk, const std::string& data) {
    std::string body = "RIFF" + std::string(4, '\0') + "WEBP" + chunk + std::string(4, '\0') + data;
    return body;
}

TEST(PictureProbeTest, FormatsAndClaimedSizesComeFromHeadersAlone) {
    struct Case {
        const char* name;
        std::string body;
        std::optional<PictureFormat> format;
        double width;
        double height;
    };
    // A JPEG with an APP0 segment before its baseline frame header (height 300, width 200).
    const std::string jpeg = Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, 0xFF, 0xFF, 0xC0, 0x00,
                                    0x11, 0x08, 0x01, 0x2C, 0x00, 0xC8, 0x03});
    const Case cases[] = {
        {"png", test::PngHeaderOnly(640, 480), PictureFormat::Png, 640, 480},
        {"png claiming 5000 wide", test::PngHeaderOnly(5000, 10), PictureFormat::Png, 5000, 10},
        {"png of no size", test::PngHeaderOnly(0, 10), std::nullopt, 0, 0},
        {"png cut inside its header", test::PngHeaderOnly(64, 64).substr(0, 20), std::nullopt, 0, 0},
        {"jpeg after an app segment", jpeg, PictureFormat::Jpeg, 200, 300},
        {"jpeg with no frame header", Bytes({0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}), std::nullopt, 0, 0},
        {"jpeg whose segment runs off the end", Bytes({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xF0}), std::nullopt, 0,
         0},
        {"lossy webp", WebP("VP8 ", Bytes({0, 0, 0, 0x9D, 0x01, 0x2A, 0x40, 0x01, 0xF0, 0x00})),
         PictureFormat::WebP, 320, 240},
        {"lossless webp", WebP("VP8L", Bytes({0x2F, 0x3F, 0xC0, 0x07, 0x00})), PictureFormat::WebP, 64, 32},
        {"extended webp", WebP("VP8X", Bytes({0, 0, 0, 0, 0x87, 0x13, 0, 0x0F, 0, 0})), PictureFormat::WebP,
         5000, 16},
        {"svg with pixel size", R"(<?xml version="1.0"?><svg xmlns="x" width="120" height="80px"/>)",
         PictureFormat::Svg, 120, 80},
        {"svg in inches", R"(<svg width="1in" height="0.5in"></svg>)", PictureFormat::Svg, 96, 48},
        {"svg sized by its viewBox", R"(<svg viewBox="0 0 64.5 32"></svg>)", PictureFormat::Svg, 65, 32},
        {"svg in percent falls back to its viewBox",
         R"(<svg width="100%" height="100%" viewBox="0,0,10,20">)", PictureFormat::Svg, 10, 20},
        {"svg with no size", R"(<svg xmlns="x"><rect/></svg>)", std::nullopt, 0, 0},
        {"svg of negative size", R"(<svg width="-5" height="5"/>)", std::nullopt, 0, 0},
        {"html", "<!doctype html><html><body>Not found</body></html>", std::nullopt, 0, 0},
        {"empty", "", std::nullopt, 0, 0},
        {"plain text", "hello", std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        std::string why;
        const std::optional<PictureProbe> probe = ProbePicture(c.body, why);
        ASSERT_EQ(probe.has_value(), c.format.has_value()) << c.name << ": " << why;
        if (probe) {
            EXPECT_EQ(probe->format, *c.format) << c.name;
            EXPECT_EQ(probe->width, c.width) << c.name;
            EXPECT_EQ(probe->height, c.height) << c.name;
        } else {
            EXPECT_FALSE(why.empty()) << c.name;
        }
    }
}

TEST(PictureProbeTest, AnSvgIsScaledDownToFitTheLimitKeepingItsShape) {
    EXPECT_EQ(FitWithin(120, 80, 4096, 4096), (PixelSize{120, 80}));
    EXPECT_EQ(FitWithin(8192, 1024, 4096, 4096), (PixelSize{4096, 512}));
    EXPECT_EQ(FitWithin(1, 1e9, 4096, 4096), (PixelSize{1, 4096}));
    EXPECT_EQ(FitWithin(0.2, 0.2, 4096, 4096), (PixelSize{1, 1}));
}

TEST(PictureProbeTest, AddressesResolveAgainstTheConfigurationAndFilesStayInItsFolder) {
    struct Case {
        const char* url;
        const char* base;
        const char* resolved; // nullptr: refused
        bool file;
    };
    const Case cases[] = {
        {"https://cdn.example.com/promo.png", "", "https://cdn.example.com/promo.png", false},
        {"images/promo.png", "http://127.0.0.1:8080/config/remote.json",
         "http://127.0.0.1:8080/config/images/promo.png", false},
        {"/promo.png", "https://example.com/a/b.json", "https://example.com/promo.png", false},
        {"images/cross-promotion.png", "file:///opt/game/content/remote-config.json",
         "file:///opt/game/content/images/cross-promotion.png", true},
        {"file:///opt/game/content/images/x.png", "file:///opt/game/content/remote-config.json",
         "file:///opt/game/content/images/x.png", true},
        {"../secret.png", "file:///opt/game/content/remote-config.json", nullptr, false},
        {"file:///etc/passwd", "file:///opt/game/content/remote-config.json", nullptr, false},
        {"file:///etc/passwd", "https://example.com/remote.json", nullptr, false},
        {"file:///etc/passwd", "", nullptr, false},
        {"images/promo.png", "", nullptr, false},
        {"javascript:alert(1)", "https://example.com/remote.json", nullptr, false},
        {"ftp://example.com/promo.png", "", nullptr, false},
        {"https://exa mple.com/promo.png", "", nullptr, false},
        {"https://example.com/\nfile:///etc/passwd", "", nullptr, false},
        {"", "https://example.com/remote.json", nullptr, false},
    };
    for (const Case& c : cases) {
        const PictureAddress address = ResolvePictureAddress(c.url, c.base);
        if (c.resolved == nullptr) {
            EXPECT_FALSE(address.error.empty()) << c.url << " against " << c.base << " gave " << address.url;
            continue;
        }
        EXPECT_TRUE(address.error.empty()) << c.url << ": " << address.error;
        EXPECT_EQ(address.url, c.resolved) << c.url;
        EXPECT_EQ(address.isFile, c.file) << c.url;
    }
}

} // namespace
} // namespace pellmoor
