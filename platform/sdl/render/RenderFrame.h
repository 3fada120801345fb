// What the parts of the scene renderer share while one frame is drawn: the frame itself (the engine,
// where the canvas lands, the game time), the target's clip as SDL holds it with the damage
// rectangle that cuts every clip, and the pixel arithmetic they all place things with. The mask
// compositor, the damage tracker and the occlusion plan each see this and nothing else of the renderer.
// Dependencies: SDL2's rectangles and renderer.
#pragma once

#include "engine/core/Geometry.h"
#include "platform/sdl/window/CanvasMapping.h"

#include <SDL_rect.h>
#include <SDL_render.h>
#include <algorithm>
#include <cmath>
#include <optional>

namespace pellmoor {
class Engine;
class SceneObject;
} // namespace pellmoor

namespace pellmoor::sdl {

struct RenderFrame {
    Engine& engine;
    const CanvasMapping& mapping;
    RectF canvasPixels;
    double time;
};

// A callable handed down for the length of one call, with no copy and no allocation.
class PaintRef {
public:
    template <class Paint>
    PaintRef(const Paint& paint) // implicit, as the callable it stands for
        : m_Paint(&paint), m_Call([](const void* p) { (*static_cast<const Paint*>(p))(); }) {}
    void operator()() const { m_Call(m_Paint); }

private:
    const void* m_Paint;
    void (*m_Call)(const void*);
};

// The renderer's clip as SDL holds it, so an unchanged clip is not set again, and the damage
// rectangle being repainted, if any, which every clip is cut to.
class TargetClip {
public:
    explicit TargetClip(SDL_Renderer* renderer) : m_Renderer(renderer) {}
    // `pixels` (or none) cut to the damage rectangle.
    void Apply(const std::optional<RectF>& pixels);
    // SDL's clip is no longer known (a new target keeps its own): the next Apply sets it.
    void Forget() { m_Clip.reset(); }
    // No clip at all, in SDL too.
    void Clear();
    const std::optional<SDL_Rect>& Damage() const { return m_Damage; }
    void SetDamage(const std::optional<SDL_Rect>& damage) { m_Damage = damage; }

private:
    struct ClipRect {
        int x, y, w, h;
        friend bool operator==(const ClipRect&, const ClipRect&) = default;
    };
    SDL_Renderer* m_Renderer;
    std::optional<ClipRect> m_Clip;
    std::optional<SDL_Rect> m_Damage;
};

inline int ToPixels(float canvas, float scale) {
    return std::max(0, static_cast<int>(std::lround(canvas * scale)));
}

inline std::optional<RectF> Intersect(const RectF& a, const RectF& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    return RectF{x0, y0, x1 - x0, y1 - y0};
}

// Where an image can put pixels: its box, grown by the anti-aliasing pad of a shape, or for a turned
// image the square its turning sweeps.
inline RectF ImageBounds(const RectF& box, float rotation) {
    constexpr float kPad = 3.0f;
    if (rotation == 0.0f) {
        return {box.x - kPad, box.y - kPad, box.w + 2 * kPad, box.h + 2 * kPad};
    }
    const float side = std::hypot(box.w, box.h) + 2 * kPad;
    const Vec2 c = box.Center();
    return {c.x - side * 0.5f, c.y - side * 0.5f, side, side};
}

// Whether `ancestor` is above `object` in the hierarchy.
bool IsInside(const SceneObject& object, const SceneObject* ancestor);

// Whole pixels as the clip rect takes them.
inline SDL_Rect RoundedClip(const RectF& pixels) {
    const int x0 = static_cast<int>(std::lround(pixels.x));
    const int y0 = static_cast<int>(std::lround(pixels.y));
    const int x1 = static_cast<int>(std::lround(pixels.x + pixels.w));
    const int y1 = static_cast<int>(std::lround(pixels.y + pixels.h));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

inline SDL_Rect Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (SDL_IntersectRect(&a, &b, &out) == SDL_FALSE) {
        return {0, 0, 0, 0};
    }
    return out;
}

// The whole pixels `pixels` touches.
inline SDL_Rect RoundedOut(const RectF& pixels) {
    const int x0 = static_cast<int>(std::floor(pixels.x));
    const int y0 = static_cast<int>(std::floor(pixels.y));
    const int x1 = static_cast<int>(std::ceil(pixels.x + pixels.w));
    const int y1 = static_cast<int>(std::ceil(pixels.y + pixels.h));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

} // namespace pellmoor::sdl
