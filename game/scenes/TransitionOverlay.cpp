/*
 * Builds the full-screen wipe and the three clips that move it: one covers and uncovers in a
 * single run, the other two do each half separately. The overlay enters from below, rests over the
 * screen and leaves at the top. Both covering clips fire the CloseTransition event once the screen
 * is hidden, and the manager on the same root receives handles to the animation and the overlay.
 */
#include "game/scenes/TransitionOverlay.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "game/play/UITransitionManager.h"
#include "game/scenes/SceneStyle.h"

#include <memory>

namespace pellmoor {

namespace {

// Thickness of the coloured strips, which lie outside the overlay's own rectangle and so add to
// the distance it must travel.
constexpr float kEdge = 28.0f;
// Far enough that the coloured edges are off the canvas too.
constexpr float kTravel = kCanvasHeight + kEdge + 12.0f;
constexpr double kCover = kTransitionCoverSeconds;
// A short rest at full cover after the event, before the uncovering starts.
constexpr double kHold = 0.12;
constexpr double kUncover = 0.4;

// With the cover time as zero point, the overlay rests until 0.12 s and is gone at 0.52 s.
ClipPtr WholeTransitionClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "WholeTransition";
    clip->Track("TransitionUI", AnimProperty::OffsetY,
                {{0.0, kTravel},
                 {kCover, 0.0f, Ease::EaseOut},
                 {kCover + kHold, 0.0f},
                 {kCover + kHold + kUncover, -kTravel, Ease::EaseIn}});
    clip->Event(kCover, "CloseTransition");
    return clip;
}

// Ends at offset 0, exactly where OpenTransition begins, so the two halves join without a jump.
ClipPtr CloseTransitionClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "CloseTransition";
    clip->Track("TransitionUI", AnimProperty::OffsetY, {{0.0, kTravel}, {kCover, 0.0f, Ease::EaseOut}});
    clip->Event(kCover, "CloseTransition");
    return clip;
}

ClipPtr OpenTransitionClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "OpenTransition";
    clip->Track("TransitionUI", AnimProperty::OffsetY, {{0.0, 0.0f}, {kUncover, -kTravel, Ease::EaseIn}});
    return clip;
}

} // namespace

UITransitionManager* BuildTransitionOverlay(Engine& engine) {
    // Has no parent, so the wipe stands apart from the scene's canvas and is ordered by its own
    // sort value.
    SceneObject* root = engine.CreateObject("TransitionAnim");
    root->SetSortOrder(kTransitionSortOrder);

    // Takes presses while it covers anything, so nobody taps a screen that is about to change.
    SceneObject* overlay = MakeBlocker(engine, root, "TransitionUI", style::kSurface);
    MakeImage(engine, overlay, "LeadingEdge", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -kEdge}, {0.0f, 0.0f}},
              style::kFirstSide);
    MakeImage(engine, overlay, "TrailingEdge", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, kEdge}},
              style::kSecondSide);
    // The game's mark: the two sides of a dilemma, side by side.
    MakeImage(engine, overlay, "MarkFirst", RectTransform::Box({0.5f, 0.5f}, {96.0f, 96.0f}, {-34.0f, 0.0f}),
              style::kFirstSide, 48.0f);
    // Slightly see-through, so the first disc still shows where the two overlap, a strip 28 units
    // wide.
    MakeImage(engine, overlay, "MarkSecond", RectTransform::Box({0.5f, 0.5f}, {96.0f, 96.0f}, {34.0f, 0.0f}),
              style::kSecondSide.WithAlpha(230), 48.0f);

    auto* animation = root->AddComponent<Animation>();
    animation->AddClip(WholeTransitionClip());
    animation->AddClip(CloseTransitionClip());
    animation->AddClip(OpenTransitionClip());
    // Playing by default means a freshly built scene starts covered and then uncovers itself.
    animation->SetDefaultClip("OpenTransition");
    animation->playAutomatically = true;

    auto* manager = root->AddComponent<UITransitionManager>();
    manager->TransitionAnim = Handle<Animation>(animation);
    manager->TransitionUI = Handle<SceneObject>(overlay);
    return manager;
}

} // namespace pellmoor
