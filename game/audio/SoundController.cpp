#include "game/audio/SoundController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace pellmoor {

void SoundController::OnCreate() {
    if (SoundController* live = instance.Get().Get(); live != nullptr && live != this) {
        GetEngine().Destroy(&Object());
        return;
    }
    instance = Handle<SoundController>(this);
    GetEngine().MarkSurviving(&Object());
}

void SoundController::PlayTransitionClip() {
    if (AudioSource* source = src.Get()) {
        source->PlayOneShot(TransitionClip);
    }
}

} // namespace pellmoor
