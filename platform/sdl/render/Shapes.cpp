// Rounded rects from fills and coverage masks (Shapes.h). Dependencies: SDL2.
#include "platform/sdl/render/Shapes.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pellmoor::sdl {

namespace {

constexpr int kSamples = 4; // per axis, for the coverage of one pixel
// Clear pixels around a whole-shape mask: turning it interpolates its edge against them, which is
// what smooths a rotated edge.
constexpr int kPad = 2;

// How much of pixel (px, py) lies inside a w x h rect whose corners are rounded by `radius`: a point
// is inside when it is within `radius` of the rect shrunk by `radius` on every side.
float Coverage(int px, int py, float w, float h, float radius) {
    auto outside = [&](float x, float y) {
        const float dx = std::max({radius - x, 0.0f, x - (w - radius)});
        const float dy = std::max({radius - y, 0.0f, y - (h - radius)});
        return dx * dx + dy * dy > radius * radius;
    };
    const float x0 = static_cast<float>(px);
    const float y0 = static_cast<float>(py);
    if (!outside(x0, y0) && !outside(x0 + 1, y0) && !outside(x0, y0 + 1) && !outside(x0 + 1, y0 + 1)) {
        return 1.0f; // the disc is convex, so a pixel with all four corners in is wholly in
    }
    int inside = 0;
    for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
            inside += outside(x0 + (static_cast<float>(sx) + 0.5f) / kSamples,
                              y0 + (static_cast<float>(sy) + 0.5f) / kSamples)
                          ? 0
                          : 1;
        }
    }
    return static_cast<float>(inside) / (kSamples * kSamples);
}

// A translucent fill of one colour over XRGB pixels, with the software renderer's arithmetic: the
// colour premultiplied by its alpha, plus each channel below scaled by the rest, both rounded down.
// Red and blue travel in two 16-bit lanes of one word and green in another, so a pixel costs two
// multiplies; x / 255 is (x + 1 + (x >> 8)) >> 8 for every product of two bytes.
class BlendTable {
public:
    explicit BlendTable(Color color)
        : m_Inverse(255u - color.a), m_R(color.r * color.a / 255u), m_G(color.g * color.a / 255u),
          m_B(color.b * color.a / 255u) {}
    Uint32 operator()(Uint32 below) const {
        const Uint32 rb = Divide255((below & 0x00FF00FFu) * m_Inverse) + (m_R << 16 | m_B);
        const Uint32 g = Divide255(((below >> 8) & 0xFFu) * m_Inverse) + m_G;
        return rb | g << 8;
    }
    void Row(Uint32* pixels, int count) const {
        int i = 0;
#if defined(__SSE2__)
        // Four pixels at a time, every channel in a 16-bit lane of its own: the same products, the
        // same division and the same sums as one pixel at a time below, so the same pixels.
        const __m128i zero = _mm_setzero_si128();
        const __m128i one = _mm_set1_epi16(1);
        const __m128i inverse = _mm_set1_epi16(static_cast<short>(m_Inverse));
        const auto r = static_cast<short>(m_R);
        const auto g = static_cast<short>(m_G);
        const auto b = static_cast<short>(m_B);
        const __m128i source = _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
        auto blend = [&](__m128i below) {
            const __m128i product = _mm_mullo_epi16(below, inverse);
            const __m128i quotient =
                _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(product, one), _mm_srli_epi16(product, 8)), 8);
            return _mm_add_epi16(quotient, source);
        };
        for (; i + 4 <= count; i += 4) {
            auto* at = reinterpret_cast<__m128i*>(pixels + i);
            const __m128i below = _mm_loadu_si128(at);
            const __m128i low = blend(_mm_unpacklo_epi8(below, zero));
            const __m128i high = blend(_mm_unpackhi_epi8(below, zero));
            _mm_storeu_si128(at, _mm_and_si128(_mm_packus_epi16(low, high), colour));
        }
#endif
        for (; i < count; ++i) {
            pixels[i] = (*this)(pixels[i]);
        }
    }

private:
    static Uint32 Divide255(Uint32 lanes) {
        return ((lanes + 0x00010001u + ((lanes >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    }
    Uint32 m_Inverse;
    Uint32 m_R;
    Uint32 m_G;
    Uint32 m_B;
};

} // namespace

void Footprint::Add(SDL_Renderer* renderer, float left, float top, float right, float bottom,
                    bool exactThere) {
    SDL_Rect area{static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1, 0, 0};
    area.w = static_cast<int>(std::ceil(right)) + 1 - area.x;
    area.h = static_cast<int>(std::ceil(bottom)) + 1 - area.y;
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) {
            return;
        }
    }
    if (area.w <= 0 || area.h <= 0) {
        return;
    }
    if (Empty()) {
        x0 = area.x;
        y0 = area.y;
        x1 = area.x + area.w;
        y1 = area.y + area.h;
    } else {
        x0 = std::min(x0, area.x);
        y0 = std::min(y0, area.y);
        x1 = std::max(x1, area.x + area.w);
        y1 = std::max(y1, area.y + area.h);
    }
    exact = exact && exactThere;
}

ShapePainter::ShapePainter(SDL_Renderer* renderer) : m_Renderer(renderer) {
    SDL_RendererInfo info{};
    m_Software = SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
                 SDL_strcmp(info.name, "software") == 0;
}

ShapePainter::~ShapePainter() {
    Clear();
}

void ShapePainter::FillOpaque(const SDL_FRect* rects, int count) {
    if (!m_Software) {
        SDL_RenderFillRectsF(m_Renderer, rects, count);
        return;
    }
    // A stock SDL fills rows with streaming stores in 16-pixel blocks and the ragged ends with
    // plain ones; mixed on one row that runs several times slower than either. Cut at 16-pixel
    // columns so each part takes only one kind. (Ours stores through the cache, and costs the
    // same either way: scripts/patches/sdl2-blit.patch.)
    constexpr float kBlock = 16.0f;
    for (int i = 0; i < count; ++i) {
        const SDL_FRect& r = rects[i];
        const float left = std::min(std::ceil(r.x / kBlock) * kBlock, r.x + r.w);
        const float right = std::max(std::floor((r.x + r.w) / kBlock) * kBlock, left);
        const SDL_FRect parts[3] = {{r.x, r.y, left - r.x, r.h},
                                    {left, r.y, right - left, r.h},
                                    {right, r.y, r.x + r.w - right, r.h}};
        for (const SDL_FRect& part : parts) {
            if (part.w > 0.0f && part.h > 0.0f) {
                SDL_RenderFillRectF(m_Renderer, &part);
            }
        }
    }
}

SDL_Surface* ShapePainter::WindowPixels() const {
    if (!m_Software || !m_DirectBlending || SDL_GetRenderTarget(m_Renderer) != nullptr) {
        return nullptr;
    }
    SDL_Window* window = SDL_RenderGetWindow(m_Renderer);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    int w = 0;
    int h = 0;
    if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface) ||
        SDL_GetRendererOutputSize(m_Renderer, &w, &h) != 0 || w != surface->w || h != surface->h) {
        return nullptr;
    }
    return surface;
}

bool ShapePainter::BlendsLikeSdl(Color color) {
    const std::uint32_t key = static_cast<std::uint32_t>(color.r) << 24 |
                              static_cast<std::uint32_t>(color.g) << 16 |
                              static_cast<std::uint32_t>(color.b) << 8 | color.a;
    if (auto it = m_BlendChecked.find(key); it != m_BlendChecked.end()) {
        return it->second;
    }
    // Every value of every channel below, blended by SDL's own software fill and by the table.
    bool same = false;
    if (SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_RGB888)) {
        auto* pixels = static_cast<Uint32*>(probe->pixels);
        for (Uint32 v = 0; v < 256; ++v) {
            pixels[v] = v << 16 | (255 - v) << 8 | ((v * 77) & 0xFF);
        }
        std::vector<Uint32> expected(pixels, pixels + 256);
        const BlendTable table(color);
        table.Row(expected.data(), 256);
        if (SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(probe)) {
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(sdl, nullptr);
            SDL_RenderFlush(sdl);
            same = std::equal(expected.begin(), expected.end(), pixels,
                              [](Uint32 a, Uint32 b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); });
            SDL_DestroyRenderer(sdl);
        }
        SDL_FreeSurface(probe);
    }
    m_BlendChecked[key] = same;
    return same;
}

void ShapePainter::FillBlended(const SDL_FRect* rects, int count, Color color) {
    // Translucent shades and dims cover large areas; the software renderer blends them several
    // times slower than the table does. The window's pixels are blended here directly, in draw
    // order, only where that gives exactly the pixels SDL would have.
    SDL_Surface* surface = WindowPixels();
    if (surface == nullptr || !BlendsLikeSdl(color)) {
        SDL_RenderFillRectsF(m_Renderer, rects, count);
        return;
    }
    SDL_RenderFlush(m_Renderer); // what was drawn before lands first
    ++m_DirectBlends;
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    if (SDL_RenderIsClipEnabled(m_Renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(m_Renderer, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) {
            return;
        }
    }
    const BlendTable table(color);
    for (int i = 0; i < count; ++i) {
        // Whole pixels, cut the way the software renderer cuts a float rect.
        const SDL_Rect wanted{static_cast<int>(rects[i].x), static_cast<int>(rects[i].y),
                              std::max(static_cast<int>(rects[i].w), 1),
                              std::max(static_cast<int>(rects[i].h), 1)};
        SDL_Rect area{};
        if (!SDL_IntersectRect(&wanted, &bounds, &area)) {
            continue;
        }
        for (int y = area.y; y < area.y + area.h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            table.Row(row + area.x, area.w);
        }
    }
}

void ShapePainter::Clear() {
    for (auto& [key, entry] : m_Masks) {
        SDL_DestroyTexture(entry.texture);
    }
    m_Masks.clear();
    m_Order.clear();
    m_Bytes = 0;
}

SDL_Texture* ShapePainter::Mask(int width, int height, int radius, Color tint) {
    const std::uint32_t rgb =
        static_cast<std::uint32_t>(tint.r) << 16 | static_cast<std::uint32_t>(tint.g) << 8 | tint.b;
    const Key key{width, height, radius, rgb};
    if (auto it = m_Masks.find(key); it != m_Masks.end()) {
        m_Order.splice(m_Order.begin(), m_Order, it->second.order);
        return it->second.texture;
    }
    const bool corner = width == 0;
    const int pad = corner ? 0 : kPad;
    const int w = corner ? radius : width + 2 * pad;
    const int h = corner ? radius : height + 2 * pad;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_LockSurface(surface);
    // Corner mask `height` (0 top left, 1 top right, 2 bottom left, 3 bottom right) is that quarter
    // of a disc-cornered square twice the radius across. One texture per corner rather than one
    // flipped four ways: the software renderer copies a flipped texture through a scratch surface.
    const float shapeW = static_cast<float>(corner ? 2 * radius : width);
    const float shapeH = static_cast<float>(corner ? 2 * radius : height);
    const int shiftX = corner && (height & 1) != 0 ? radius : -pad;
    const int shiftY = corner && (height & 2) != 0 ? radius : -pad;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            const float coverage =
                Coverage(x + shiftX, y + shiftY, shapeW, shapeH, static_cast<float>(radius));
            row[x] = static_cast<Uint32>(std::lround(coverage * 255.0f)) << 24 | rgb;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ++m_Created;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    while (!m_Order.empty() && (m_Masks.size() >= kMaxMasks || m_Bytes + bytes > kMaxBytes)) {
        auto old = m_Masks.find(m_Order.back());
        SDL_DestroyTexture(old->second.texture);
        m_Bytes -= old->second.bytes;
        m_Masks.erase(old);
        m_Order.pop_back();
    }
    m_Order.push_front(key);
    m_Masks[key] = Entry{texture, bytes, m_Order.begin()};
    m_Bytes += bytes;
    return texture;
}

namespace {

// The corners' radius in the shape's unanimated pixels: never more than half its shorter side.
int MaskRadius(const RectF& rect, float radius, float animScale) {
    return static_cast<int>(
        std::lround(std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f / animScale)));
}

} // namespace

Color ShapePainter::CornerTint(Color color) const {
    // A GPU multiplies a white texel by the colour exactly and at no cost, so one mask per radius
    // serves every colour there (a card's shade switching colour as it shows makes nothing new).
    return m_Software ? color : Color{255, 255, 255, color.a};
}

bool ShapePainter::Prepare(const RectF& rect, float radius, Color color) {
    const float shorter = std::min(std::round(rect.x + rect.w) - std::round(rect.x),
                                   std::round(rect.y + rect.h) - std::round(rect.y));
    const int maskRadius = MaskRadius(rect, radius, 1.0f);
    // Only while the cache is at most half full, so no mask in use is pushed out for it.
    if (m_Masks.size() >= kMaxMasks / 2 || m_Bytes >= kMaxBytes / 2 || color.a == 0 || maskRadius < 1 ||
        std::min(static_cast<float>(maskRadius), std::floor(shorter * 0.5f)) < 1.0f) {
        return false;
    }
    const std::size_t before = m_Created;
    for (int i = 0; i < 4; ++i) {
        Mask(0, i, maskRadius, CornerTint(color));
    }
    return m_Created != before;
}

void ShapePainter::Fill(const RectF& rect, float radius, Color color, float rotationDegrees,
                        float animScale) {
    if (rect.w <= 0.0f || rect.h <= 0.0f || color.a == 0) {
        return;
    }
    animScale = animScale > 0.0f ? animScale : 1.0f;
    const float turn = std::fmod(std::fabs(rotationDegrees), 360.0f);
    const bool rotated = turn > 0.01f && turn < 359.99f;
    // Whole pixels, so bands and corners meet edge to edge with no seam and no double-blended line.
    const float x0 = std::round(rect.x);
    const float y0 = std::round(rect.y);
    const float x1 = std::round(rect.x + rect.w);
    const float y1 = std::round(rect.y + rect.h);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const int maskRadius = MaskRadius(rect, radius, animScale);
    if (m_Probe != nullptr && rotated) {
        // The turned mask, padded, swept about its centre.
        const float half = std::hypot(rect.w, rect.h) * 0.5f + static_cast<float>(kPad) * animScale + 1.0f;
        const Vec2 c = rect.Center();
        m_Probe->Add(m_Renderer, c.x - half, c.y - half, c.x + half, c.y + half, false);
        return;
    }
    // An opaque fill needs no blending, and the software renderer fills unblended rects many times faster.
    SDL_SetRenderDrawBlendMode(m_Renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_Renderer, color.r, color.g, color.b, color.a);

    if (rotated) {
        const int w = std::max(1, static_cast<int>(std::lround(rect.w / animScale)));
        const int h = std::max(1, static_cast<int>(std::lround(rect.h / animScale)));
        if (SDL_Texture* mask =
                Mask(w, h, std::min(maskRadius, std::min(w, h) / 2), Color{255, 255, 255, 255})) {
            SDL_SetTextureColorMod(mask, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(mask, color.a);
            const float pad = static_cast<float>(kPad) * animScale;
            const SDL_FRect dst{rect.x - pad, rect.y - pad, rect.w + 2 * pad, rect.h + 2 * pad};
            SDL_RenderCopyExF(m_Renderer, mask, nullptr, &dst, rotationDegrees, nullptr, SDL_FLIP_NONE);
        }
        return;
    }
    // The corners as drawn, in whole pixels, never more than half the shape.
    const float r = std::min(std::round(static_cast<float>(maskRadius) * animScale),
                             std::floor(std::min(x1 - x0, y1 - y0) * 0.5f));
    if (m_Probe != nullptr) {
        // Bands are fills; corners are copies, stretched when drawn at another size than their mask's.
        const bool corners = r >= 1.0f && maskRadius >= 1;
        m_Probe->Add(m_Renderer, x0, y0, x1, y1, !corners || r == static_cast<float>(maskRadius));
        return;
    }
    SDL_Texture* corners[4] = {};
    for (int i = 0; i < 4 && r >= 1.0f && maskRadius >= 1; ++i) {
        corners[i] = Mask(0, i, maskRadius, CornerTint(color));
    }
    auto fill = [&](const SDL_FRect* rects, int count) {
        if (color.a == 255) {
            FillOpaque(rects, count);
        } else {
            FillBlended(rects, count, color);
        }
    };
    if (corners[0] == nullptr || corners[1] == nullptr || corners[2] == nullptr || corners[3] == nullptr) {
        const SDL_FRect whole{x0, y0, x1 - x0, y1 - y0};
        fill(&whole, 1);
        return;
    }
    // A band with no area is left out, not drawn: a fill of a zero-sized rect still covers one
    // pixel row or column, and over a translucent pill or disc that line is blended twice (the
    // bright seam through a button while it scales, the cross through a round one).
    const SDL_FRect all[3] = {{x0, y0 + r, x1 - x0, y1 - y0 - 2 * r},
                              {x0 + r, y0, x1 - x0 - 2 * r, r},
                              {x0 + r, y1 - r, x1 - x0 - 2 * r, r}};
    SDL_FRect bands[3] = {};
    int count = 0;
    for (const SDL_FRect& band : all) {
        if (band.w >= 1.0f && band.h >= 1.0f) {
            bands[count++] = band;
        }
    }
    if (count > 0) {
        fill(bands, count);
    }
    const SDL_FRect places[4] = {
        {x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
    for (int i = 0; i < 4; ++i) {
        if (!m_Software) {
            SDL_SetTextureColorMod(corners[i], color.r, color.g, color.b);
        }
        SDL_SetTextureAlphaMod(corners[i], color.a);
        SDL_RenderCopyF(m_Renderer, corners[i], nullptr, &places[i]);
    }
}

} // namespace pellmoor::sdl
