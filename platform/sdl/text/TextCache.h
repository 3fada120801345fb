// Text as textures: lays a string out (explicit line breaks, word wrap inside a width, long words
// broken between code points, lines aligned left, centred or right), shrinks the size down to a
// floor until it fits its box, rasterises it with SDL2_ttf and keeps the texture for the next frame.
// Entries are keyed by everything that changes the pixels (text, size, floor, face, colour, box,
// wrap, alignment) but not by alpha, which is applied when drawing, so a fade creates nothing. The
// cache is bounded by entry count and bytes and drops the least recently used first.
// A glyph DejaVu lacks falls back to the colour emoji face when one is installed: each line is drawn
// in runs of one face, an emoji run scaled from its bitmap strike to the line's height, and every
// measure (wrapping, shrinking, the caret's place) adds up the same runs. Limits: no right-to-left
// shaping; DejaVu covers the game's six languages.
// Dependencies: SDL2, SDL2_ttf through FontLibrary. Textures belong to the renderer given.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/ui/Widgets.h"

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace pellmoor::sdl {

class FontLibrary;

struct TextRequest {
    std::string text;
    int pixelSize = 32;   // wanted em size in target pixels
    int minPixelSize = 0; // shrink down to this to fit the box; 0 never shrinks
    bool bold = false;
    Color color;       // alpha ignored: drawing applies it
    int boxWidth = 0;  // target pixels; the wrap width when wrapping
    int boxHeight = 0; // target pixels; only shrinking reads it
    bool wrap = false;
    TextAlign align = TextAlign::Center;

    friend bool operator==(const TextRequest& a, const TextRequest& b) {
        return a.text == b.text && a.pixelSize == b.pixelSize && a.minPixelSize == b.minPixelSize &&
               a.bold == b.bold && a.color.r == b.color.r && a.color.g == b.color.g &&
               a.color.b == b.color.b && a.boxWidth == b.boxWidth && a.boxHeight == b.boxHeight &&
               a.wrap == b.wrap && a.align == b.align;
    }
};

struct TextRequestHash {
    size_t operator()(const TextRequest& request) const;
};

// A laid-out, rasterised string. The texture may be null for text with nothing to draw.
struct TextBlock {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int pixelSize = 0;  // after shrinking
    int lineHeight = 0; // the font's line skip at that size
    int lineCount = 0;
    int lastLineWidth = 0; // where a caret after the text goes
    // The rows of the texture that hold any ink (none known when `inkRows` is 0); the rest are
    // clear, so a copy at the texture's own size leaves the pixels beneath them as they are.
    int inkTop = 0;
    int inkRows = 0;
};

struct TextCacheStats {
    std::size_t created = 0; // textures rasterised since the cache was made
    std::size_t evicted = 0;
    std::size_t entries = 0;
    std::size_t bytes = 0;
};

// Whether the text, wrapped inside the box, fits it at this size; what the cache's shrinking tests.
bool TextFitsBox(FontLibrary& fonts, const std::string& text, bool bold, int pixelSize, int boxWidth,
                 int boxHeight);

class TextCache {
public:
    static constexpr std::size_t kDefaultMaxEntries = 512;
    static constexpr std::size_t kDefaultMaxBytes = 48u << 20;

    TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t maxEntries = kDefaultMaxEntries,
              std::size_t maxBytes = kDefaultMaxBytes);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The block for this request, from the cache or made now. Valid until the next Get.
    const TextBlock& Get(const TextRequest& request);
    // Makes the block ahead of its first Get, while the cache is at most half full, so that what
    // is on screen is never pushed out for it. Whether a texture was made.
    bool Warm(const TextRequest& request);
    // A new byte bound, kept from the next texture made on.
    void SetMaxBytes(std::size_t maxBytes) { m_MaxBytes = maxBytes; }
    void Clear();
    const TextCacheStats& Stats() const { return m_Stats; }

private:
    struct Entry {
        TextBlock block;
        std::size_t bytes = 0;
        std::list<TextRequest>::iterator order;
    };

    TextBlock Make(const TextRequest& request);
    void EvictTo(std::size_t maxEntries, std::size_t maxBytes);

    SDL_Renderer* m_Renderer;
    FontLibrary& m_Fonts;
    std::size_t m_MaxEntries;
    std::size_t m_MaxBytes;
    std::list<TextRequest> m_Order; // most recent first
    std::unordered_map<TextRequest, Entry, TextRequestHash> m_Entries;
    TextCacheStats m_Stats;
};

} // namespace pellmoor::sdl
