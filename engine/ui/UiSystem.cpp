/*
 * Walks the scene tree in draw order to work out where active objects land on the canvas, and
 * builds rect queries, hit tests and field order on that one walk. Walk passes layout rect,
 * transform, alpha and clip from parent to child, and ForEachVisible hands each result to a
 * visitor. Deliver handles a frame's pointer events before its text, so a tap that moves the focus
 * decides which field gets the typing of the same frame. The pressed control and the focused field
 * outlast a call, so they are kept in handles.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"

#include <algorithm>

namespace pellmoor {

namespace {

const RectF kCanvas{0.0f, 0.0f, kCanvasWidth, kCanvasHeight};

// The c - c * scale part keeps the centre in place: with centre x 100 and scale 2 it is -100, and
// 100 * 2 - 100 is 100 again.
UiTransform OwnAnimation(const SceneObject& object, const RectF& layoutRect) {
    const AnimatedTransform& anim = object.Animated();
    const Vec2 c = layoutRect.Center();
    // Scale about the centre, then move by the animated offset.
    return {anim.scale.x, anim.scale.y, c.x - c.x * anim.scale.x + anim.offset.x,
            c.y - c.y * anim.scale.y + anim.offset.y};
}

// How far a scroll view's content is moved up for its current position.
float ScrollOffset(const ScrollView& view, const RectF& viewport, const RectF& contentRect) {
    const float travel = contentRect.h - viewport.h;
    // Content no taller than the viewport stays at the top, whatever the position says.
    if (travel <= 0.0f) {
        return 0.0f;
    }
    const float position = std::clamp(view.verticalNormalizedPosition, 0.0f, 1.0f);
    // Position 1 is the top and 0 the bottom: content 1000 high in a viewport of 400 has 600 of
    // travel, so position 0.25 moves it up by 450.
    return (1.0f - position) * travel;
}

RectF Intersect(const RectF& a, const RectF& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    // Rects that do not overlap get size zero, not a negative one: spans 0 to 100 and 150 to 200
    // give x0 150, x1 100 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct WalkState {
    RectF layoutRect; // in the parent's unanimated space
    UiTransform toCanvas;
    float alpha;
    std::optional<RectF> clip;
};

template <class Visit>
void Walk(SceneObject& object, const WalkState& parent, const Visit& visit) {
    // Returning here skips the whole subtree, so nothing below an inactive or dying object is
    // visited or hit.
    if (!object.ActiveInHierarchy() || object.IsPendingDestroy()) {
        return;
    }
    // Layout uses the parent's unanimated rect, and animation travels separately in toCanvas;
    // resolving against the drawn rect would apply the parent's scale twice.
    const RectF layoutRect = object.Layout().Resolve(parent.layoutRect);
    WalkState own{layoutRect, OwnAnimation(object, layoutRect).Then(parent.toCanvas),
                  parent.alpha * object.Animated().alpha, parent.clip};
    const RectF drawn = own.toCanvas.Apply(layoutRect);
    // Visited before its children, so they count as on top of it. It gets the clip from above,
    // because a scroll view's own rect clips only its content.
    visit(UiVisit{object, drawn, own.alpha, object.Animated().rotation, parent.clip, layoutRect});

    const ScrollView* scroll = object.GetComponent<ScrollView>();
    for (size_t i = 0; i < object.Children().size(); ++i) {
        SceneObject& child = *object.Children()[i];
        if (scroll != nullptr && scroll->content.Get() == &child) {
            WalkState inner = own;
            // Needed here only for the content's height; the nested Walk resolves the layout again
            // for itself.
            const RectF contentRect = child.Layout().Resolve(layoutRect);
            inner.toCanvas =
                UiTransform{1, 1, 0, -ScrollOffset(*scroll, layoutRect, contentRect)}.Then(own.toCanvas);
            // Intersecting keeps content of a nested scroll view inside the outer one as well.
            inner.clip = own.clip ? Intersect(*own.clip, drawn) : drawn;
            Walk(child, inner, visit);
        } else {
            // Children other than the content neither scroll nor take on the scroll view's clip.
            Walk(child, own, visit);
        }
    }
}

std::vector<SceneObject*> RootsInDrawOrder(const Engine& engine) {
    std::vector<SceneObject*> roots;
    roots.reserve(engine.Roots().size());
    for (const auto& root : engine.Roots()) {
        roots.push_back(root.get());
    }
    // The sort must be stable: roots with equal sort order keep the engine's order, and hit
    // testing depends on it.
    std::stable_sort(roots.begin(), roots.end(), [](const SceneObject* a, const SceneObject* b) {
        return a->SortOrder() < b->SortOrder();
    });
    return roots;
}

} // namespace

void UiSystem::ForEachVisible(const std::function<void(const UiVisit&)>& visit) const {
    const WalkState canvas{kCanvas, UiTransform{}, 1.0f, std::nullopt};
    for (SceneObject* root : RootsInDrawOrder(m_Engine)) {
        Walk(*root, canvas, visit);
    }
}

std::optional<RectF> UiSystem::WorldRect(const SceneObject& object) const {
    std::optional<RectF> found;
    // An object the walk does not reach, such as an inactive one, leaves the result empty.
    ForEachVisible([&](const UiVisit& v) {
        if (&v.object == &object) {
            found = v.rect;
        }
    });
    return found;
}

std::unordered_map<const SceneObject*, RectF> UiSystem::WorldRects() const {
    std::unordered_map<const SceneObject*, RectF> rects;
    // The keys are plain addresses and do not keep the objects alive.
    ForEachVisible([&](const UiVisit& v) { rects.insert_or_assign(&v.object, v.rect); });
    return rects;
}

bool UiSystem::IsRaycastTarget(const SceneObject& object) {
    // Buttons and input fields count by their presence alone; Deliver checks their state before
    // acting.
    if (object.GetComponent<Button>() != nullptr || object.GetComponent<InputField>() != nullptr) {
        return true;
    }
    if (const auto* image = object.GetComponent<Image>(); image != nullptr && image->raycastTarget) {
        return true;
    }
    if (const auto* label = object.GetComponent<Label>(); label != nullptr && label->raycastTarget) {
        return true;
    }
    return false;
}

HitResult UiSystem::HitTest(Vec2 point) const {
    HitResult result;
    // Later in draw order is on top, so the last match wins.
    ForEachVisible([&](const UiVisit& v) {
        // Content scrolled out of view cannot be hit, even where its rect contains the point.
        if (v.clip && !v.clip->Contains(point)) {
            return;
        }
        if (v.rect.Contains(point) && IsRaycastTarget(v.object)) {
            result.target = &v.object;
        }
    });
    // The nearest control at or above the target handles the hit, so a raycast label inside a
    // button leads to that button. Without one, handler stays null.
    for (SceneObject* node = result.target; node != nullptr; node = node->Parent()) {
        if (node->GetComponent<Button>() != nullptr || node->GetComponent<InputField>() != nullptr) {
            result.handler = node;
            break;
        }
    }
    return result;
}

InputField* UiSystem::Focused() const {
    return m_Focused.Get();
}

InputField* UiSystem::NextFieldAfter(InputField& field) const {
    // The fields of the same form (children of one card), in the order they are drawn.
    std::vector<InputField*> form;
    ForEachVisible([&](const UiVisit& v) {
        auto* candidate = v.object.GetComponent<InputField>();
        if (candidate != nullptr && candidate->interactable && candidate->IsActiveAndEnabled() &&
            v.object.Parent() == field.Object().Parent()) {
            form.push_back(candidate);
        }
    });
    const auto here = std::find(form.begin(), form.end(), &field);
    // A field that is hidden or not interactable is missing from the list, and focus then stays
    // with it.
    if (here == form.end()) {
        return &field;
    }
    // Wraps round: after the last of three fields comes the first, and a lone field is followed by
    // itself.
    return std::next(here) != form.end() ? *std::next(here) : form.front();
}

void UiSystem::Focus(InputField* field) {
    // Focusing the same field again keeps its unfinished composition.
    if (InputField* old = m_Focused.Get(); old != nullptr && old != field) {
        old->m_Focused = false;
        old->m_Composition.clear();
    }
    m_Focused = field;
    if (field != nullptr) {
        field->m_Focused = true;
    }
}

void UiSystem::Deliver(const FrameInput& input) {
    for (const PointerEvent& event : input.pointer) {
        // Tested afresh for each event, because an earlier click in this frame may have changed
        // the scene.
        const HitResult hit = HitTest(event.position);
        if (event.kind == PointerEvent::Kind::Press) {
            m_Pressed = hit.handler;
            m_LastPress = hit;
            m_LastPress.acted = false;
            m_LastPressTarget = hit.target;
            m_LastPressHandler = hit.handler;
            continue;
        }
        // A release completes the press only over the control that was pressed.
        SceneObject* pressed = m_Pressed.Get();
        // Cleared on every release, so a second release without a new press activates nothing.
        m_Pressed.Reset();
        if (pressed == nullptr || hit.handler != pressed) {
            // An abandoned press drops the focus unless the release lands on an input field. A
            // completed tap on a button does not come this way, so the field being typed in keeps
            // its focus.
            if (hit.handler == nullptr || hit.handler->GetComponent<InputField>() == nullptr) {
                Focus(nullptr);
            }
            continue;
        }
        if (auto* button = pressed->GetComponent<Button>()) {
            if (button->IsActiveAndEnabled()) {
                button->PointerClick();
            }
            // A button that is not interactable still gets PointerClick above, but no Click, and
            // acted stays false.
            if (button->interactable && button->IsActiveAndEnabled()) {
                m_LastPress.acted = true;
                button->Click();
            }
        } else if (auto* field = pressed->GetComponent<InputField>()) {
            if (field->interactable && field->IsActiveAndEnabled()) {
                m_LastPress.acted = true;
                Focus(field);
            }
        }
    }
    // Handles keep the last press honest if its objects were destroyed since.
    m_LastPress.target = m_LastPressTarget.Get();
    m_LastPress.handler = m_LastPressHandler.Get();

    InputField* field = m_Focused.Get();
    // The clicks above may have disabled the focused field, so it is checked before any text
    // reaches it.
    if (field != nullptr && (!field->IsActiveAndEnabled() || !field->interactable)) {
        Focus(nullptr);
        field = nullptr;
    }
    if (field == nullptr) {
        return;
    }
    for (const TextEvent& event : input.text) {
        if (field == nullptr) {
            break; // a submit closed the form
        }
        switch (event.kind) {
        case TextEvent::Kind::Text:
            field->InsertText(event.text);
            break;
        case TextEvent::Kind::Backspace:
            field->Backspace();
            break;
        case TextEvent::Kind::NextField:
            Focus(NextFieldAfter(*field));
            // Later events of this frame go to the new field: "a", NextField, "b" puts "b" in the
            // next one.
            field = m_Focused.Get();
            break;
        case TextEvent::Kind::Submit:
            if (Button* send = field->submit.Get(); send != nullptr && send->IsActiveAndEnabled()) {
                // As a tap on it would: its sound, then its action if it is open.
                send->PointerClick();
                if (send->interactable) {
                    send->Click();
                }
                // The click may have moved the focus or destroyed the field, so the old pointer
                // cannot be used again.
                field = m_Focused.Get();
                if (field != nullptr && !field->IsActiveAndEnabled()) {
                    Focus(nullptr);
                    field = nullptr;
                }
            } else if (field->multiline) {
                // Reached only without an active submit button; a single-line field ignores the
                // event.
                field->InsertText("\n");
            }
            break;
        }
    }
    if (input.composition) {
        field->SetComposition(*input.composition);
    }
}

} // namespace pellmoor
