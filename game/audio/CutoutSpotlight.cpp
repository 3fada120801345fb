/*
 * Builds and runs a dimmed overlay with a hole over one category card. BuildCategorySpotlight
 * nests three objects, root, hole and dim, and gives the component on the root its handles. From
 * then on OnFirstRun and OnUpdate call Place, which lays the hole and the dim around the target.
 * The root's clip fades the overlay and ends in an event that OnMessage answers by switching the
 * root off, while a second clip pulses the hole.
 */
#include "game/audio/CutoutSpotlight.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/audio/CutoutMaskUI.h"

#include <memory>

namespace pellmoor {

namespace {

// The dim reaches this far past the canvas, so the pulse never shows its edge.
constexpr float kOverscan = 160.0f;
constexpr float kHoleCorner = 36.0f;
constexpr Color kDimColor{8, 11, 26, 175};
constexpr const char* kEndEvent = "EndSpotlight";

// After the cards have popped in: fade in, hold, fade out, then put itself away.
ClipPtr ShowClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "SpotlightShow";
    clip->Track(
        "", AnimProperty::Alpha,
        {{0.0, 0.0f}, {1.0, 0.0f}, {1.35, 1.0f, Ease::EaseOut}, {3.2, 1.0f}, {3.7, 0.0f, Ease::EaseIn}});
    // Fires at the time of the last alpha key, so the root is switched off when it is already
    // fully transparent.
    clip->Event(3.7, kEndEvent);
    return clip;
}

ClipPtr PulseClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "SpotlightPulse";
    clip->loop = true;
    clip->Track("", AnimProperty::Scale,
                {{0.0, 1.0f}, {0.7, 1.04f, Ease::EaseInOut}, {1.4, 1.0f, Ease::EaseInOut}});
    return clip;
}

// Depth-first search in child order, testing a child before its own subtree. Both the name prefix
// and a Button are required, so a mere container named "Category_..." is searched rather than
// returned.
SceneObject* FirstCategoryCard(SceneObject* node) {
    for (const auto& child : node->Children()) {
        if (child->Name().rfind("Category_", 0) == 0 && child->GetComponent<Button>() != nullptr) {
            return child.get();
        }
        if (SceneObject* found = FirstCategoryCard(child.get())) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void CutoutSpotlight::OnFirstRun() {
    if (Shown) {
        Object().SetActive(false);
        return;
    }
    // Set before Place, which may switch the object off again: a spotlight that finds no target
    // still counts as shown.
    Shown = true;
    Place();
}

void CutoutSpotlight::OnUpdate() {
    Place();
}

bool CutoutSpotlight::OnMessage(std::string_view name, std::string_view /*argument*/) {
    if (name != kEndEvent) {
        return false;
    }
    Object().SetActive(false);
    return true;
}

void CutoutSpotlight::Place() {
    SceneObject* hole = Hole.Get();
    SceneObject* dim = Dim.Get();
    SceneObject* target = Target.Get();
    const std::optional<RectF> rect = target != nullptr ? GetEngine().Ui().WorldRect(*target) : std::nullopt;
    if (hole == nullptr || dim == nullptr || !rect) {
        // Nothing to point at any more: a dim without its hole would only hide the screen.
        Object().SetActive(false);
        return;
    }
    const float x0 = rect->x - Padding;
    const float y0 = rect->y - Padding;
    const float x1 = rect->x + rect->w + Padding;
    const float y1 = rect->y + rect->h + Padding;
    // With a target at (100, 200) sized 300 by 80 and padding 14, the hole runs from (86, 186) to
    // (414, 294). The dim's left offset is then -86 - 160 = -246 from the hole's edge, which puts
    // it at -160 on the canvas.
    hole->Layout() = {{0, 0}, {0, 0}, {x0, y0}, {x1, y1}};
    // The dim hangs from the hole (a mask masks what lies under it) but covers the whole canvas.
    dim->Layout() = {{0, 0},
                     {1, 1},
                     {-x0 - kOverscan, -y0 - kOverscan},
                     {kCanvasWidth - x1 + kOverscan, kCanvasHeight - y1 + kOverscan}};
}

SceneObject* BuildCategorySpotlight(Engine& engine, SceneObject* panel) {
    SceneObject* card = FirstCategoryCard(panel);
    if (card == nullptr) {
        return nullptr;
    }
    SceneObject* root = engine.CreateObject("Spotlight", panel);
    root->Layout() = RectTransform::Fill();
    auto* show = root->AddComponent<Animation>();
    show->AddClip(ShowClip());
    show->playAutomatically = true;

    SceneObject* hole = engine.CreateObject("SpotlightHole", root);
    auto* shape = hole->AddComponent<Image>();
    shape->cornerRadius = kHoleCorner;
    shape->raycastTarget = false;
    // The rounded image only supplies the mask's shape; drawn as well, it would fill the hole.
    hole->AddComponent<Mask>()->showMaskGraphic = false;
    auto* pulse = hole->AddComponent<Animation>();
    pulse->AddClip(PulseClip());
    pulse->playAutomatically = true;

    SceneObject* dim = engine.CreateObject("SpotlightDim", hole);
    auto* cutout = dim->AddComponent<CutoutMaskUI>();
    cutout->color = kDimColor;
    cutout->raycastTarget = false;

    auto* spotlight = root->AddComponent<CutoutSpotlight>();
    // All three handles must be set before the first run, because Place switches the root off when
    // one of them yields nothing.
    spotlight->Target = Handle<SceneObject>(card);
    spotlight->Hole = Handle<SceneObject>(hole);
    spotlight->Dim = Handle<SceneObject>(dim);
    return root;
}

} // namespace pellmoor
