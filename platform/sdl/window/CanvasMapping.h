// Where the 720 x 1280 design canvas lands in a render target of any size: scaled uniformly to fit
// and centred, with bars on the sides that do not match the portrait shape. Input goes the other way
// through the same numbers, so a tap lands on what is drawn under it. Pure arithmetic, no SDL calls.
#pragma once

#include "engine/core/Geometry.h"

namespace pellmoor::sdl {

class CanvasMapping {
public:
    CanvasMapping() = default;
    // The target's size in pixels (the drawable, which is larger than the window on high-DPI screens).
    CanvasMapping(int targetWidth, int targetHeight);

    float Scale() const { return m_Scale; }
    // The canvas area in target pixels; everything outside it is letterbox.
    RectF CanvasInPixels() const {
        return {m_OffsetX, m_OffsetY, kCanvasWidth * m_Scale, kCanvasHeight * m_Scale};
    }

    Vec2 ToPixels(Vec2 canvas) const {
        return {canvas.x * m_Scale + m_OffsetX, canvas.y * m_Scale + m_OffsetY};
    }
    RectF ToPixels(const RectF& canvas) const {
        return {canvas.x * m_Scale + m_OffsetX, canvas.y * m_Scale + m_OffsetY, canvas.w * m_Scale,
                canvas.h * m_Scale};
    }
    Vec2 ToCanvas(Vec2 pixels) const {
        return {(pixels.x - m_OffsetX) / m_Scale, (pixels.y - m_OffsetY) / m_Scale};
    }

    friend bool operator==(const CanvasMapping&, const CanvasMapping&) = default;

private:
    float m_Scale = 1.0f;
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
};

} // namespace pellmoor::sdl
