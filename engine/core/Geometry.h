// Small value types shared by layout, drawing and input. Canvas space: origin at the top left of the
// 720 x 1280 design canvas, y grows downwards.
#pragma once

#include <cstdint>

namespace pellmoor {

inline constexpr float kCanvasWidth = 720.0f;
inline constexpr float kCanvasHeight = 1280.0f;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    friend bool operator==(const RectF&, const RectF&) = default;
};

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    static constexpr Color Hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), alpha};
    }
    constexpr Color WithAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
    friend bool operator==(const Color&, const Color&) = default;
};

// Anchored layout: anchors are fractions of the parent rect, offsets are canvas pixels added to the
// anchored corners. Anchors (0,0)-(1,1) with zero offsets fill the parent.
struct RectTransform {
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 offsetMin{0.0f, 0.0f};
    Vec2 offsetMax{0.0f, 0.0f};

    static RectTransform Fill(float inset = 0.0f) {
        return {{0, 0}, {1, 1}, {inset, inset}, {-inset, -inset}};
    }
    // A fixed-size box whose centre sits at `anchor` (a point in parent fractions) plus `offset`.
    static RectTransform Box(Vec2 anchor, Vec2 size, Vec2 offset = {}) {
        return {anchor,
                anchor,
                {offset.x - size.x * 0.5f, offset.y - size.y * 0.5f},
                {offset.x + size.x * 0.5f, offset.y + size.y * 0.5f}};
    }
    // A band across the parent's width between two heights measured from the top.
    static RectTransform Stretch(Vec2 min, Vec2 max, Vec2 offsetMin = {}, Vec2 offsetMax = {}) {
        return {min, max, offsetMin, offsetMax};
    }

    RectF Resolve(const RectF& parent) const {
        const float x0 = parent.x + anchorMin.x * parent.w + offsetMin.x;
        const float y0 = parent.y + anchorMin.y * parent.h + offsetMin.y;
        const float x1 = parent.x + anchorMax.x * parent.w + offsetMax.x;
        const float y1 = parent.y + anchorMax.y * parent.h + offsetMax.y;
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// What animations write on top of the layout. Offsets move, scale grows about the centre, alpha
// multiplies down the hierarchy.
struct AnimatedTransform {
    Vec2 offset{0.0f, 0.0f};
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    float alpha = 1.0f;
};

} // namespace pellmoor
