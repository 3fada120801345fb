// Decoded pictures reach ARGB8888 with exactly the pixels SDL's own converter gives, whatever their
// bytes, rows or padding; other formats still go through SDL.
#include "platform/sdl/render/ImageCache.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace pellmoor::sdl {
namespace {

constexpr int kW = 37;
constexpr int kH = 29;
constexpr int kPitch = (kW + 3) * 4;

// Every value in every channel, a row width that is not a multiple of anything convenient, and a
// row stride wider than the row. The bytes stay the caller's.
SDL_Surface* AllByteValues(std::vector<Uint8>& bytes, Uint32 format) {
    bytes.assign(static_cast<size_t>(kPitch) * kH, 0xEE);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW * 4; ++x) {
            bytes[static_cast<size_t>(y * kPitch + x)] = static_cast<Uint8>((y * kW * 4 + x) * 7 + y);
        }
    }
    return SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), kW, kH, 32, kPitch, format);
}

TEST(ArgbConversionTest, MatchesSdlsConverterForRgbaAndLeavesArgbAlone) {
    for (const Uint32 format :
         {Uint32{SDL_PIXELFORMAT_RGBA32}, Uint32{SDL_PIXELFORMAT_BGRA32}, Uint32{SDL_PIXELFORMAT_ARGB8888}}) {
        std::vector<Uint8> source;
        SDL_Surface* original = AllByteValues(source, format);
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(original, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* argb = ToArgb8888(original);
        ASSERT_NE(argb, nullptr);
        EXPECT_EQ(argb->format->format, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_EQ(argb == original, format == SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < kH; ++y) {
            EXPECT_EQ(std::memcmp(static_cast<Uint8*>(argb->pixels) + y * argb->pitch,
                                  static_cast<Uint8*>(expected->pixels) + y * expected->pitch,
                                  static_cast<size_t>(kW) * 4),
                      0)
                << "row " << y << " of " << SDL_GetPixelFormatName(format);
        }
        SDL_FreeSurface(argb);
        SDL_FreeSurface(expected);
    }
}

} // namespace
} // namespace pellmoor::sdl
