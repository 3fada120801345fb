// The effects player: one source that every sound effect plays on as a one-shot, so effects mix
// instead of cutting each other off and all of them follow one mute switch (the audio switch of
// the main menu). One copy lives for the whole run; copies in scenes loaded later remove themselves.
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
    std::shared_ptr<const AudioClip> ButtonClip;
    Handle<AudioSource> src;

    void OnCreate() override;

    // Played when a whole or a closing transition starts.
    void PlayTransitionClip();
    void PlayButtonClip();
    // Any clip the scene wants heard on the effects source.
    void PlayCustomClip(const std::shared_ptr<const AudioClip>& clip);
    void SoundON();
    void SoundOFF();
};

} // namespace pellmoor
