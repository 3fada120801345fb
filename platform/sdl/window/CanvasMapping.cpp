// Letterbox arithmetic for CanvasMapping.h: uniform fit, centred on whole pixels. No SDL.
#include "platform/sdl/window/CanvasMapping.h"

#include <algorithm>

namespace pellmoor::sdl {

CanvasMapping::CanvasMapping(int targetWidth, int targetHeight) {
    const float w = static_cast<float>(std::max(targetWidth, 1));
    const float h = static_cast<float>(std::max(targetHeight, 1));
    m_Scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
    // Whole-pixel offsets keep text, drawn at whole pixels, from straddling two pixel columns.
    m_OffsetX = static_cast<float>(static_cast<int>((w - kCanvasWidth * m_Scale) * 0.5f));
    m_OffsetY = static_cast<float>(static_cast<int>((h - kCanvasHeight * m_Scale) * 0.5f));
}

} // namespace pellmoor::sdl
