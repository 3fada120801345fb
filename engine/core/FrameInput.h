// Platform events for one frame, gathered by a front end (window, headless, driver) and delivered
// by the engine in step 2 of the frame.
#pragma once

#include "engine/core/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace pellmoor {

struct PointerEvent {
    enum class Kind { Press, Release };
    Kind kind = Kind::Press;
    Vec2 position; // canvas space
};

// A list scrolled by a drag or the wheel: the scroll view that a press at `at` would reach moves
// its content by `pixels` canvas pixels (positive shows what lies lower).
struct ScrollEvent {
    Vec2 at;
    float pixels = 0.0f;
};

// Where a release goes to complete nothing: off the canvas, so no control is under it. A drag that
// scrolled lifts there, since it is not a tap on whatever is under the finger at the end.
inline constexpr Vec2 kNowhere{-10000.0f, -10000.0f};

struct TextEvent {
    // NextField: Tab, on to the next field of the form. Submit: Enter, the form is sent.
    enum class Kind { Text, Backspace, NextField, Submit };
    Kind kind = Kind::Text;
    std::string text; // UTF-8, for Kind::Text
};

struct FrameInput {
    std::vector<ScrollEvent> scrolls;
    std::vector<PointerEvent> pointer;
    std::vector<TextEvent> text;
    // IME composition in progress for the focused field; shown, not yet committed.
    std::optional<std::string> composition;
    bool backDown = false;
    std::optional<bool> background; // true: went to the background, false: came back
    bool quitRequested = false;
};

} // namespace pellmoor
