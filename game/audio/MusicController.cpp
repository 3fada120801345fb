#include "game/audio/MusicController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Settings.h"

namespace pellmoor {

void MusicController::OnCreate() {
    if (MusicController* live = instance.Live(); live != nullptr && live != this) {
        GetEngine().Destroy(&Object());
        return;
    }
    instance = Handle<MusicController>(this);
    GetEngine().MarkSurviving(&Object());
}

void MusicController::OnFirstRun() {
    PlayMainBGM();
}

void MusicController::PlayMainBGM() {
    // 1 is the player's "all audio off"; anything else, or nothing stored yet, means on.
    if (GetEngine().GetSettings().GetInt("MUSIC", 0) == 1) {
        return;
    }
    AudioSource* source = src.Get();
    if (source == nullptr || source->IsPlaying()) {
        return;
    }
    source->clip = MainBGM;
    // Looping is set before Play: the mixer takes the loop count when a sound starts, so a loop
    // asked for afterwards would end the track after one pass.
    source->loop = true;
    source->Play();
}

void MusicController::MusicON() {
    if (AudioSource* source = src.Get()) {
        source->clip = MainBGM;
        source->loop = true;
        source->Play();
    }
}

void MusicController::MusicOFF() {
    if (AudioSource* source = src.Get()) {
        source->Stop();
    }
}

} // namespace pellmoor
