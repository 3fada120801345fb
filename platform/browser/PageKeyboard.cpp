// The page's hidden text input kept in step with the focused field (PageKeyboard.h).
#include "platform/browser/PageKeyboard.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/window/GameWindow.h"

#include <emscripten.h>

namespace pellmoor::browser {

namespace {

// Queues what the page's text input produced until a frame takes it, then tells the page which
// field to follow. Typed adds to m_Pending, TakeInto empties it into a frame's input, and
// AfterFrame calls this bridge when focus, text or top edge differs from the last report.
EM_JS(void, pellmoor_keyboard_follow,
      (int focused, const char* text, int limit, int multiline, float x, float y, float w, float h), {
          Module.pellmoorPage.keyboardFollow(focused != 0, UTF8ToString(text), limit, multiline != 0, x, y, w,
                                             h);
      });

} // namespace

void PageKeyboard::Typed(const std::string& text, int backspaces) {
    // Backspaces go in ahead of the text, so a correction replaces: on "helo", one backspace with
    // "lo" gives "hello".
    for (int i = 0; i < backspaces; ++i) {
        m_Pending.text.push_back({TextEvent::Kind::Backspace, {}});
    }
    if (!text.empty()) {
        m_Pending.text.push_back({TextEvent::Kind::Text, text});
    }
}

void PageKeyboard::TakeInto(FrameInput& input) {
    input.text.insert(input.text.end(), m_Pending.text.begin(), m_Pending.text.end());
    // Or-ing keeps a back press the frame already carries.
    input.backDown = input.backDown || m_Pending.backDown;
    // Clearing the queue delivers each event once.
    m_Pending = FrameInput{};
}

void PageKeyboard::AfterFrame(Engine& engine, const sdl::GameWindow& window) {
    InputField* field = engine.Ui().Focused();
    if (field == nullptr) {
        if (m_Field.Get() != nullptr) {
            // Resetting the handle limits the release to one call, however long nothing is
            // focused.
            m_Field.Reset();
            pellmoor_keyboard_follow(0, "", 0, 0, 0, 0, 0, 0);
        }
        return;
    }
    const std::optional<RectF> rect = engine.Ui().WorldRect(field->Object());
    const Vec2 topLeft = rect ? window.CanvasToWindow({rect->x, rect->y}) : Vec2{};
    const Vec2 bottomRight = rect ? window.CanvasToWindow({rect->x + rect->w, rect->y + rect->h}) : Vec2{};
    if (field == m_Field.Get() && field->Text() == m_ShownText && topLeft.y == m_Top) {
        return;
    }
    m_Field = Handle<InputField>(field);
    m_ShownText = field->Text();
    m_Top = topLeft.y;
    // Size is the difference of the converted corners: x 40 and 240 give width 200.
    pellmoor_keyboard_follow(1, m_ShownText.c_str(), field->characterLimit, field->multiline ? 1 : 0,
                             topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
}

} // namespace pellmoor::browser
