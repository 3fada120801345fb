/*
 * Creates scene objects and fills in their widgets in one call each; the returned pointers let the
 * caller go on setting fields.
 */
#include "engine/ui/UiBuild.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace pellmoor {

SceneObject* MakeChild(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect) {
    SceneObject* object = engine.CreateObject(std::move(name), parent);
    object->Layout() = rect;
    return object;
}

Image* AddImage(SceneObject* object, Color color, float corner, bool raycast) {
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = corner;
    image->raycastTarget = raycast;
    return image;
}

Label* AddLabel(SceneObject* object, std::string text, float size, bool bold, Color color, float smallest) {
    auto* label = object->AddComponent<Label>();
    label->text = std::move(text);
    label->fontSize = size;
    label->bold = bold;
    label->color = color;
    // Size 40 with smallest 0.6 gives a minimum of 24.
    label->minFontSize = size * smallest;
    return label;
}

RectTransform Band(float top, float bottom, float inset) {
    // The right inset is negative because it moves inwards: Band(20, 60, 10) in a parent 300 wide
    // covers x 10 to 290, y 20 to 60.
    return {{0.0f, 0.0f}, {1.0f, 0.0f}, {inset, top}, {-inset, bottom}};
}

} // namespace pellmoor
