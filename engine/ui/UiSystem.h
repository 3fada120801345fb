// Where UI objects are on the canvas, in which order they draw, and who gets a press. The window's
// renderer and the driver both walk the scene through here, so what is drawn is what is hit.
#pragma once

#include "engine/core/FrameInput.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace pellmoor {

class Engine;
class SceneObject;
class InputField;

// Scale and translation from an object's layout rect to where it is drawn, after animations.
struct UiTransform {
    float sx = 1.0f, sy = 1.0f, tx = 0.0f, ty = 0.0f;
    RectF Apply(const RectF& r) const { return {r.x * sx + tx, r.y * sy + ty, r.w * sx, r.h * sy}; }
    UiTransform Then(const UiTransform& outer) const {
        return {sx * outer.sx, sy * outer.sy, tx * outer.sx + outer.tx, ty * outer.sy + outer.ty};
    }
};

struct UiVisit {
    SceneObject& object;
    RectF rect;                // on the canvas, animations applied
    float alpha;               // animated alpha multiplied down the hierarchy
    float rotation;            // degrees, own animation only
    std::optional<RectF> clip; // the scroll viewport this object draws inside
    RectF layout;              // on the canvas before any animation: what sprites and text are sized to
};

struct HitResult {
    SceneObject* target = nullptr;  // topmost raycast target under the point
    SceneObject* handler = nullptr; // nearest button or input field at or above it
    bool acted = false;             // the handler was interactable and ran
};

class UiSystem {
public:
    explicit UiSystem(Engine& engine) : m_Engine(engine) {}

    // Active objects in draw order: roots by sort order (then creation), each subtree depth first.
    void ForEachVisible(const std::function<void(const UiVisit&)>& visit) const;
    // Where an object is drawn, for taps and probes; empty when it is not active.
    std::optional<RectF> WorldRect(const SceneObject& object) const;
    // Every active object's rect from one walk: asking WorldRect of each object in turn walks the
    // whole tree for each.
    std::unordered_map<const SceneObject*, RectF> WorldRects() const;
    HitResult HitTest(Vec2 point) const;
    static bool IsRaycastTarget(const SceneObject& object);

    // Step 2 of the frame.
    void Deliver(const FrameInput& input);
    void Focus(InputField* field);
    // Tab's target: the next field of the same form, round to the first.
    InputField* NextFieldAfter(InputField& field) const;
    InputField* Focused() const;
    // What the last press of the last frame hit, for the driver's `tap`.
    const HitResult& LastPress() const { return m_LastPress; }

private:
    Engine& m_Engine;
    Handle<SceneObject> m_Pressed;
    Handle<InputField> m_Focused;
    HitResult m_LastPress;
    Handle<SceneObject> m_LastPressTarget;
    Handle<SceneObject> m_LastPressHandler;
};

} // namespace pellmoor
