#include "game/audio/SoundMusicButtonControll.h"

namespace pellmoor {

void SoundMusicButtonControll::BMusic() {
    // Nothing to switch yet: the track and the effects switch arrive with the audio work.
}

} // namespace pellmoor
