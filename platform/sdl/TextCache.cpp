// Text layout, rasterising and the LRU of string textures (TextCache.h). Dependencies: SDL2,
// SDL2_ttf.
#include "platform/sdl/TextCache.h"

#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/MediaLibraries.h"

#include <SDL.h>
#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace pellmoor::sdl {

namespace {

// Turns text requests into textures and keeps them for reuse. On a miss, Get has Make replace
// control characters, lay out the lines, shrink the font if the request allows it, then render and
// upload. m_Order lists requests with the latest used first, and each entry holds its place in
// that list, so a hit moves to the front without a search and EvictTo drops from the back. In a
// Layout, lines and widths run in step, and LayOut leaves at least one line in it, which the
// height sum and widths.back() rely on.
struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int maxWidth = 0;
    int height = 0;
    int lineSkip = 0;
};

int Width(TTF_Font* font, const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    int w = 0;
    int h = 0;
    Text().SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

// Steps over UTF-8 continuation bytes, those of the form 10xxxxxx. For a three-byte character
// starting at 0 it returns 3, so a cut made at the result does not split a character.
size_t NextCodePoint(std::string_view text, size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}

// The longest prefix of `word` that fits, in whole code points, and never less than one of them so
// that a box narrower than a letter still makes progress.
size_t FittingPrefix(TTF_Font* font, const std::string& word, int width) {
    size_t best = NextCodePoint(word, 0);
    size_t end = best;
    while (end < word.size()) {
        const size_t next = NextCodePoint(word, end);
        // The whole prefix is measured each time rather than adding up letters, since kerning
        // makes a string's width differ from the sum of its parts.
        if (Width(font, word.substr(0, next)) > width) {
            break;
        }
        best = end = next;
    }
    return best;
}

// Greedy wrapping: words join the current line while it fits. With letters one unit wide and a
// width of 10, "the quick abcdefghijklm no" gives "the quick", then "abcdefghij", then "klm no",
// as the rest of a split word stays open for the words after it. An empty paragraph still yields
// one empty line, which keeps blank lines in the text.
void BreakParagraph(TTF_Font* font, std::string_view paragraph, int width, std::vector<std::string>& lines) {
    std::string current;
    size_t at = 0;
    // at may equal the size, which gives one last empty word; after the final word it is size + 1
    // and the loop ends.
    while (at <= paragraph.size()) {
        size_t space = paragraph.find(' ', at);
        if (space == std::string_view::npos) {
            space = paragraph.size();
        }
        std::string word(paragraph.substr(at, space - at));
        at = space + 1;
        if (word.empty()) {
            continue; // runs of spaces collapse where lines wrap
        }
        std::string candidate = current.empty() ? word : current + " " + word;
        if (Width(font, candidate) <= width) {
            current = std::move(candidate);
            continue;
        }
        if (!current.empty()) {
            lines.push_back(std::move(current));
            current.clear();
        }
        while (Width(font, word) > width) {
            const size_t cut = FittingPrefix(font, word, width);
            // Reached when a single character is wider than the box. It stays whole and overhangs,
            // as cutting it off would leave an empty word behind.
            if (cut >= word.size()) {
                break;
            }
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        current = std::move(word);
    }
    lines.push_back(std::move(current));
}

// What is drawn is what is stored: the renderer takes C strings, so a NUL would end the text there,
// and fonts disagree on what the other control characters look like. Each of them (C0 but the line
// break, DEL, C1) is drawn as one replacement mark; a CR before a line break stays, as part of it.
std::string ControlsAsMarks(std::string_view text) {
    static constexpr std::string_view kMark = "\xEF\xBF\xBD"; // U+FFFD
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool lineBreak = byte == '\n' || (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
        if ((byte < 0x20 && !lineBreak) || byte == 0x7F) {
            // Tabs and a lone CR land here as well, since only a line feed, or a CR right before
            // one, counts as a line break.
            out += kMark;
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            out += kMark;
            // C1 characters take two bytes in UTF-8, C2 and then 80 to 9F; the second is skipped
            // so that the pair becomes one mark.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at line feeds first and wraps each paragraph on its own. Empty text gives one empty line,
// and a trailing line feed adds an empty line at the end. A width of zero or less turns wrapping
// off.
Layout LayOut(TTF_Font* font, const std::string& text, bool wrap, int width) {
    Layout layout;
    size_t at = 0;
    while (true) {
        const size_t end = text.find('\n', at);
        std::string_view paragraph =
            std::string_view(text).substr(at, end == std::string::npos ? end : end - at);
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.remove_suffix(1);
        }
        if (wrap && width > 0) {
            BreakParagraph(font, paragraph, width, layout.lines);
        } else {
            layout.lines.emplace_back(paragraph);
        }
        if (end == std::string::npos) {
            break;
        }
        at = end + 1;
    }
    for (const std::string& line : layout.lines) {
        layout.widths.push_back(Width(font, line));
        layout.maxWidth = std::max(layout.maxWidth, layout.widths.back());
    }
    layout.lineSkip = Text().FontLineSkip(font);
    // The last line counts with its full font height and the ones above it with the line skip: 3
    // lines with a skip of 20 and a height of 18 take 2 * 20 + 18 = 58 pixels.
    layout.height = static_cast<int>(layout.lines.size() - 1) * layout.lineSkip + Text().FontHeight(font);
    return layout;
}

// Width matters even for wrapped text, because a character wider than the box is left overhanging.
bool Fits(const Layout& layout, const TextRequest& request) {
    return layout.height <= request.boxHeight && layout.maxWidth <= request.boxWidth;
}

void HashInto(size_t& seed, size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

// Measures at the one given size, always wrapped, without trying smaller ones as Make may. It
// creates no texture and leaves the cache alone.
bool TextFitsBox(FontLibrary& fonts, const std::string& text, bool bold, int pixelSize, int boxWidth,
                 int boxHeight) {
    TTF_Font* font = fonts.Face(bold, pixelSize);
    if (font == nullptr) {
        return true; // nothing can be measured, so nothing is known not to fit
    }
    const Layout layout = LayOut(font, text, true, boxWidth);
    return layout.height <= boxHeight && layout.maxWidth <= boxWidth;
}

size_t TextRequestHash::operator()(const TextRequest& r) const {
    size_t seed = std::hash<std::string>{}(r.text);
    HashInto(seed, static_cast<size_t>(r.pixelSize) | static_cast<size_t>(r.minPixelSize) << 16);
    HashInto(seed, static_cast<size_t>(r.boxWidth) | static_cast<size_t>(r.boxHeight) << 20);
    // Alpha is left out because Make draws the ink fully opaque whatever the request says. Fields
    // that overlap after shifting only cost hash collisions.
    HashInto(seed, static_cast<size_t>(r.color.r) | static_cast<size_t>(r.color.g) << 8 |
                       static_cast<size_t>(r.color.b) << 16 | static_cast<size_t>(r.bold) << 24 |
                       static_cast<size_t>(r.wrap) << 25 | static_cast<size_t>(r.align) << 26);
    return seed;
}

// At least one entry is allowed, so m_MaxEntries - 1 in Get cannot wrap below zero.
TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t maxEntries, std::size_t maxBytes)
    : m_Renderer(renderer), m_Fonts(fonts), m_MaxEntries(std::max<std::size_t>(maxEntries, 1)),
      m_MaxBytes(maxBytes) {}

TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
    // Limits of zero empty the list completely, even of entries that count zero bytes because
    // their text was blank. These removals add to the evicted count too.
    EvictTo(0, 0);
}

void TextCache::EvictTo(std::size_t maxEntries, std::size_t maxBytes) {
    while (!m_Order.empty() && (m_Entries.size() > maxEntries || m_Stats.bytes > maxBytes)) {
        auto it = m_Entries.find(m_Order.back());
        if (it != m_Entries.end()) {
            if (it->second.block.texture != nullptr) {
                SDL_DestroyTexture(it->second.block.texture);
            }
            m_Stats.bytes -= it->second.bytes;
            m_Entries.erase(it);
            ++m_Stats.evicted;
        }
        m_Order.pop_back();
    }
    m_Stats.entries = m_Entries.size();
}

// The reference points into the cache, and a later Get may evict that entry and destroy its
// texture, so use it before asking for the next text.
const TextBlock& TextCache::Get(const TextRequest& request) {
    if (auto it = m_Entries.find(request); it != m_Entries.end()) {
        m_Order.splice(m_Order.begin(), m_Order, it->second.order);
        return it->second.block;
    }
    TextBlock block = Make(request);
    const std::size_t bytes =
        static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height) * 4;
    // Room first, so the new entry is never the one evicted.
    EvictTo(m_MaxEntries - 1, m_MaxBytes > bytes ? m_MaxBytes - bytes : 0);
    m_Order.push_front(request);
    Entry& entry = m_Entries[request];
    entry.block = block;
    entry.bytes = bytes;
    entry.order = m_Order.begin();
    m_Stats.bytes += bytes;
    m_Stats.entries = m_Entries.size();
    return entry.block;
}

TextBlock TextCache::Make(const TextRequest& request) {
    TextBlock block;
    int size = std::max(request.pixelSize, 1);
    TTF_Font* font = m_Fonts.Face(request.bold, size);
    if (font == nullptr) {
        return block;
    }
    const std::string text = ControlsAsMarks(request.text);
    Layout layout = LayOut(font, text, request.wrap, request.boxWidth);
    if (request.minPixelSize > 0 && request.minPixelSize < size && !Fits(layout, request)) {
        // Largest size that fits; the floor when none does.
        int low = request.minPixelSize;
        int high = size - 1;
        int best = low;
        // Binary search that counts on smaller sizes fitting whenever a larger one does. With size
        // 40, floor 10 and 20 the largest fit, it tries 24, 16, 20, 22 and 21 and ends with best
        // at 20. Each trial lays the text out again, since line breaks move with the font size.
        while (low <= high) {
            const int mid = (low + high) / 2;
            const Layout trial =
                LayOut(m_Fonts.Face(request.bold, mid), text, request.wrap, request.boxWidth);
            if (Fits(trial, request)) {
                best = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        size = best;
        font = m_Fonts.Face(request.bold, size);
        layout = LayOut(font, text, request.wrap, request.boxWidth);
    }
    block.pixelSize = size;
    block.lineHeight = layout.lineSkip;
    block.lineCount = static_cast<int>(layout.lines.size());
    block.lastLineWidth = layout.widths.back();
    block.width = layout.maxWidth;
    block.height = layout.height;
    // Blank text keeps its line count and height but gets no texture, so a caller can still place
    // things by its metrics.
    if (layout.maxWidth <= 0) {
        return block;
    }

    const SDL_Color ink{request.color.r, request.color.g, request.color.b, 255};
    SDL_Surface* surface = nullptr;
    // Alignment plays no part here: one line fills its own texture, and placing that in the box is
    // left to the drawing code.
    if (layout.lines.size() == 1) {
        surface = Text().RenderUTF8_Blended(font, layout.lines[0].c_str(), ink);
    } else {
        // The new surface starts out as transparent zeros, so empty lines and lines that fail to
        // render stay clear.
        surface =
            SDL_CreateRGBSurfaceWithFormat(0, layout.maxWidth, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
        for (size_t i = 0; surface != nullptr && i < layout.lines.size(); ++i) {
            if (layout.lines[i].empty()) {
                continue;
            }
            SDL_Surface* line = Text().RenderUTF8_Blended(font, layout.lines[i].c_str(), ink);
            if (line == nullptr) {
                continue;
            }
            int x = 0;
            if (request.align == TextAlign::Center) {
                x = (layout.maxWidth - line->w) / 2;
            } else if (request.align == TextAlign::Right) {
                x = layout.maxWidth - line->w;
            }
            // Copy, not blend: blending onto the transparent canvas would darken the glyph edges.
            SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
            SDL_Rect to{x, static_cast<int>(i) * layout.lineSkip, line->w, line->h};
            SDL_BlitSurface(line, nullptr, surface, &to);
            SDL_FreeSurface(line);
        }
    }
    if (surface == nullptr) {
        return block;
    }
    // The rendered surface replaces the measured size, as the two can differ by a few pixels and
    // the texture must be drawn at its real size.
    block.width = surface->w;
    block.height = surface->h;
    block.texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
    SDL_FreeSurface(surface);
    if (block.texture != nullptr) {
        SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
        ++m_Stats.created;
    }
    return block;
}

} // namespace pellmoor::sdl
