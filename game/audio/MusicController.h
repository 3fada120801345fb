// The background track: one looping source that plays from launch unless the player switched audio
// off. One copy lives for the whole run, so the track carries on across scene loads; copies in
// scenes loaded later remove themselves before they can touch it.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

#include <memory>

namespace pellmoor {

class MusicController : public Component {
public:
    static inline ProcessState<Handle<MusicController>> instance{};

    std::shared_ptr<const AudioClip> MainBGM;
    Handle<AudioSource> src;

    void OnCreate() override;
    void OnFirstRun() override;

    // Starts the track unless audio is switched off or it already plays.
    void PlayMainBGM();
    // The track from its beginning, looping, even when it was already playing.
    void MusicON();
    void MusicOFF();
};

} // namespace pellmoor
