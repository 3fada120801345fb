// Small UI facts a front end needs beyond what the engine's walk reports: an object's rect before
// animations (text and masks are made at that size, scroll distances are measured in it) and the
// scroll view that a point would scroll.
#pragma once

#include "engine/core/Geometry.h"

namespace pellmoor {

class Engine;
class SceneObject;
class ScrollView;

// The object's layout rect on the canvas, ignoring every animation and scroll position.
RectF LayoutRect(const SceneObject& object);

struct ScrollTarget {
    ScrollView* view = nullptr;
    float contentHeight = 0.0f;
    float viewportHeight = 0.0f;
};

// The scroll view holding whatever a press at `point` would reach: the topmost raycast target there
// or one of its ancestors. A panel over a list therefore keeps the wheel from scrolling it.
ScrollTarget ScrollTargetAt(Engine& engine, Vec2 point);

} // namespace pellmoor
