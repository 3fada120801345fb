// The audio on/off button of the main menu. For now it only holds its picture; applying and flipping
// the stored switch come with the music and the effects switch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace pellmoor {

class Image;

class SoundMusicButtonControll : public Component {
public:
    Handle<Image> Music;

    // The button's press.
    void BMusic();
};

} // namespace pellmoor
