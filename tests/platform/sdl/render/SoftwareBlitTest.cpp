// The software renderer's texture copies give the pixels SDL's blend arithmetic defines, whichever
// loop SDL picks for them: the game's screenshots, its damage repaints and the comparison with the
// browser build all rest on those pixels staying put. Every alpha and many channel values, copied
// whole and stretched, faded and tinted, onto the window's XRGB pixels and onto an ARGB layer, over
// widths that leave every remainder of four (37, 36, 79 and 18 pixels).
#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kSrcW = 37;
constexpr int kSrcH = 16;

std::uint32_t Channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFFu;
}

// A copy with no modulation: SDL's per-pixel alpha loop. A clear pixel leaves what is below, an
// opaque one is copied whole, any other weighs each channel by alpha (its own alpha by 255) and
// what is below by the rest, each rounded down on its own.
std::uint32_t PixelAlpha(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t a = src >> 24;
    if (a == 0) {
        return dst;
    }
    if (a == 255) {
        return src;
    }
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t weight = shift == 24 ? 255 : a;
        out |= ((Channel(src, shift) * weight >> 8) + (Channel(dst, shift) * (255 - a) >> 8)) << shift;
    }
    return out;
}

// A modulated or stretched copy onto XRGB: SDL's generic blend, in whole divisions by 255.
std::uint32_t GenericBlend(std::uint32_t src, std::uint32_t dst, SDL_Color mod) {
    const std::uint32_t a = Channel(src, 24) * mod.a / 255;
    const std::uint32_t tint[3] = {mod.b, mod.g, mod.r};
    std::uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        std::uint32_t s = Channel(src, c * 8) * tint[c] / 255;
        s = s * a / 255;
        out |= (s + (255 - a) * Channel(dst, c * 8) / 255) << (c * 8);
    }
    return out;
}

SDL_Surface* Source() {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kSrcW, kSrcH, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* pixels = static_cast<std::uint32_t*>(src->pixels);
    for (int i = 0; i < kSrcW * kSrcH; ++i) {
        const auto v = static_cast<std::uint32_t>(i);
        // Every alpha at least once, clear and opaque included, under shifting colours.
        pixels[i] = (v % 256) << 24 | (v * 37 % 256) << 16 | (v * 101 % 256) << 8 | (v * 59 % 256);
    }
    return src;
}

SDL_Surface* Below(int w, int h, Uint32 format) {
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    auto* pixels = static_cast<std::uint32_t*>(dst->pixels);
    for (int i = 0; i < w * h; ++i) {
        const auto v = static_cast<std::uint32_t>(i);
        pixels[i] = (v * 13 % 256) << 24 | (v * 7 % 256) << 16 | (255 - v % 256) << 8 | (v * 29 % 256);
    }
    return dst;
}

struct Case {
    const char* name;
    Uint32 dstFormat;
    SDL_Color mod;
    int dstW; // the stretched width; kSrcW copies whole
    int dstH;
};

TEST(SoftwareBlitTest, CopiesGiveSdlsBlendArithmetic) {
    const Case cases[] = {
        {"plain onto XRGB", SDL_PIXELFORMAT_RGB888, {255, 255, 255, 255}, kSrcW, kSrcH},
        {"plain onto ARGB", SDL_PIXELFORMAT_ARGB8888, {255, 255, 255, 255}, kSrcW, kSrcH},
        {"faded", SDL_PIXELFORMAT_RGB888, {255, 255, 255, 141}, kSrcW, kSrcH},
        {"tinted and faded", SDL_PIXELFORMAT_RGB888, {40, 200, 255, 77}, kSrcW, kSrcH},
        {"shrunk by one", SDL_PIXELFORMAT_RGB888, {255, 255, 255, 255}, kSrcW - 1, kSrcH - 1},
        {"grown, faded", SDL_PIXELFORMAT_RGB888, {255, 255, 255, 200}, 2 * kSrcW + 5, kSrcH + 5},
        {"shrunk, tinted", SDL_PIXELFORMAT_RGB888, {90, 255, 12, 255}, kSrcW / 2, kSrcH / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* src = Source();
        // A column of margin on each side shows a copy writing past its rect.
        SDL_Surface* dst = Below(c.dstW + 2, c.dstH, c.dstFormat);
        ASSERT_NE(src, nullptr);
        ASSERT_NE(dst, nullptr);
        const std::vector<std::uint32_t> before(static_cast<std::uint32_t*>(dst->pixels),
                                                static_cast<std::uint32_t*>(dst->pixels) + dst->w * dst->h);
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(src, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetSurfaceAlphaMod(src, c.mod.a);
        SDL_Rect to{1, 0, c.dstW, c.dstH};
        ASSERT_EQ(SDL_BlitScaled(src, nullptr, dst, &to), 0) << SDL_GetError();

        const bool stretched = c.dstW != kSrcW || c.dstH != kSrcH;
        const bool modulated = c.mod.r != 255 || c.mod.g != 255 || c.mod.b != 255 || c.mod.a != 255;
        const auto* in = static_cast<const std::uint32_t*>(src->pixels);
        const auto* out = static_cast<const std::uint32_t*>(dst->pixels);
        const int incx = (kSrcW << 16) / c.dstW;
        const int incy = (kSrcH << 16) / c.dstH;
        int wrong = 0;
        for (int y = 0; y < c.dstH; ++y) {
            const int sy = stretched ? (incy / 2 + y * incy) >> 16 : y;
            for (int x = 0; x < dst->w; ++x) {
                const std::uint32_t below = before[static_cast<std::size_t>(y * dst->w + x)];
                std::uint32_t want = below;
                std::uint32_t texel = 0;
                if (x >= 1 && x <= c.dstW) {
                    const int sx = stretched ? (incx / 2 + (x - 1) * incx) >> 16 : x - 1;
                    texel = in[sy * kSrcW + sx];
                    want =
                        stretched || modulated ? GenericBlend(texel, below, c.mod) : PixelAlpha(texel, below);
                }
                const std::uint32_t got = out[y * dst->w + x];
                // XRGB's top byte is not shown; ARGB's alpha is part of the picture.
                const std::uint32_t shown = c.dstFormat == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
                if ((got & shown) != (want & shown) && ++wrong <= 5) {
                    ADD_FAILURE() << "at " << x << "," << y << std::hex << ": got " << got << ", want "
                                  << want << " (texel " << texel << ", below " << below << ")";
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(dst);
        SDL_FreeSurface(src);
    }
}

} // namespace
