// The phone's own keyboard for the game's text fields. A page can only bring the keyboard up by
// focusing a native text input during the touch itself, so the page keeps one hidden input
// (page.js) that it focuses when a touch lands on a field (pellmoor_field_at). What is typed into
// it comes here as text and as code points taken back, and reaches the focused field with the
// next frame, as the window's typing does: accents, dead keys, emoji and whatever an input method
// composes arrive as finished text, Enter as a new line, and the field's own length limit holds.
// After each frame the input follows the field: its text, where it is, and whether it is focused.
// Dependencies: the page (emscripten); the engine's UI.
#pragma once

#include "engine/core/FrameInput.h"
#include "engine/core/Handle.h"

#include <string>

namespace pellmoor {
class Engine;
class InputField;
namespace sdl {
class GameWindow;
}
} // namespace pellmoor

namespace pellmoor::browser {

class PageKeyboard {
public:
    void Typed(const std::string& text, int backspaces);
    void Back() { m_Pending.backDown = true; }
    // Hands what was typed since the last frame to this frame's input.
    void TakeInto(FrameInput& input);
    void AfterFrame(Engine& engine, const sdl::GameWindow& window);

private:
    FrameInput m_Pending;
    Handle<InputField> m_Field; // the field the input follows; empty while none is focused
    std::string m_ShownText;
    float m_Top = -1.0f;
};

} // namespace pellmoor::browser
