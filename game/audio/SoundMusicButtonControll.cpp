/*
 * Keeps the button's picture, the stored "MUSIC" value and the two audio players in step.
 * OnFirstRun applies the stored value without writing it, while BMusic writes the opposite one and
 * applies that.
 */
#include "game/audio/SoundMusicButtonControll.h"

#include "engine/core/Engine.h"
#include "engine/io/Settings.h"
#include "engine/ui/Widgets.h"
#include "game/audio/ButtonActionController.h"
#include "game/audio/MusicController.h"
#include "game/audio/SoundController.h"

namespace pellmoor {

void SoundMusicButtonControll::OnFirstRun() {
    if (GetEngine().GetSettings().GetInt("MUSIC", 0) == 1) {
        ShowPicture(1);
        AudioOff();
    } else {
        ShowPicture(0);
        AudioOn();
    }
}

void SoundMusicButtonControll::BMusic() {
    Settings& settings = GetEngine().GetSettings();
    // Only 1 counts as off, so with nothing stored yet the first press turns audio off and stores
    // 1.
    if (settings.GetInt("MUSIC", 0) == 1) {
        ShowPicture(0);
        settings.SetInt("MUSIC", 0);
        AudioOn();
    } else {
        ShowPicture(1);
        settings.SetInt("MUSIC", 1);
        AudioOff();
    }
}

// Index 0 is the picture for audio on, 1 for audio off. If the image or the picture holder is
// missing, the picture stays as it was and the audio still switches.
void SoundMusicButtonControll::ShowPicture(size_t index) {
    Image* image = Music.Get();
    ButtonActionController* pictures = ButtonActionController::Click.Live();
    if (image != nullptr && pictures != nullptr) {
        image->sprite = pictures->ButtonSprite[index];
    }
}

void SoundMusicButtonControll::AudioOn() {
    if (MusicController* music = MusicController::instance.Live()) {
        music->MusicON();
    }
    if (SoundController* sound = SoundController::instance.Live()) {
        sound->SoundON();
    }
}

void SoundMusicButtonControll::AudioOff() {
    if (MusicController* music = MusicController::instance.Live()) {
        music->MusicOFF();
    }
    if (SoundController* sound = SoundController::instance.Live()) {
        sound->SoundOFF();
    }
}

} // namespace pellmoor
