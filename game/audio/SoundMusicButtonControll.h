// The audio on/off button. When it first runs it applies the stored switch ("MUSIC" = 1 is all
// audio off): picture, track and effects mute. A press flips the switch and stores it. Each load of
// a scene holding one reapplies the switch, so with audio on the track starts again from its top.
// Its two pictures come from `ButtonActionController::Click`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace pellmoor {

class Image;

class SoundMusicButtonControll : public Component {
public:
    Handle<Image> Music;

    void OnFirstRun() override;

    // The button's press.
    void BMusic();

private:
    void ShowPicture(size_t index);
    static void AudioOn();
    static void AudioOff();
};

} // namespace pellmoor
