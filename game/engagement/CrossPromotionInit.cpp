/*
 * Downloads a promotional picture, puts it on an image widget and plays its opening animation.
 * LoadImage checks the shared state and starts a routine that waits for the download, registers
 * the texture as a runtime sprite and then opens the picture. Giving up along the way leaves
 * TestAdShow::CrossShown unset, so a later call can try again; opening sets it, and that blocks
 * further attempts.
 */
#include "game/engagement/CrossPromotionInit.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/ads/TestAdShow.h"
#include "platform/links/UrlOpener.h"
#include "platform/pictures/PictureDownloader.h"
#include "platform/pictures/RuntimeSprites.h"

namespace pellmoor {

AtomicProcessState<bool> CrossPromotionInit::CrossPromotionEnabled{false};
AtomicProcessText CrossPromotionInit::CrossPromotionImageURL;
AtomicProcessText CrossPromotionInit::CrossPromotionURL;

void CrossPromotionInit::OnCreate() {
    GetEngine().MarkSurviving(&Object());
    // Only a different live copy makes this one give way; an empty or dead handle lets it take
    // over the instance.
    if (CrossPromotionInit* live = instance.Live(); live != nullptr && live != this) {
        // A later load of the menu: the first copy keeps serving, with its picture and its state.
        GetEngine().Destroy(&Object());
        return;
    }
    instance = Handle<CrossPromotionInit>(this);
}

void CrossPromotionInit::LoadImage() {
    if (TestAdShow::CrossShown) {
        return;
    }
    if (!CrossPromotionEnabled) {
        GetLog().Info("Cross-promotion is disabled; it is switched on with \"CrossPromotionEnabled\" in the "
                      "remote configuration");
        return;
    }
    StartRoutine(SetImageTexture());
}

// Runs as a coroutine: the await lets frames go on during the download, so state checked before it
// may have changed afterwards.
Routine CrossPromotionInit::SetImageTexture() {
    PictureDownloader* web = GetEngine().Service<PictureDownloader>();
    if (web == nullptr) {
        GetLog().Warning("No picture download on this platform; the cross-promotion shows nothing");
        co_return;
    }
    const PictureResponse response = co_await web->GetTexture(CrossPromotionImageURL.GetOr());
    if (response.result != WebRequestResult::Success || !response.texture) {
        GetLog().Info(response.error);
        co_return;
    }
    // Two game starts in quick succession each download; only the first to arrive opens.
    if (TestAdShow::CrossShown) {
        co_return;
    }
    RuntimeSprites* sprites = GetEngine().Service<RuntimeSprites>();
    if (sprites == nullptr) {
        GetLog().Warning(
            "No way to draw a downloaded picture on this platform; the cross-promotion shows nothing");
        co_return;
    }
    // The new sprite is registered before the old one is removed, and the widget then refers to it
    // by the returned name.
    const std::string sprite = sprites->Add(RuntimeSprite::WholeTexture(response.texture, kPixelsPerUnit));
    if (Image* picture = img.Get()) {
        // Only names made at run time are removed; the sprite the widget was designed with is not
        // in that registry's care.
        if (IsRuntimeSpriteName(picture->sprite)) {
            sprites->Remove(picture->sprite);
        }
        picture->sprite = sprite;
    }
    OpenImage();
}

void CrossPromotionInit::OpenImage() {
    // Set even when no animator is live, so the picture counts as shown from here on, and
    // CloseImage does not clear it.
    TestAdShow::CrossShown = true;
    if (Animator* animator = _imgAnimator.Get()) {
        animator->SetTrigger(kOpenTrigger);
    }
}

void CrossPromotionInit::CloseImage() {
    if (Animator* animator = _imgAnimator.Get()) {
        animator->SetTrigger(kCloseTrigger);
    }
}

void CrossPromotionInit::OpenURL() {
    if (UrlOpener* opener = GetEngine().Service<UrlOpener>()) {
        // An unset or unsafe address is refused there, with a log line.
        opener->OpenURL(CrossPromotionURL.GetOr());
    } else {
        GetLog().Warning("No way to open the promoted app's page on this platform");
    }
}

} // namespace pellmoor
