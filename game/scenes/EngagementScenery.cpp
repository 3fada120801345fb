#include "game/scenes/EngagementScenery.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/content/Content.h"
#include "game/engagement/CrossPromotionInit.h"
#include "game/engagement/Rate.h"
#include "game/scenes/SceneStyle.h"
#include "game/scenes/SceneText.h"

#include <memory>

namespace pellmoor {

namespace {

constexpr float kPictureSize = 600.0f;
constexpr float kFrame = 18.0f;
constexpr float kCloseSize = style::kTouchTarget;

// The panel is full size from the first frame, fading in while the picture grows out of the
// middle; the close control follows once the picture has nearly arrived.
ClipPtr ScaleUpClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "ScaleUp";
    clip->Track("", AnimProperty::Scale, {{0.0, 1.0f}});
    clip->Track("", AnimProperty::Alpha, {{0.0, 0.0f}, {0.25, 1.0f, Ease::EaseOut}});
    clip->Track("Picture", AnimProperty::Scale, {{0.0, 0.3f}, {0.4, 1.0f, Ease::EaseOut}});
    clip->Track("CrossPromotionClose", AnimProperty::Scale,
                {{0.0, 0.0f}, {0.3, 0.0f}, {0.5, 1.0f, Ease::EaseOut}});
    return clip;
}

// The way back, ending at scale 0 so the closed panel neither shows nor takes presses.
ClipPtr ScaleDownClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "ScaleDown";
    clip->Track("CrossPromotionClose", AnimProperty::Scale, {{0.0, 1.0f}, {0.1, 0.0f, Ease::EaseIn}});
    clip->Track("Picture", AnimProperty::Scale, {{0.0, 1.0f}, {0.25, 0.3f, Ease::EaseIn}});
    clip->Track("", AnimProperty::Alpha, {{0.0, 1.0f}, {0.25, 0.0f, Ease::EaseIn}});
    clip->Track("", AnimProperty::Scale, {{0.0, 1.0f}, {0.25, 0.0f, Ease::Step}});
    return clip;
}

template <class Action>
void Bind(SceneObject* object, Action action) {
    object->GetComponent<Button>()->AddListener(std::move(action));
}

} // namespace

Rate* BuildRate(Engine& engine) {
    SceneObject* holder = engine.CreateObject("Rate");
    holder->SetSortOrder(kRateOverlaySortOrder);
    auto* rate = holder->AddComponent<Rate>();

    rate->LoadingUI =
        Handle<SceneObject>(MakeWaitingPanel(engine, holder, "RateLoadingUI", WaitingCard::PopsIn));
    return rate;
}

CrossPromotionInit* BuildCrossPromotion(Engine& engine) {
    SceneObject* holder = engine.CreateObject("CrossPromotionInit");
    holder->SetSortOrder(kCrossPromotionSortOrder);
    auto* promotion = holder->AddComponent<CrossPromotionInit>();
    const Handle<CrossPromotionInit> link(promotion);

    // The dim takes the presses meant for the game while the picture is up.
    SceneObject* panel = MakeBlocker(engine, holder, "CrossPromotion", style::kDim);
    panel->Animated().scale = {0.0f, 0.0f};
    auto* animation = panel->AddComponent<Animation>();
    animation->AddClip(ScaleUpClip());
    animation->AddClip(ScaleDownClip());
    auto* animator = panel->AddComponent<Animator>();
    animator->MapTrigger(CrossPromotionInit::kOpenTrigger, "ScaleUp");
    animator->MapTrigger(CrossPromotionInit::kCloseTrigger, "ScaleDown");

    // A rounded frame holds the picture, whatever its own corners; a tap anywhere on it counts.
    SceneObject* picture =
        MakeButton(engine, panel, "Picture", RectTransform::Box({0.5f, 0.5f}, {kPictureSize, kPictureSize}),
                   style::kSurfaceRaised, 36.0f);
    SceneObject* art = MakeImage(engine, picture, "Art", RectTransform::Fill(kFrame), style::kText);
    art->GetComponent<Image>()->preserveAspect = true;
    Bind(picture, [link] {
        if (CrossPromotionInit* live = link.Get()) {
            live->OpenURL();
        }
    });

    const float corner = kPictureSize * 0.5f - 10.0f;
    SceneObject* close =
        MakeButton(engine, panel, "CrossPromotionClose",
                   RectTransform::Box({0.5f, 0.5f}, {kCloseSize, kCloseSize}, {corner, -corner}),
                   style::kSurfaceRaised, kCloseSize * 0.5f);
    MakeSprite(engine, close, "Icon", RectTransform::Fill(26), "close");
    Bind(close, [link] {
        if (CrossPromotionInit* live = link.Get()) {
            live->CloseImage();
        }
    });

    promotion->img = Handle<Image>(art->GetComponent<Image>());
    promotion->_imgAnimator = Handle<Animator>(animator);
    return promotion;
}

} // namespace pellmoor
