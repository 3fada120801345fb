// SDL events to frame input for InputTranslator.h. Dependencies: SDL2 event structs.
#include "platform/sdl/window/InputTranslator.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace pellmoor::sdl {

// Sizes below 1 count as 1, so a window that reports no size never divides by zero. A 450-point
// window with 900 pixels gets 2 pixels per point, so a mouse at x = 100 is at pixel 200 before the
// letterbox is inverted.
void InputTranslator::SetGeometry(const CanvasMapping& mapping, int pointsWide, int pointsHigh,
                                  int pixelsWide, int pixelsHigh) {
    m_Mapping = mapping;
    m_PixelsWide = static_cast<float>(std::max(pixelsWide, 1));
    m_PixelsHigh = static_cast<float>(std::max(pixelsHigh, 1));
    m_PixelsPerPointX = m_PixelsWide / static_cast<float>(std::max(pointsWide, 1));
    m_PixelsPerPointY = m_PixelsHigh / static_cast<float>(std::max(pointsHigh, 1));
}

Vec2 InputTranslator::PointToCanvas(float x, float y) const {
    return m_Mapping.ToCanvas({x * m_PixelsPerPointX, y * m_PixelsPerPointY});
}

// Starts a fresh drag record, so travel left from the press before cannot push this one over the
// threshold.
void InputTranslator::Press(Vec2 canvas, Engine& engine) {
    m_Down = true;
    m_Last = canvas;
    m_DragStart = canvas;
    m_DragTravel = 0.0f;
    m_Dragging = false;
    // Only a press on a list can become a drag; anywhere else the pointer's travel changes nothing.
    m_DragView = ScrollTargetAt(engine, canvas).view;
    m_Pending.pointer.push_back({PointerEvent::Kind::Press, canvas});
}

// Runs for a hovering mouse too: m_Last has to follow the pointer even when nothing is pressed or
// the press hit no list. The step is taken before m_Last is overwritten.
void InputTranslator::Move(Vec2 canvas) {
    const float dy = canvas.y - m_Last.y;
    m_Last = canvas;
    ScrollView* view = m_DragView.Get();
    if (!m_Down || view == nullptr) {
        return;
    }
    // Travel sums the size of each vertical step, not the net distance: 7 down and then 5 up makes
    // 12 and starts a drag. Steps before the threshold are not made up later, so after -5, -5 and
    // -4 only the last one scrolls, by 4.
    m_DragTravel += std::fabs(dy);
    if (!m_Dragging && m_DragTravel < kDragThreshold) {
        return;
    }
    m_Dragging = true;
    // Dragging up shows what lies lower, as a finger pushes a list. The list under the press moves
    // in the next frame, with the rest of its input.
    m_Pending.scrolls.push_back({m_DragStart, -dy});
}

// A drag still queues its release, so the press is always paired. m_Dragging has to be read before
// it is cleared.
void InputTranslator::Release(Vec2 canvas) {
    // A drag that scrolled is not a tap on whatever is under the finger when it lifts.
    m_Pending.pointer.push_back({PointerEvent::Kind::Release, m_Dragging ? kNowhere : canvas});
    m_Down = false;
    m_Dragging = false;
    m_DragView.Reset();
}

void InputTranslator::Handle(const SDL_Event& event, Engine& engine) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        m_Pending.quitRequested = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // A later event in the same frame overwrites this, so the engine sees only the last state.
        m_Pending.background = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        m_Pending.background = false;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            // The window's close button and Alt+F4 quit as the game's own quit does.
            m_Pending.quitRequested = true;
        } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                   event.window.event == SDL_WINDOWEVENT_HIDDEN) {
            // Remembers that the window went away. SDL also sends SHOWN and MAXIMIZED for a window
            // that was never minimised or hidden, and without the flag those would report a return
            // to the foreground.
            m_Minimised = true;
            m_Pending.background = true;
        } else if (m_Minimised && (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                                   event.window.event == SDL_WINDOWEVENT_SHOWN ||
                                   event.window.event == SDL_WINDOWEVENT_MAXIMIZED)) {
            m_Minimised = false;
            m_Pending.background = false;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // The mouse is ignored while a finger holds the pointer, as both share one drag record.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !m_Finger) {
            m_Hover = PointToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            Press(m_Hover, engine);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // m_Down drops a button-up whose press was ignored, such as one made while a finger was
        // down.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !m_Finger &&
            m_Down) {
            Release(PointToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && !m_Finger) {
            // Only the real mouse moves the hover point, so a touch does not change which list the
            // wheel scrolls.
            m_Hover = PointToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            Move(PointToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        }
        break;
    case SDL_FINGERDOWN:
        // A finger that lands while the mouse button is held is never stored in m_Finger, so its
        // later motion and lift match nothing.
        if (!m_Finger && !m_Down) {
            m_Finger = event.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window, so they scale by the pixel
            // size and skip the points ratio: 0.5 of 900 pixels is pixel 450.
            Press(m_Mapping.ToCanvas({event.tfinger.x * m_PixelsWide, event.tfinger.y * m_PixelsHigh}),
                  engine);
        }
        break;
    case SDL_FINGERMOTION:
        if (m_Finger && *m_Finger == event.tfinger.fingerId) {
            Move(m_Mapping.ToCanvas({event.tfinger.x * m_PixelsWide, event.tfinger.y * m_PixelsHigh}));
        }
        break;
    case SDL_FINGERUP:
        if (m_Finger && *m_Finger == event.tfinger.fingerId) {
            m_Finger.reset();
            Release(m_Mapping.ToCanvas({event.tfinger.x * m_PixelsWide, event.tfinger.y * m_PixelsHigh}));
        }
        break;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        // preciseY carries fractions of a notch, as touchpads send. A flipped wheel reports the
        // opposite sign, which is undone first. A quarter notch up then scrolls by -20.
        float notches = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            notches = -notches;
        }
        // Wheel up shows what lies higher, in whichever list is under the mouse.
        m_Pending.scrolls.push_back({m_Hover, -notches * kWheelStep});
        break;
    }
    case SDL_KEYDOWN: {
        const SDL_Scancode key = event.key.keysym.scancode;
        // Holding the key down repeats the event, and only the first one counts as a press.
        if ((key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK) && event.key.repeat == 0) {
            m_Pending.backDown = true;
        } else if (key == SDL_SCANCODE_F12 && event.key.repeat == 0) {
            m_Screenshot = true;
        } else if (m_TextActive && m_Composition.empty()) {
            // While composing, these keys belong to the input method.
            if (key == SDL_SCANCODE_BACKSPACE) {
                // Repeats are let through here, so holding Backspace keeps deleting.
                m_Pending.text.push_back({TextEvent::Kind::Backspace, {}});
            } else if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) {
                // Enter sends the form, as on any desktop form; Shift+Enter breaks a line.
                if ((event.key.keysym.mod & KMOD_SHIFT) != 0) {
                    m_Pending.text.push_back({TextEvent::Kind::Text, "\n"}); // single-line fields drop it
                } else {
                    m_Pending.text.push_back({TextEvent::Kind::Submit, {}});
                }
            } else if (key == SDL_SCANCODE_TAB) {
                m_Pending.text.push_back({TextEvent::Kind::NextField, {}});
            }
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (m_TextActive) {
            m_Pending.text.push_back({TextEvent::Kind::Text, event.text.text});
            m_Composition.clear();
            // The empty string replaces any composition gathered earlier in this frame, which
            // would otherwise travel along with the text it turned into.
            m_Pending.composition = std::string();
        }
        break;
    case SDL_TEXTEDITING:
        if (m_TextActive) {
            // An empty edit text means the composition is over, which gives Backspace, Return and
            // Tab back to the field.
            m_Composition = event.edit.text;
            m_Pending.composition = m_Composition;
        }
        break;
    default:
        break;
    }
}

// The pending input is reset explicitly because a moved-from object has no promised contents.
// Press, drag and hover state live outside it, so a drag carries on across frames.
FrameInput InputTranslator::TakeFrame() {
    FrameInput frame = std::move(m_Pending);
    m_Pending = FrameInput{};
    // A composition left over when text input went off would keep the editing keys blocked in the
    // next focused field.
    if (!m_TextActive) {
        m_Composition.clear();
    }
    return frame;
}

// Reading clears the request, so several presses between two calls give one screenshot.
bool InputTranslator::TakeScreenshotRequest() {
    return std::exchange(m_Screenshot, false);
}

} // namespace pellmoor::sdl
