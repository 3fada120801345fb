// Which of a frame's objects need painting at all. A software renderer pays for every layer of
// full-screen paint, and a screen's backdrop covers the canvas colour (a panel's backdrop the screen
// behind it) pixel for pixel: painting starts at the last such cover, which leaves the picture
// exactly as it was. A screen sliding in or out over the top or the bottom of the canvas hides a
// band of what lies beneath it, which is then painted only where it still shows.
// Limits: only frames whose canvas lands on whole pixels are planned; any other is painted whole.
// Dependencies: the renderer's frame (RenderFrame.h) and its picture cache, which says what is opaque.
#pragma once

#include "platform/sdl/render/RenderFrame.h"

#include <SDL_rect.h>
#include <cstddef>
#include <functional>
#include <vector>

namespace pellmoor {
struct UiVisit;
}

namespace pellmoor::sdl {

class ImageCache;

struct OcclusionPlan {
    std::size_t first = 0;     // the first object painted: the last one that covers the canvas
    bool covered = false;      // something opaque lies over the whole canvas colour
    std::size_t bandCover = 0; // objects before this one show only in `uncovered`
    SDL_Rect uncovered{};
};

// The plan for `visits` in draw order; with `culling` off, everything is painted. `beneath` hears of
// each object under the cover as soon as the cover is found, before anything else is looked at.
OcclusionPlan PlanOcclusion(const RenderFrame& frame, const std::vector<UiVisit>& visits, bool culling,
                            ImageCache& images, const std::function<void(std::size_t)>& beneath);

} // namespace pellmoor::sdl
