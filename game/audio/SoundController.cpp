/*
 * Keeps one effects source across scenes and starts every clip on it as a one-shot. OnCreate
 * settles which copy stays, both named clips go through PlayCustomClip, and the mute calls act on
 * that same source. Without a live source, playing and muting do nothing.
 */
#include "game/audio/SoundController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace pellmoor {

void SoundController::OnCreate() {
    if (SoundController* live = instance.Live(); live != nullptr && live != this) {
        // Leaves before `instance` is written, so the earlier copy stays registered.
        GetEngine().Destroy(&Object());
        return;
    }
    instance = Handle<SoundController>(this);
    GetEngine().MarkSurviving(&Object());
}

void SoundController::PlayTransitionClip() {
    PlayCustomClip(TransitionClip);
}

void SoundController::PlayButtonClip() {
    PlayCustomClip(ButtonClip);
}

void SoundController::PlayCustomClip(const std::shared_ptr<const AudioClip>& clip) {
    // Muted or not, the one-shot is started: unmuting mid-sound then behaves like a volume change.
    if (AudioSource* source = src.Get()) {
        source->PlayOneShot(clip);
    }
}

void SoundController::SoundON() {
    if (AudioSource* source = src.Get()) {
        source->SetMute(false);
    }
}

void SoundController::SoundOFF() {
    if (AudioSource* source = src.Get()) {
        source->SetMute(true);
    }
}

} // namespace pellmoor
