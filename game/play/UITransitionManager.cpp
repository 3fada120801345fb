#include "game/play/UITransitionManager.h"

#include "engine/core/SceneObject.h"
#include "game/audio/SoundController.h"

namespace pellmoor {

void UITransitionManager::OnCreate() {
    instance = Handle<UITransitionManager>(this);
}

void UITransitionManager::OnFirstRun() {
    if (SceneObject* overlay = TransitionUI.Get()) {
        overlay->SetActive(true);
    }
}

bool UITransitionManager::OnMessage(std::string_view name, std::string_view /*argument*/) {
    if (name == "CloseTransition") {
        CloseTransition();
        return true;
    }
    return false;
}

void UITransitionManager::ShowTransition(std::function<void()> callback) {
    Begin("WholeTransition", std::move(callback));
}

void UITransitionManager::ShowCloseTransition(std::function<void()> callback) {
    Begin("CloseTransition", std::move(callback));
}

void UITransitionManager::Begin(std::string_view clip, std::function<void()> callback) {
    if (Animation* animation = TransitionAnim.Get()) {
        animation->Play(clip);
    }
    // A newer request wins: only the latest screen change is still wanted.
    TransitionCallback = std::move(callback);
    if (SoundController* sound = SoundController::instance.Live()) {
        sound->PlayTransitionClip();
    }
}

void UITransitionManager::ShowOpenTransition() {
    if (Animation* animation = TransitionAnim.Get()) {
        animation->Play("OpenTransition");
    }
}

void UITransitionManager::CloseTransition() {
    if (!TransitionCallback) {
        return;
    }
    // Run a copy: the callback may ask for another transition, and a function must not be
    // overwritten while it runs. Clearing afterwards drops a callback stored that way; ours swap a
    // panel or load a scene and never chain transitions.
    const std::function<void()> callback = TransitionCallback;
    callback();
    TransitionCallback = nullptr;
}

} // namespace pellmoor
