// Text layout, rasterising and the LRU of string textures (TextCache.h). Dependencies: SDL2,
// SDL2_ttf.
// Sections: faces at a size; runs by font (code points, joiners, emoji presentation); measuring;
// rasterising a line (runs drawn and scaled into one surface); wrapping and fitting (prefixes,
// control characters, the layout); the cache (hashing, eviction, Get) and making a block.
#include "platform/sdl/text/TextCache.h"

#include "platform/sdl/render/MediaLibraries.h"
#include "platform/sdl/text/FontLibrary.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace pellmoor::sdl {

namespace {

struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int maxWidth = 0;
    int height = 0;
    int lineSkip = 0;
};

size_t NextCodePoint(std::string_view text, size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}

// The faces one size of text is drawn with: the game's face, and the emoji face at the strike for
// that size when one is installed, whose glyphs are scaled to the line's height.
struct Faces {
    TTF_Font* main = nullptr;
    TTF_Font* emoji = nullptr;
    int lineHeight = 0;   // the main face's height, what an emoji run is scaled to
    int strikeHeight = 0; // the emoji strike's height
};

Faces FacesAt(FontLibrary& fonts, bool bold, int pixelSize) {
    Faces faces;
    faces.main = fonts.Face(bold, pixelSize);
    if (faces.main == nullptr) {
        return faces;
    }
    faces.lineHeight = Text().FontHeight(faces.main);
    faces.emoji = fonts.Emoji(faces.lineHeight, &faces.strikeHeight);
    if (faces.strikeHeight <= 0) {
        faces.emoji = nullptr;
    }
    return faces;
}

char32_t DecodeAt(std::string_view text, size_t at, size_t end) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return lead;
    }
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t cp = lead & (0x3F >> extra);
    for (size_t i = at + 1; i < end; ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    return end - at == static_cast<size_t>(extra) + 1 ? cp : U'\uFFFD';
}

// Marks that shape the glyph before them (joiners, presentation selectors, skin tones, keycaps,
// flag tags): they go with that glyph's face, so a sequence is never split between faces.
bool JoinsPrevious(char32_t cp) {
    return cp == 0x200D || cp == 0xFE0E || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

// Whether the code point is drawn as an emoji unless a text selector follows (Unicode's
// Emoji_Presentation): DejaVu has some of these as black-and-white symbols, but a player who typed
// one from an emoji keyboard expects the colour picture. The pictographic blocks of plane 1 are
// taken whole; of the symbols below them, only those listed.
bool PrefersEmoji(char32_t cp) {
    if (cp >= 0x1F000 && cp <= 0x1FAFF) {
        return true;
    }
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
        {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
        {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
        {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
        {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
        {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}};
    return std::any_of(std::begin(kRanges), std::end(kRanges),
                       [cp](const auto& range) { return cp >= range.first && cp <= range.second; });
}

struct Run {
    size_t begin = 0;
    size_t end = 0;
    bool emoji = false;
};

// The line in runs of one face each: the game's face for every glyph it has, the emoji face for
// those only it has and for those shown as emoji (by default or by the selector after them), the
// game's face again for what neither has, which draws its box.
std::vector<Run> Runs(const Faces& faces, std::string_view line) {
    std::vector<Run> runs;
    const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
    if (faces.emoji == nullptr || ascii) {
        runs.push_back({0, line.size(), false});
        return runs;
    }
    size_t at = 0;
    while (at < line.size()) {
        const size_t next = NextCodePoint(line, at);
        const char32_t cp = DecodeAt(line, at, next);
        bool emoji = false;
        if (JoinsPrevious(cp) && !runs.empty()) {
            emoji = runs.back().emoji;
        } else {
            const std::string_view selector = line.substr(next, 3);
            const bool asEmoji =
                selector == "\xEF\xB8\x8F" || (selector != "\xEF\xB8\x8E" && PrefersEmoji(cp));
            emoji = Text().GlyphIsProvided32(faces.emoji, cp) != 0 &&
                    (asEmoji || Text().GlyphIsProvided32(faces.main, cp) == 0);
        }
        if (!runs.empty() && runs.back().emoji == emoji) {
            runs.back().end = next;
        } else {
            runs.push_back({at, next, emoji});
        }
        at = next;
    }
    return runs;
}

int RunWidth(const Faces& faces, std::string_view line, const Run& run) {
    if (run.end <= run.begin) {
        return 0;
    }
    const std::string text(line.substr(run.begin, run.end - run.begin));
    int w = 0;
    int h = 0;
    Text().SizeUTF8(run.emoji ? faces.emoji : faces.main, text.c_str(), &w, &h);
    if (!run.emoji) {
        return w;
    }
    return static_cast<int>((static_cast<long long>(w) * faces.lineHeight + faces.strikeHeight / 2) /
                            faces.strikeHeight);
}

// What a line takes across, run by run, exactly as RenderLine lays it out.
int Width(const Faces& faces, std::string_view text) {
    int width = 0;
    for (const Run& run : Runs(faces, text)) {
        width += RunWidth(faces, text, run);
    }
    return width;
}

// Lays `src` (ARGB, straight alpha) over `dst` inside `to`, each target pixel the average of the
// source pixels under it, weighted by their alpha so that transparent edges add no dark fringe.
void ScaleOver(SDL_Surface* src, SDL_Surface* dst, const SDL_Rect& to) {
    if (SDL_LockSurface(src) != 0) {
        return;
    }
    if (SDL_LockSurface(dst) != 0) {
        SDL_UnlockSurface(src);
        return;
    }
    const auto* in = static_cast<const std::uint8_t*>(src->pixels);
    auto* out = static_cast<std::uint8_t*>(dst->pixels);
    for (int y = std::max(to.y, 0); y < std::min(to.y + to.h, dst->h); ++y) {
        const int sy0 = (y - to.y) * src->h / to.h;
        const int sy1 = std::max(sy0 + 1, (y - to.y + 1) * src->h / to.h);
        for (int x = std::max(to.x, 0); x < std::min(to.x + to.w, dst->w); ++x) {
            const int sx0 = (x - to.x) * src->w / to.w;
            const int sx1 = std::max(sx0 + 1, (x - to.x + 1) * src->w / to.w);
            std::uint64_t a = 0;
            std::uint64_t r = 0;
            std::uint64_t g = 0;
            std::uint64_t b = 0;
            for (int sy = sy0; sy < sy1; ++sy) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(in + sy * src->pitch);
                for (int sx = sx0; sx < sx1; ++sx) {
                    const std::uint32_t p = row[sx];
                    const std::uint32_t pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                }
            }
            if (a == 0) {
                continue;
            }
            const auto count = static_cast<std::uint64_t>((sy1 - sy0) * (sx1 - sx0));
            auto* px = reinterpret_cast<std::uint32_t*>(out + y * dst->pitch) + x;
            // Straight-alpha "over": this pixel's average on top of what the line already holds.
            const std::uint32_t under = *px;
            const double sa = static_cast<double>(a) / static_cast<double>(count) / 255.0;
            const double da = static_cast<double>(under >> 24) / 255.0 * (1.0 - sa);
            const double oa = sa + da;
            const auto mix = [&](std::uint64_t sum, int shift) {
                const double top = static_cast<double>(sum) / static_cast<double>(a);
                const double bottom = static_cast<double>((under >> shift) & 0xFF);
                return static_cast<std::uint32_t>(std::lround((top * sa + bottom * da) / oa)) << shift;
            };
            *px = static_cast<std::uint32_t>(std::lround(oa * 255.0)) << 24 | mix(r, 16) | mix(g, 8) |
                  mix(b, 0);
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
}

// One line as an ARGB surface of Width() by the main face's height; null when nothing is drawn.
SDL_Surface* RenderLine(const Faces& faces, const std::string& line, SDL_Color ink) {
    const std::vector<Run> runs = Runs(faces, line);
    if (runs.size() == 1 && !runs[0].emoji) {
        return Text().RenderUTF8_Blended(faces.main, line.c_str(), ink);
    }
    const int width = Width(faces, line);
    SDL_Surface* surface =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, faces.lineHeight, 32, SDL_PIXELFORMAT_ARGB8888)
                  : nullptr;
    int x = 0;
    for (size_t i = 0; surface != nullptr && i < runs.size(); ++i) {
        const Run& run = runs[i];
        const int runWidth = RunWidth(faces, line, run);
        const std::string text = line.substr(run.begin, run.end - run.begin);
        SDL_Surface* part =
            Text().RenderUTF8_Blended(run.emoji ? faces.emoji : faces.main, text.c_str(), ink);
        if (part != nullptr && run.emoji) {
            // Kept in proportion: the strike's height becomes the line's.
            const int partWidth = static_cast<int>(
                (static_cast<long long>(part->w) * faces.lineHeight + faces.strikeHeight / 2) /
                faces.strikeHeight);
            const int partHeight = static_cast<int>(
                (static_cast<long long>(part->h) * faces.lineHeight + faces.strikeHeight / 2) /
                faces.strikeHeight);
            ScaleOver(part, surface, {x, 0, partWidth, partHeight});
        } else if (part != nullptr) {
            // Copy, not blend, as lines are (Make): the runs before this one end where it starts.
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            SDL_Rect to{x, 0, std::min(part->w, width - x), part->h};
            SDL_Rect from{0, 0, to.w, part->h};
            SDL_BlitSurface(part, &from, surface, &to);
        }
        if (part != nullptr) {
            SDL_FreeSurface(part);
        }
        x += runWidth;
    }
    return surface;
}

// The longest prefix of `word` that fits, in whole code points, and never less than one of them so
// that a box narrower than a letter still makes progress.
size_t FittingPrefix(const Faces& faces, const std::string& word, int width) {
    size_t best = NextCodePoint(word, 0);
    size_t end = best;
    while (end < word.size()) {
        const size_t next = NextCodePoint(word, end);
        if (Width(faces, word.substr(0, next)) > width) {
            break;
        }
        best = end = next;
    }
    return best;
}

void BreakParagraph(const Faces& faces, std::string_view paragraph, int width,
                    std::vector<std::string>& lines) {
    std::string current;
    size_t at = 0;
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
        if (Width(faces, candidate) <= width) {
            current = std::move(candidate);
            continue;
        }
        if (!current.empty()) {
            lines.push_back(std::move(current));
            current.clear();
        }
        while (Width(faces, word) > width) {
            const size_t cut = FittingPrefix(faces, word, width);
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
            out += kMark;
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            out += kMark;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

Layout LayOut(const Faces& faces, const std::string& text, bool wrap, int width) {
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
            BreakParagraph(faces, paragraph, width, layout.lines);
        } else {
            layout.lines.emplace_back(paragraph);
        }
        if (end == std::string::npos) {
            break;
        }
        at = end + 1;
    }
    for (const std::string& line : layout.lines) {
        layout.widths.push_back(Width(faces, line));
        layout.maxWidth = std::max(layout.maxWidth, layout.widths.back());
    }
    layout.lineSkip = Text().FontLineSkip(faces.main);
    layout.height = static_cast<int>(layout.lines.size() - 1) * layout.lineSkip + faces.lineHeight;
    return layout;
}

bool Fits(const Layout& layout, const TextRequest& request) {
    return layout.height <= request.boxHeight && layout.maxWidth <= request.boxWidth;
}

void HashInto(size_t& seed, size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// Which rows of the texture hold ink: a line's texture is as tall as the font's line, and most
// glyphs stand well inside it. Scanned in from the top and the bottom, as far as the first ink.
void InkRows(const SDL_Surface& surface, TextBlock& block) {
    block.inkTop = 0;
    block.inkRows = surface.h;
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&surface)) {
        return;
    }
    const auto clear = [&](int y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface.pitch);
        Uint32 alpha = 0;
        for (int x = 0; x < surface.w; ++x) {
            alpha |= row[x];
        }
        return (alpha & 0xFF000000u) == 0;
    };
    int top = 0;
    while (top < surface.h && clear(top)) {
        ++top;
    }
    int bottom = surface.h;
    while (bottom > top && clear(bottom - 1)) {
        --bottom;
    }
    block.inkTop = top;
    block.inkRows = bottom - top;
}

} // namespace

bool TextFitsBox(FontLibrary& fonts, const std::string& text, bool bold, int pixelSize, int boxWidth,
                 int boxHeight) {
    const Faces faces = FacesAt(fonts, bold, pixelSize);
    if (faces.main == nullptr) {
        return true; // nothing can be measured, so nothing is known not to fit
    }
    const Layout layout = LayOut(faces, text, true, boxWidth);
    return layout.height <= boxHeight && layout.maxWidth <= boxWidth;
}

size_t TextRequestHash::operator()(const TextRequest& r) const {
    size_t seed = std::hash<std::string>{}(r.text);
    HashInto(seed, static_cast<size_t>(r.pixelSize) | static_cast<size_t>(r.minPixelSize) << 16);
    HashInto(seed, static_cast<size_t>(r.boxWidth) | static_cast<size_t>(r.boxHeight) << 20);
    HashInto(seed, static_cast<size_t>(r.color.r) | static_cast<size_t>(r.color.g) << 8 |
                       static_cast<size_t>(r.color.b) << 16 | static_cast<size_t>(r.bold) << 24 |
                       static_cast<size_t>(r.wrap) << 25 | static_cast<size_t>(r.align) << 26);
    return seed;
}

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t maxEntries, std::size_t maxBytes)
    : m_Renderer(renderer), m_Fonts(fonts), m_MaxEntries(std::max<std::size_t>(maxEntries, 1)),
      m_MaxBytes(maxBytes) {}

TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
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

bool TextCache::Warm(const TextRequest& request) {
    if (m_Entries.count(request) != 0 || m_Stats.bytes > m_MaxBytes / 2 ||
        m_Entries.size() >= m_MaxEntries / 2) {
        return false;
    }
    Get(request);
    return true;
}

TextBlock TextCache::Make(const TextRequest& request) {
    TextBlock block;
    int size = std::max(request.pixelSize, 1);
    Faces faces = FacesAt(m_Fonts, request.bold, size);
    if (faces.main == nullptr) {
        return block;
    }
    const std::string text = ControlsAsMarks(request.text);
    Layout layout = LayOut(faces, text, request.wrap, request.boxWidth);
    if (request.minPixelSize > 0 && request.minPixelSize < size && !Fits(layout, request)) {
        // Largest size that fits; the floor when none does.
        int low = request.minPixelSize;
        int high = size - 1;
        int best = low;
        while (low <= high) {
            const int mid = (low + high) / 2;
            const Layout trial =
                LayOut(FacesAt(m_Fonts, request.bold, mid), text, request.wrap, request.boxWidth);
            if (Fits(trial, request)) {
                best = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        size = best;
        faces = FacesAt(m_Fonts, request.bold, size);
        layout = LayOut(faces, text, request.wrap, request.boxWidth);
    }
    block.pixelSize = size;
    block.lineHeight = layout.lineSkip;
    block.lineCount = static_cast<int>(layout.lines.size());
    block.lastLineWidth = layout.widths.back();
    block.width = layout.maxWidth;
    block.height = layout.height;
    if (layout.maxWidth <= 0) {
        return block;
    }

    const SDL_Color ink{request.color.r, request.color.g, request.color.b, 255};
    SDL_Surface* surface = nullptr;
    if (layout.lines.size() == 1) {
        surface = RenderLine(faces, layout.lines[0], ink);
    } else {
        surface =
            SDL_CreateRGBSurfaceWithFormat(0, layout.maxWidth, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
        for (size_t i = 0; surface != nullptr && i < layout.lines.size(); ++i) {
            if (layout.lines[i].empty()) {
                continue;
            }
            SDL_Surface* line = RenderLine(faces, layout.lines[i], ink);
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
    block.width = surface->w;
    block.height = surface->h;
    InkRows(*surface, block);
    block.texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
    SDL_FreeSurface(surface);
    if (block.texture != nullptr) {
        SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
        ++m_Stats.created;
    }
    return block;
}

} // namespace pellmoor::sdl
