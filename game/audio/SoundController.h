// The effects player: one source that every sound effect plays on as a one-shot, so effects mix and
// share one mute switch. One copy lives for the whole run; copies in scenes loaded later remove
// themselves. For now it plays the transition sound; the click sound and the audio switch join it
// with the rest of the audio work.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

#include <memory>

namespace pellmoor {

class SoundController : public Component {
public:
    static inline ProcessState<Handle<SoundController>> instance{};

    std::shared_ptr<const AudioClip> TransitionClip;
    Handle<AudioSource> src;

    void OnCreate() override;

    // Played when a whole or a closing transition starts.
    void PlayTransitionClip();
};

} // namespace pellmoor
