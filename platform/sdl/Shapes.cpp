// Rounded rects from fills and coverage masks (Shapes.h). Dependencies: SDL2.
#include "platform/sdl/Shapes.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <vector>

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

} // namespace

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
    // The software renderer fills rows with streaming stores in 16-pixel blocks and the ragged
    // ends with plain ones; mixed on one row that runs several times slower than either. Cut at
    // 16-pixel columns so each part takes only one kind.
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
    const int maskRadius =
        static_cast<int>(std::lround(std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f / animScale)));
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
    SDL_Texture* corners[4] = {};
    for (int i = 0; i < 4 && r >= 1.0f && maskRadius >= 1; ++i) {
        corners[i] = Mask(0, i, maskRadius, color);
    }
    auto fill = [&](const SDL_FRect* rects, int count) {
        if (color.a == 255) {
            FillOpaque(rects, count);
        } else {
            SDL_RenderFillRectsF(m_Renderer, rects, count);
        }
    };
    if (corners[0] == nullptr || corners[1] == nullptr || corners[2] == nullptr || corners[3] == nullptr) {
        const SDL_FRect whole{x0, y0, x1 - x0, y1 - y0};
        fill(&whole, 1);
        return;
    }
    const SDL_FRect bands[3] = {{x0, y0 + r, x1 - x0, y1 - y0 - 2 * r},
                                {x0 + r, y0, x1 - x0 - 2 * r, r},
                                {x0 + r, y1 - r, x1 - x0 - 2 * r, r}};
    fill(bands, 3);
    const SDL_FRect places[4] = {
        {x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
    for (int i = 0; i < 4; ++i) {
        SDL_SetTextureAlphaMod(corners[i], color.a);
        SDL_RenderCopyF(m_Renderer, corners[i], nullptr, &places[i]);
    }
}

} // namespace pellmoor::sdl
