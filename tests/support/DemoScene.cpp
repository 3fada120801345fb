/*
 * Builds a canvas with a message label, two buttons that rewrite its text and a third that shows
 * or hides a translucent panel. The listeners capture handles by value and test what they yield
 * before use, since they run long after the builder has returned. Registration only hands the
 * builder to the engine under the demo index.
 */
#include "tests/support/DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"

namespace pellmoor {

namespace {

// The image and the button sit on one object and the caption on a child; callers add their
// listener afterwards through GetComponent.
SceneObject* MakeButton(Engine& engine, SceneObject* parent, const char* name, const char* caption,
                        Vec2 centre, Color color) {
    SceneObject* object = engine.CreateObject(name, parent);
    object->Layout() = RectTransform::Box({0.5f, 0.0f}, {520.0f, 160.0f}, {0.0f, centre.y});
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = 24.0f;
    object->AddComponent<Button>();
    SceneObject* label = engine.CreateObject("Label", object);
    auto* text = label->AddComponent<Label>();
    text->text = caption;
    text->bold = true;
    text->fontSize = 44.0f;
    return object;
}

} // namespace

void BuildDemoScene(Engine& engine) {
    SceneObject* canvas = engine.CreateObject("Canvas");
    auto* background = canvas->AddComponent<Image>();
    background->color = Color::Hex(0x141A33);

    SceneObject* message = engine.CreateObject("Message", canvas);
    message->Layout() = RectTransform::Box({0.5f, 0.0f}, {640.0f, 160.0f}, {0.0f, 260.0f});
    auto* label = message->AddComponent<Label>();
    label->text = "Ready";
    label->fontSize = 56.0f;
    label->bold = true;

    SceneObject* buttonA = MakeButton(engine, canvas, "ButtonA", "A", {0.0f, 560.0f}, Color::Hex(0xE5484D));
    SceneObject* buttonB = MakeButton(engine, canvas, "ButtonB", "B", {0.0f, 800.0f}, Color::Hex(0x3E63DD));
    // A handle rather than the raw pointer, which would dangle in the listeners if the label were
    // destroyed before a press.
    const Handle<Label> target(label);
    buttonA->GetComponent<Button>()->AddListener([target] {
        if (auto* l = target.Get()) {
            l->text = "A pressed";
        }
    });
    buttonB->GetComponent<Button>()->AddListener([target] {
        if (auto* l = target.Get()) {
            l->text = "B pressed";
        }
    });

    // Starts hidden; the toggle shows it over ButtonB.
    SceneObject* blocker = engine.CreateObject("Blocker", canvas);
    // The same offset as ButtonB and larger both ways, 600 by 220 against 520 by 160.
    blocker->Layout() = RectTransform::Box({0.5f, 0.0f}, {600.0f, 220.0f}, {0.0f, 800.0f});
    auto* shade = blocker->AddComponent<Image>();
    shade->color = Color{0, 0, 0, 160};
    shade->cornerRadius = 24.0f;
    blocker->SetActive(false);

    // Its offset is 280 from the panel's, more than the panel's height of 220, so the shown panel
    // leaves this button free to hide it again.
    SceneObject* toggle =
        MakeButton(engine, canvas, "ToggleBlocker", "Cover B", {0.0f, 1080.0f}, Color::Hex(0x2A3366));
    const Handle<SceneObject> panel(blocker);
    toggle->GetComponent<Button>()->AddListener([panel] {
        if (SceneObject* p = panel.Get()) {
            // The panel starts inactive, so the first press shows it and the second hides it.
            p->SetActive(!p->ActiveSelf());
        }
    });
}

void RegisterDemoScene(Engine& engine) {
    engine.RegisterScene(kDemoSceneIndex, "Demo", BuildDemoScene);
}

} // namespace pellmoor
