/*
 * Registers the latest copy as the shared one and flips stored audio values, leaving the sources
 * themselves alone.
 */
#include "game/audio/ButtonActionController.h"

#include "engine/core/Engine.h"
#include "engine/io/Settings.h"
#include "engine/ui/Widgets.h"

namespace pellmoor {

void ButtonActionController::OnCreate() {
    Click = Handle<ButtonActionController>(this);
}

void ButtonActionController::BMusic(Button* /*button*/) {
    Settings& settings = GetEngine().GetSettings();
    settings.SetInt("MUSIC", settings.GetInt("MUSIC", 0) == 1 ? 0 : 1);
}

void ButtonActionController::BSound(Image* image) {
    Settings& settings = GetEngine().GetSettings();
    // Unset reads as 0, so a first press stores 1 and picks picture 3; the next stores 0 and picks
    // picture 2.
    const bool wasOne = settings.GetInt("SOUND", 0) == 1;
    settings.SetInt("SOUND", wasOne ? 0 : 1);
    if (image != nullptr) {
        image->sprite = ButtonSprite[wasOne ? 2 : 3];
    }
}

} // namespace pellmoor
