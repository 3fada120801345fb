// Holds the pictures of the audio buttons and two plain toggles of stored values. The audio
// on/off button takes its two pictures from the copy created last (`Click`), which registers on
// creation, before any component's first run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

#include <array>
#include <string>

namespace pellmoor {

class Button;
class Image;

class ButtonActionController : public Component {
public:
    static inline ProcessState<Handle<ButtonActionController>> Click{};

    // Sprite names, in this order: audio on, audio off (shown by the on/off button), the sound
    // button after "SOUND" became 0, the sound button after "SOUND" became 1.
    std::array<std::string, 4> ButtonSprite;

    void OnCreate() override;

    // Flips the stored "MUSIC" value only; the button is ignored, and the new value is heard once an
    // on/off button next runs or at the next launch.
    void BMusic(Button* button);
    // Flips the stored "SOUND" value and shows the matching picture on `image`; no sound changes.
    void BSound(Image* image);
};

} // namespace pellmoor
