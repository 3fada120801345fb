/*
 * Holds the behaviour behind the widgets' state: handlers run, text is edited, scroll positions
 * move and lists are stacked. Text edits that change m_Text end in NotifyChanged, which passes
 * listeners the stored text. Button and text listeners run from a copy of their list, so a handler
 * may add or clear listeners mid-run.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/SceneObject.h"
#include "engine/io/Utf8.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"

#include <algorithm>

namespace pellmoor {

std::shared_ptr<const Material> Image::MaterialForRendering() const {
    std::shared_ptr<const Material> base = material ? material : DefaultUiMaterial();
    const int depth = MaskDepth(Object());
    if (depth == 0) {
        return base;
    }
    // Inside `depth` masks: draw where every one of them covers, which is where the count is depth.
    auto masked = std::make_shared<Material>(*base);
    // The stencil values go on the copy because `material` may be shared with images under other
    // masks.
    masked->SetInt(shader_property::kStencil, depth);
    masked->SetInt(shader_property::kStencilComp, static_cast<int>(CompareFunction::Equal));
    masked->SetInt(shader_property::kStencilReadMask, 255);
    return masked;
}

void Button::Click() {
    // A handler may rebind the button; run the list as it was when pressed.
    const auto handlers = m_Handlers;
    for (const auto& handler : handlers) {
        handler();
    }
}

void Button::PointerClick() {
    const auto handlers = m_PointerClick;
    for (const auto& handler : handlers) {
        handler();
    }
}

void InputField::SetText(std::string text) {
    if (characterLimit > 0) {
        text = TruncateToCodePoints(text, static_cast<size_t>(characterLimit));
    }
    // Compared after the cut, so listeners hear only of real changes, and one that sets the same
    // text again doesn't loop.
    if (text == m_Text) {
        return;
    }
    m_Text = std::move(text);
    NotifyChanged();
}

void InputField::InsertText(std::string_view typed) {
    if (!interactable || typed.empty()) {
        return;
    }
    std::string clean = IsValidUtf8(typed) ? std::string(typed) : std::string();
    if (clean.empty()) {
        return; // keyboards never send broken UTF-8; something else did, and it is dropped whole
    }
    if (!multiline) {
        std::erase_if(clean, [](char c) { return c == '\n' || c == '\r'; });
    }
    std::string next = m_Text + clean;
    if (characterLimit > 0) {
        // The whole joined text is cut, so typing into a full field changes nothing and tells
        // nobody.
        next = TruncateToCodePoints(next, static_cast<size_t>(characterLimit));
    }
    if (next != m_Text) {
        m_Text = std::move(next);
        NotifyChanged();
    }
}

void InputField::Backspace() {
    if (!interactable || m_Text.empty()) {
        return;
    }
    RemoveLastCodePoint(m_Text);
    NotifyChanged();
}

void InputField::NotifyChanged() {
    const auto handlers = m_OnChanged;
    for (const auto& handler : handlers) {
        handler(m_Text);
    }
}

void ScrollView::ScrollByPixels(float pixels, float contentHeight, float viewportHeight) {
    const float travel = contentHeight - viewportHeight;
    if (travel <= 0.0f) {
        verticalNormalizedPosition = 1.0f;
        return;
    }
    // Clamped before moving: from a stored 1.5, a small step would otherwise still end above 1 and
    // show nothing. With content 1000 and viewport 400, travel is 600, so 150 pixels from the top
    // gives 0.75.
    const float current = std::clamp(verticalNormalizedPosition, 0.0f, 1.0f);
    verticalNormalizedPosition = std::clamp(current - pixels / travel, 0.0f, 1.0f);
}

void VerticalLayout::Arrange() {
    float y = paddingTop;
    bool any = false;
    for (const auto& child : Object().Children()) {
        if (!child->ActiveSelf()) {
            continue;
        }
        RectTransform& layout = child->Layout();
        // Read before the offsets below are overwritten.
        const float height = layout.offsetMax.y - layout.offsetMin.y;
        layout.anchorMin.y = 0.0f;
        layout.anchorMax.y = 0.0f;
        layout.offsetMin.y = y;
        layout.offsetMax.y = y + height;
        y += height + spacing;
        any = true;
    }
    if (any) {
        // No gap follows the last child. With default spacing and padding, heights 100 and 50 fill
        // 16-116 and 132-182, and the object becomes 198 high.
        y -= spacing;
    }
    RectTransform& own = Object().Layout();
    own.anchorMax.y = own.anchorMin.y;
    own.offsetMax.y = own.offsetMin.y + y + paddingBottom;
}

} // namespace pellmoor
