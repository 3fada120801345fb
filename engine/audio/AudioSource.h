// A sound emitter on a scene object: one clip that plays or loops, plus one-shots that mix over it.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace pellmoor {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnCreate = false;
    float volume = 1.0f;

    AudioSource() = default;
    AudioSource(const AudioSource& other);

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot);
    bool IsPlaying() const;
    bool Mute() const { return m_Mute; }
    void SetMute(bool mute);
    // Game time at which the current clip started; the backends use it for position.
    double StartedAt() const { return m_StartedAt; }
    const std::string& LastOneShot() const { return m_LastOneShot; }

    void OnCreate() override;
    void OnTeardown() override;

private:
    bool m_Playing = false;
    bool m_Mute = false;
    double m_StartedAt = 0.0;
    std::string m_LastOneShot;
};

} // namespace pellmoor
