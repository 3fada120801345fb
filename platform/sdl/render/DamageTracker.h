// Damage repaint, for a target that keeps its pixels from one frame to the next (the software
// renderer's window surface, not a GPU's swapped buffers): each drawn object's digest (with the masks
// around it) and footprint are kept, and a frame repaints, from the bottom up under a clip, only
// the old and new footprints of what changed. Every pixel outside them sees the same draws, in the
// same order, as last time, so it already holds its new value.
// Limits: at most a few rectangles a frame; most of the target changed is one full repaint.
// Dependencies: the renderer's frame (RenderFrame.h) and the footprints its parts measure.
#pragma once

#include "platform/sdl/render/RenderFrame.h"
#include "platform/sdl/render/Shapes.h"

#include <SDL_rect.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pellmoor {
struct UiVisit;
}

namespace pellmoor::sdl {

class DamageTracker {
public:
    // Where the object at a position in the frame's visits puts pixels, drawing nothing.
    using Measure = std::function<Footprint(std::size_t visit)>;

    void SetEnabled(bool on) { m_Enabled = on; }
    bool Enabled() const { return m_Enabled; }
    // The target no longer holds the last picture: the next frame is painted whole.
    void Invalidate() { m_Shown.clear(); }

    // What this frame draws: the base (letterbox and canvas, `covered` when only the bars show) and
    // every object from `first` on, by its digest in `digests` (none: the frame is not compared).
    void Describe(const RenderFrame& frame, const std::vector<UiVisit>& visits, const std::uint64_t* digests,
                  std::size_t first, bool covered, int targetW, int targetH);
    // The rectangles to repaint this frame, or nothing when the whole target must be; measures what
    // changed.
    std::optional<std::vector<SDL_Rect>> Plan(const RenderFrame& frame, std::size_t first, int targetW,
                                              int targetH, const Measure& measure);
    // Whether the object at `visit` (from `first` on) reaches into `area`.
    bool Reaches(std::size_t visit, std::size_t first, const SDL_Rect& area) const;
    // After a whole repaint: where each object drew, so the next frame can compare itself with it.
    void MeasureAll(std::size_t first, std::size_t count, const Measure& measure);
    // The frame is on the target now.
    void Remember(const CanvasMapping& mapping);

private:
    // One drawn object as the target holds it: its digest (with the masks around it) and where it
    // put pixels. `always` marks what cannot be compared from one frame to the next.
    struct Drawn {
        std::uint64_t digest;
        bool always;
        Footprint footprint;
    };

    bool m_Enabled = false;
    std::vector<Drawn> m_Shown; // the base first, then each object from the first drawn
    std::vector<Drawn> m_Next;
    CanvasMapping m_ShownMapping;
};

} // namespace pellmoor::sdl
