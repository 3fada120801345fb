// Test labels: display threads
// The shipped backdrop is a narrow strip of its gradient that drawing stretches across the canvas:
// in the window it has to give exactly the pixels of the same gradient drawn as a full-width
// picture, at the window's usual size and at sizes that scale it by uneven factors. Skipped
// without a DISPLAY.
#include "engine/ui/Widgets.h"
#include "platform/sdl/window/GameWindow.h"
#include "tests/platform/sdl/SdlTestSupport.h"

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <tuple>

namespace pellmoor::test {
namespace {

// The same gradient as one picture of the whole 720 x 1280 canvas. Its fill runs past the right
// edge as the strip's does: at a size where the picture's last column is cut, the column is whole.
constexpr const char* kFullWidthBackdrop =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280" viewBox="0 0 720 1280">
  <defs>
    <linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="1280">
      <stop offset="0" stop-color="#222C5C"/>
      <stop offset="0.55" stop-color="#141A33"/>
      <stop offset="1" stop-color="#0E1226"/>
    </linearGradient>
  </defs>
  <rect width="1440" height="1280" fill="url(#sky)"/>
</svg>
)svg";

sdl::PixelImage Drawn(const std::string& contentDir, const std::string& dataDir, int width, int height,
                      Color tint) {
    std::unique_ptr<Engine> engine = MakeEngine(dataDir);
    engine->RegisterScene(0, "Backdrop", [tint](Engine& e) {
        SceneObject* canvas = e.CreateObject("Canvas");
        canvas->AddComponent<Image>()->color = Color::Hex(0x000000);
        auto* image = e.CreateObject("Backdrop", canvas)->AddComponent<Image>();
        image->sprite = "backdrop";
        image->color = tint;
    });
    sdl::WindowOptions options;
    options.contentDir = contentDir;
    options.width = width;
    options.height = height;
    sdl::GameWindow window(*engine, options);
    const auto error = window.Open();
    EXPECT_FALSE(error.has_value()) << *error;
    EXPECT_TRUE(engine->StartWithScene(0));
    std::optional<sdl::PixelImage> shot = window.RunFrameAndCapture();
    EXPECT_TRUE(shot.has_value());
    return shot.value_or(sdl::PixelImage{});
}

TEST(BackdropStripTest, TheStripDrawsTheFullWidthGradientPixelForPixel) {
    if (!SoftwareWindowReady()) {
        GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    }
    TempDir dir;
    const std::string fullWidth = dir.Path() + "/full-width";
    std::filesystem::create_directories(fullWidth + "/images");
    std::ofstream(fullWidth + "/images/backdrop.svg") << kFullWidthBackdrop;

    // Drawn as it is, its rows are filled; tinted and faded, it is blended as a picture.
    for (const auto& [width, height, tint] : {std::tuple{450, 800, Color{255, 255, 255, 255}},
                                              {391, 845, Color{255, 255, 255, 255}},
                                              {333, 1001, Color{255, 255, 255, 255}},
                                              {450, 800, Color{200, 230, 255, 140}},
                                              {391, 845, Color{255, 180, 255, 255}}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", alpha " +
                     std::to_string(tint.a));
        const sdl::PixelImage strip = Drawn(kContentDir, dir.Path(), width, height, tint);
        const sdl::PixelImage whole = Drawn(fullWidth, dir.Path(), width, height, tint);
        ASSERT_EQ(strip.width, whole.width);
        ASSERT_EQ(strip.height, whole.height);
        ASSERT_GT(strip.width, 0);
        EXPECT_NE(strip.At(strip.width / 2, strip.height / 2), Color::Hex(0x000000)) << "the backdrop shows";
        EXPECT_TRUE(strip.rgba == whole.rgba);
    }
}

} // namespace
} // namespace pellmoor::test
