// Emoji in text: drawn in colour from the colour emoji font where one is installed (skipped where it
// is not), measured as drawn (the block's width, wrapping, the caret's place), and, without that
// font, drawn exactly as DejaVu alone draws them, quietly. SDL's software renderer on a surface: no
// display needed.
#include "engine/io/Log.h"
#include "platform/sdl/render/MediaLibraries.h"
#include "platform/sdl/text/FontLibrary.h"
#include "platform/sdl/text/TextCache.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pellmoor::sdl {
namespace {

constexpr int kW = 900;
constexpr int kH = 400;

struct Picture {
    std::vector<std::uint32_t> pixels; // ARGB, kW x kH, the text drawn white at the top left on black
    TextBlock block;
};

struct QuietLog : Log {
    QuietLog() { SetEcho(false); }
};

struct Fonts {
    explicit Fonts(bool colorEmoji) : fonts(log, colorEmoji) {}
    QuietLog log;
    FontLibrary fonts;
};

class TextFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        with = std::make_unique<Fonts>(true);
        without = std::make_unique<Fonts>(false);
        if (!with->fonts.Available()) {
            GTEST_SKIP() << "no font installed to draw with";
        }
    }
    void TearDown() override {
        with.reset();
        without.reset();
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }

    bool HasEmojiFont() const { return with->fonts.HasEmoji(); }

    Picture Draw(FontLibrary& fonts, const std::string& text, int boxWidth = 0, bool wrap = false) {
        TextCache cache(renderer, fonts);
        TextRequest request;
        request.text = text;
        request.pixelSize = 40;
        request.color = Color{255, 255, 255, 255};
        request.boxWidth = boxWidth;
        request.wrap = wrap;
        request.align = TextAlign::Left;
        Picture picture;
        picture.block = cache.Get(request);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (picture.block.texture != nullptr) {
            const SDL_Rect to{0, 0, picture.block.width, picture.block.height};
            SDL_RenderCopy(renderer, picture.block.texture, nullptr, &to);
        }
        SDL_RenderPresent(renderer);
        const auto* rows = static_cast<const std::uint8_t*>(surface->pixels);
        for (int y = 0; y < kH; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(rows + y * surface->pitch);
            picture.pixels.insert(picture.pixels.end(), row, row + kW);
        }
        return picture;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Fonts> with;
    std::unique_ptr<Fonts> without;
};

// White ink on black only ever makes greys; anything else came from a colour glyph.
bool Coloured(std::uint32_t p) {
    const int r = static_cast<int>((p >> 16) & 0xFF);
    const int g = static_cast<int>((p >> 8) & 0xFF);
    const int b = static_cast<int>(p & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) > 48;
}

int ColouredCount(const Picture& picture) {
    int count = 0;
    for (std::uint32_t p : picture.pixels) {
        count += Coloured(p) ? 1 : 0;
    }
    return count;
}

// One past the rightmost column that is not black.
int InkRight(const Picture& picture) {
    int right = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = kW - 1; x >= right; --x) {
            if ((picture.pixels[static_cast<size_t>(y * kW + x)] & 0xFFFFFF) != 0) {
                right = x + 1;
                break;
            }
        }
    }
    return right;
}

TEST_F(TextFallbackTest, EmojiAreDrawnInColourAndSymbolsThatDefaultToTextAreNot) {
    if (!HasEmojiFont()) {
        GTEST_SKIP() << "no colour emoji font installed";
    }
    struct Case {
        const char* text;
        bool colour;
    };
    const Case cases[] = {
        {"Pizza \xF0\x9F\x8D\x95", true},                 // U+1F355, only the emoji font has it
        {"Sam \xF0\x9F\x98\x80", true},                   // U+1F600: DejaVu has it in black and white
        {"\xE2\x9D\xA4\xEF\xB8\x8F", true},               // U+2764 with the emoji selector
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", true},       // a thumb with a skin tone
        {"caf\xC3\xA9 \xE2\x9C\x94 \xE2\x98\x80", false}, // a check mark and a sun default to text
        {"\xF0\x9F\x98\x80\xEF\xB8\x8E", false},          // the text selector keeps DejaVu's face
    };
    for (const Case& c : cases) {
        const int coloured = ColouredCount(Draw(with->fonts, c.text));
        if (c.colour) {
            EXPECT_GT(coloured, 200) << c.text;
        } else {
            EXPECT_EQ(coloured, 0) << c.text;
        }
    }
}

TEST_F(TextFallbackTest, WhatIsMeasuredIsWhatIsDrawn) {
    if (!HasEmojiFont()) {
        GTEST_SKIP() << "no colour emoji font installed";
    }
    const std::string pizza = "\xF0\x9F\x8D\x95";
    const Picture plain = Draw(with->fonts, "ab");
    const Picture mixed = Draw(with->fonts, "ab" + pizza);
    // An emoji stands about as wide as the line is tall, and never makes the line taller.
    const int emojiWidth = mixed.block.width - plain.block.width;
    EXPECT_GT(emojiWidth, plain.block.height * 3 / 4);
    EXPECT_LT(emojiWidth, plain.block.height * 3 / 2);
    EXPECT_EQ(mixed.block.height, plain.block.height);
    // The caret goes after the emoji, and the ink stays inside the measured width.
    EXPECT_EQ(mixed.block.lastLineWidth, mixed.block.width);
    EXPECT_LE(InkRight(mixed), mixed.block.width);
    EXPECT_GT(InkRight(mixed), mixed.block.width - emojiWidth / 2);

    // A row of emoji wraps inside its box by their drawn width, and the box reports them all.
    std::string row;
    for (int i = 0; i < 12; ++i) {
        row += pizza + " ";
    }
    const Picture wrapped = Draw(with->fonts, row, 300, true);
    EXPECT_LE(wrapped.block.width, 300);
    EXPECT_LE(InkRight(wrapped), wrapped.block.width);
    EXPECT_GE(wrapped.block.lineCount, 3);
    EXPECT_TRUE(TextFitsBox(with->fonts, row, false, 40, 300, wrapped.block.height));
    EXPECT_FALSE(TextFitsBox(with->fonts, row, false, 40, 300, wrapped.block.height - 1));
}

TEST_F(TextFallbackTest, WithoutTheEmojiFontTextIsDrawnAsDejaVuAloneDrawsIt) {
    const std::string texts[] = {"Plain words", "caf\xC3\xA9 \xE2\x9C\x94", "Pizza \xF0\x9F\x8D\x95",
                                 "Sam \xF0\x9F\x98\x80"};
    for (const std::string& text : texts) {
        const Picture alone = Draw(without->fonts, text);
        EXPECT_EQ(ColouredCount(alone), 0) << text;
        TTF_Font* face = without->fonts.Face(false, 40);
        int w = 0;
        int h = 0;
        ASSERT_EQ(Text().SizeUTF8(face, text.c_str(), &w, &h), 0);
        EXPECT_EQ(alone.block.width, w) << text;
    }
    // Text the emoji font has nothing to do with is the same picture either way.
    EXPECT_EQ(Draw(with->fonts, "caf\xC3\xA9 \xE2\x9C\x94").pixels,
              Draw(without->fonts, "caf\xC3\xA9 \xE2\x9C\x94").pixels);
    EXPECT_TRUE(without->log.All().empty());
    EXPECT_FALSE(without->fonts.HasEmoji());
}

} // namespace
} // namespace pellmoor::sdl
