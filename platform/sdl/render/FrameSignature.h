// A 64-bit digest of everything the window's renderer would put on screen this frame: the canvas's
// place in the window, then, for every object of the UI walk in draw order, where it is drawn
// (rect, alpha, rotation, clip, unanimated layout) and what its image, label, input field or mask
// shows (sprite, colours, corner radius, material's stencil settings, text and type settings,
// placeholder, composition, focus and the caret's blink phase). Two frames with equal digests draw
// the same picture, so the window presents a frame only when its digest differs from the last one
// presented. Whatever SceneRenderer reads to draw must be folded in here too, or a change of it would
// not reach the screen. Costs one walk of the visible objects, with no allocation. No SDL.
#pragma once

#include "engine/ui/UiSystem.h"

#include <cstdint>
#include <vector>

namespace pellmoor {
class Engine;
}

namespace pellmoor::sdl {

class CanvasMapping;

// A focused field's caret shows for this long, then hides for as long, on game time.
inline constexpr double kCaretBlinkHalfPeriod = 0.5;

// The walk a digest was made from, for a renderer drawing that same frame: every visible object
// and its VisitDigest, in draw order.
struct FrameWalk {
    std::vector<UiVisit> visits;
    std::vector<std::uint64_t> digests;
};

std::uint64_t FrameSignature(Engine& engine, const CanvasMapping& mapping, FrameWalk* walk = nullptr);
// The part of the digest that one object of the walk contributes: equal for two frames in which the
// object draws the same pixels onto the same pixels beneath (the masks around it aside).
std::uint64_t VisitDigest(const UiVisit& visit, double time);

} // namespace pellmoor::sdl
