// Test labels: display
// Translucent fills blended straight into the window's pixels give exactly the picture SDL's own
// software fill gives: over every channel value below, clipped, through rounded corners, for
// several alphas. Needs a display (run under xvfb-run); skipped without one.
#include "platform/sdl/render/Shapes.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace pellmoor::sdl {
namespace {

constexpr int kW = 320;
constexpr int kH = 240;

class ShapeBlendTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0') {
            GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        }
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("blend", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // One-pixel columns whose channels run through every value, then the shapes on top.
    std::vector<Uint32> Paint(bool direct) {
        ShapePainter painter(renderer);
        painter.SetDirectBlending(direct);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        for (int x = 0; x < kW; ++x) {
            const int v = x * 255 / (kW - 1);
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(v), static_cast<Uint8>(255 - v),
                                   static_cast<Uint8>((v * 77) & 0xFF), 255);
            SDL_RenderDrawLine(renderer, x, 0, x, kH - 1);
        }
        painter.Fill({0, 0, kW, kH / 2}, 0, Color{20, 30, 40, 128});
        painter.Fill({12, 90, 290, 120}, 24, Color{200, 100, 50, 77});
        const SDL_Rect clip{60, 40, 150, 170};
        SDL_RenderSetClipRect(renderer, &clip);
        painter.Fill({30, 20, 250, 200}, 40, Color{255, 255, 255, 230});
        painter.Fill({100, 100, 3, 0.4f}, 0, Color{0, 0, 0, 1});
        SDL_RenderSetClipRect(renderer, nullptr);
        // Off, nothing goes round SDL; on, every translucent fill does (the last is under a pixel
        // high and draws nothing).
        EXPECT_EQ(painter.DirectBlends(), direct ? 3u : 0u);
        std::vector<Uint32> pixels(static_cast<size_t>(kW) * kH);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kW * 4),
                  0);
        return pixels;
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(ShapeBlendTest, DirectBlendingPaintsWhatSdlPaints) {
    const std::vector<Uint32> bySdl = Paint(false);
    const std::vector<Uint32> direct = Paint(true);
    ASSERT_EQ(bySdl.size(), direct.size());
    int differing = 0;
    for (size_t i = 0; i < bySdl.size(); ++i) {
        differing += bySdl[i] != direct[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    // The fills did land: the top half is darker than the columns beneath it.
    EXPECT_NE(direct[10 * kW + 300], direct[(kH - 1) * kW + 300]);
}

// A translucent pill exactly twice its radius high and a translucent disc are pieced from bands and
// corners; no row or column of them may be laid on twice.
TEST_F(ShapeBlendTest, TranslucentPillsAndDiscsHaveNoSeam) {
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "blended directly" : "blended by SDL");
        ShapePainter painter(renderer);
        painter.SetDirectBlending(direct);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 20, 26, 51, 255);
        SDL_RenderClear(renderer);
        const Color white{255, 255, 255, 140};
        painter.Fill({20, 20, 200, 40}, 20, white);           // a pill, while its button pops in
        painter.Fill({20, 100, 200, 41}, 40, white, 0, 0.5f); // scaled, its corners clamped
        painter.Fill({240, 20, 60, 60}, 30, white);           // a disc
        std::vector<Uint32> pixels(static_cast<size_t>(kW) * kH);
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kW * 4),
                  0);
        const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kW + x] & 0xFFFFFF; };
        // The flat middle of each pill, row by row across its centre, is one colour.
        for (const int top : {20, 100}) {
            for (int y = top + 8; y < top + 33; ++y) {
                EXPECT_EQ(at(120, y), at(120, top + 8)) << "pill at " << top << ", row " << y;
            }
        }
        // The disc's centre row and column match the pixels beside them.
        EXPECT_EQ(at(270, 50), at(268, 48));
        EXPECT_EQ(at(270, 40), at(268, 40));
        EXPECT_EQ(at(260, 50), at(260, 48));
    }
}

} // namespace
} // namespace pellmoor::sdl
