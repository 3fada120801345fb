// Turns SDL events into the engine's FrameInput: mouse and touch presses in canvas coordinates (the
// letterbox mapping inverted), Escape and the mobile back key as the back key, committed text, IME
// composition and Backspace for the focused field, minimise / restore and the mobile background
// events as background / foreground, and closing the window as a quit request. The wheel and drags
// become the frame's scroll events, for the list under the mouse or under where the drag was
// pressed. Touch is read from finger events only: SDL also makes mouse events out of touches, and
// taking both would press twice. Only the first finger presses; the others are ignored, as a phone
// game expects.
// Dependencies: SDL2 (event structs only; no subsystem needs to be running, so tests feed it events).
#pragma once

#include "engine/core/FrameInput.h"
#include "engine/core/Handle.h"
#include "platform/sdl/window/CanvasMapping.h"

#include <SDL.h>
#include <optional>
#include <string>

namespace pellmoor {
class Engine;
class ScrollView;
} // namespace pellmoor

namespace pellmoor::sdl {

class InputTranslator {
public:
    // Canvas pixels a drag travels before it counts as scrolling instead of a tap.
    static constexpr float kDragThreshold = 12.0f;
    // Canvas pixels one wheel notch scrolls.
    static constexpr float kWheelStep = 80.0f;

    // The target's letterbox mapping and its size in window points (mouse events come in points; on
    // high-DPI screens the target has more pixels than that).
    void SetGeometry(const CanvasMapping& mapping, int pointsWide, int pointsHigh, int pixelsWide,
                     int pixelsHigh);
    // Whether text input is on (a field is focused), which decides what Backspace and Return do.
    void SetTextInputActive(bool active) { m_TextActive = active; }

    void Handle(const SDL_Event& event, Engine& engine);
    // Everything gathered since the last call, for the next frame.
    FrameInput TakeFrame();
    // F12 was pressed since the last call.
    bool TakeScreenshotRequest();

    Vec2 PointToCanvas(float x, float y) const;

private:
    void Press(Vec2 canvas, Engine& engine);
    void Move(Vec2 canvas);
    void Release(Vec2 canvas);

    CanvasMapping m_Mapping;
    float m_PixelsPerPointX = 1.0f;
    float m_PixelsPerPointY = 1.0f;
    float m_PixelsWide = kCanvasWidth;
    float m_PixelsHigh = kCanvasHeight;
    bool m_TextActive = false;
    FrameInput m_Pending;
    std::string m_Composition; // what the input method shows now
    bool m_Minimised = false;
    bool m_Screenshot = false;

    // One pointer at a time: the mouse button or the first finger.
    bool m_Down = false;
    std::optional<SDL_FingerID> m_Finger;
    Vec2 m_Last;
    Vec2 m_Hover; // where the mouse is, for the wheel
    float m_DragTravel = 0.0f;
    bool m_Dragging = false;
    Vec2 m_DragStart;
    pellmoor::Handle<ScrollView> m_DragView; // the list a press landed on, which a drag then moves
};

} // namespace pellmoor::sdl
