// The UI widgets as plain components: what they show and how they answer presses. Front ends draw
// them; headless runs keep the same state without pixels.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pellmoor {

class SceneObject;
class Material;

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// A filled, optionally rounded rectangle, or a sprite from the content images tinted by colour.
class Image : public Component {
public:
    // The frame's walks look images up, the cut-out masks among them.
    using ComponentKind = Image;

    std::string sprite; // name under content/images without extension; empty draws a plain rect
    Color color{255, 255, 255, 255};
    float cornerRadius = 0.0f;
    bool raycastTarget = true;
    bool preserveAspect = false;
    // Optional rendering material (masks, effects); not owned, shared across copies.
    std::shared_ptr<Material> material;

    // What the front end actually draws with: `material` (or the default one) with the stencil
    // test of the masks around this image. Inside masks it is a new material on every read, so it
    // always follows the masks as they are now; nothing is cached.
    virtual std::shared_ptr<const Material> MaterialForRendering() const;
};

class Label final : public Component {
public:
    std::string text;
    float fontSize = 36.0f;
    Color color{255, 255, 255, 255};
    bool bold = false;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool wrap = true;
    // Shrinks the font, down to this size, until the text fits its rect; 0 keeps the size.
    float minFontSize = 0.0f;
    // A scale the game may step fontSize and minFontSize by at a moment's notice (0: none), so a
    // window can make the text at that size ahead, in a frame with time to spare.
    float steppedScale = 0.0f;
    bool raycastTarget = false;
};

// A pressable control. A press on a non-interactable button is swallowed without acting.
class Button final : public Component {
public:
    bool interactable = true;
    void AddListener(std::function<void()> handler) { m_Handlers.push_back(std::move(handler)); }
    void RemoveAllListeners() { m_Handlers.clear(); }
    size_t ListenerCount() const { return m_Handlers.size(); }
    // Runs the handlers bound in scene code, in binding order.
    void Click();
    // Told of every completed press and release over the button, interactable or not: what
    // answers the touch itself (its sound) rather than the action behind it.
    void AddPointerClickListener(std::function<void()> handler) {
        m_PointerClick.push_back(std::move(handler));
    }
    void PointerClick();

private:
    std::vector<std::function<void()>> m_Handlers;
    std::vector<std::function<void()>> m_PointerClick;
};

// Single or multi-line text entry, UTF-8 aware: the limit counts code points, backspace removes one.
class InputField final : public Component {
public:
    bool interactable = true;
    bool multiline = false;
    int characterLimit = 0; // 0: no limit
    std::string placeholder;
    float fontSize = 32.0f;
    // What Enter presses while the field has the focus: its form's send button.
    Handle<Button> submit;
    Color textColor{255, 255, 255, 255};
    Color placeholderColor{255, 255, 255, 120};

    const std::string& Text() const { return m_Text; }
    // Sets the text as code would, cut to the limit; listeners are told.
    void SetText(std::string text);
    void InsertText(std::string_view typed);
    void Backspace();

    bool IsFocused() const { return m_Focused; }
    const std::string& Composition() const { return m_Composition; }
    void SetComposition(std::string composition) { m_Composition = std::move(composition); }

    void AddValueChangedListener(std::function<void(const std::string&)> handler) {
        m_OnChanged.push_back(std::move(handler));
    }

private:
    friend class UiSystem;
    void NotifyChanged();
    std::string m_Text;
    std::string m_Composition;
    bool m_Focused = false;
    std::vector<std::function<void(const std::string&)>> m_OnChanged;
};

// A clipped viewport over a taller content child. Position 1 shows the top, 0 the bottom; values
// outside that range are kept as set and clamped when drawn.
class ScrollView final : public Component {
public:
    Handle<SceneObject> content;
    float verticalNormalizedPosition = 1.0f;
    // Moves the content by canvas pixels (a drag or a wheel step); positive shows what lies lower.
    void ScrollByPixels(float pixels, float contentHeight, float viewportHeight);
};

// Stacks the active children of its object from the top with spacing, and sizes the object to fit:
// the list of a scroll view.
class VerticalLayout : public Component {
public:
    float spacing = 16.0f;
    float paddingTop = 16.0f;
    float paddingBottom = 16.0f;
    // Heights come from each child's own rect (offsetMax.y - offsetMin.y).
    void Arrange();
};

} // namespace pellmoor
