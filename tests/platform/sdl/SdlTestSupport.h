// Shared pieces of the window layer's tests: an engine showing the demo scene, headless pictures of
// it through the real screenshot path (software renderer, PNG on disk, read back), colour checks
// with a tolerance for blending, and taps delivered as frame input.
#pragma once

#include "platform/sdl/render/PixelImage.h"
#include "platform/sdl/render/SoftwareCanvas.h"
#include "tests/support/TestEngine.h"

#include <memory>
#include <string>

namespace pellmoor::test {

inline const std::string kContentDir = PELLMOOR_SOURCE_DIR "/content";

// The demo scene's colours.
inline constexpr Color kNavy = Color::Hex(0x141A33);
inline constexpr Color kRed = Color::Hex(0xE5484D);
inline constexpr Color kBlue = Color::Hex(0x3E63DD);

// Whether there is a display to open windows on (xvfb-run gives one). When there is, windows draw
// with SDL's software renderer and play into the dummy audio driver, as the window tests expect.
bool SoftwareWindowReady();

bool Near(Color a, Color b, int tolerance = 3);
// Straight alpha blending of `top` over `bottom`, as the renderer does it.
Color Blend(Color top, Color bottom);
std::string Describe(Color c);

class SceneShots {
public:
    // An engine with `build` as its only scene, started and run for one frame.
    explicit SceneShots(void (*build)(Engine&));
    Engine& GetEngine() { return *m_Engine; }
    // A screenshot written to a PNG and read back.
    sdl::PixelImage Shot();
    // A press and a release at the centre of the named object, in one frame.
    void Tap(const std::string& name);
    SceneObject& Find(const std::string& name);
    RectF RectOf(const std::string& name);
    sdl::SoftwareCanvas& Canvas() { return m_Canvas; }

private:
    TempDir m_Dir;
    std::unique_ptr<Engine> m_Engine;
    sdl::SoftwareCanvas m_Canvas{kContentDir};
    int m_Shots = 0;
};

// Pixels of `image` inside `area` (clipped to the image) for which `test` holds.
template <class Test>
int CountPixels(const sdl::PixelImage& image, RectF area, Test test) {
    int count = 0;
    const int x0 = std::max(0, static_cast<int>(area.x));
    const int y0 = std::max(0, static_cast<int>(area.y));
    const int x1 = std::min(image.width, static_cast<int>(area.x + area.w));
    const int y1 = std::min(image.height, static_cast<int>(area.y + area.h));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            count += test(image.At(x, y), x, y) ? 1 : 0;
        }
    }
    return count;
}

} // namespace pellmoor::test
