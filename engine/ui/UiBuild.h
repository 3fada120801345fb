// Small builders for screens put together in code (the game's scenes, the stand-in services'
// dialogs, sheets and ad overlays): a laid-out child, a filled image, a label that shrinks to fit,
// a band across a card.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace pellmoor {

class Engine;
class SceneObject;

SceneObject* MakeChild(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect);
Image* AddImage(SceneObject* object, Color color, float corner = 0.0f, bool raycast = false);
// Text that shrinks down to `smallest` of its size before it would overflow its rect.
Label* AddLabel(SceneObject* object, std::string text, float size, bool bold, Color color = Color{},
                float smallest = 0.6f);
// From `top` to `bottom` of the parent, measured from its top edge, inset at both sides.
RectTransform Band(float top, float bottom, float inset = 0.0f);

} // namespace pellmoor
