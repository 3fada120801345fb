// Unanimated layout rects and scroll targets (UiGeometry.h).
#include "engine/ui/UiGeometry.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace pellmoor {

RectF LayoutRect(const SceneObject& object) {
    // Recurses up to the root, which resolves against the whole canvas, so the cost grows with the
    // object's depth.
    const RectF parent = object.Parent() != nullptr ? LayoutRect(*object.Parent())
                                                    : RectF{0.0f, 0.0f, kCanvasWidth, kCanvasHeight};
    return object.Layout().Resolve(parent);
}

ScrollTarget ScrollTargetAt(Engine& engine, Vec2 point) {
    const HitResult hit = engine.Ui().HitTest(point);
    for (SceneObject* node = hit.target; node != nullptr; node = node->Parent()) {
        auto* view = node->GetComponent<ScrollView>();
        // A disabled view is passed over, so an enabled one further out can still take the scroll.
        if (view == nullptr || !view->IsActiveAndEnabled()) {
            continue;
        }
        SceneObject* content = view->content.Get();
        // The nearest enabled view decides: if its content is gone, the search ends with a null
        // view and no outer one is tried.
        if (content == nullptr) {
            return {};
        }
        const RectF viewport = LayoutRect(*node);
        return {view, content->Layout().Resolve(viewport).h, viewport.h};
    }
    return {};
}

} // namespace pellmoor
