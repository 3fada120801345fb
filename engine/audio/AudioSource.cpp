/*
 * Keeps the play state of one emitter and passes each change on to the engine's audio backend.
 * Whether a clip still plays is worked out from game time, not asked of the backend. Teardown
 * makes the backend forget the source before the object is freed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"

namespace pellmoor {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), loop(other.loop), playOnCreate(other.playOnCreate),
      volume(other.volume), m_Mute(other.m_Mute) {}

void AudioSource::OnCreate() {
    if (playOnCreate) {
        Play();
    }
}

void AudioSource::OnTeardown() {
    GetEngine().Audio().Forget(*this);
    m_Playing = false;
}

void AudioSource::Play() {
    if (!clip) {
        return;
    }
    m_Playing = true;
    m_StartedAt = GetEngine().Time();
    GetEngine().Audio().Play(*this);
}

void AudioSource::Stop() {
    if (!m_Playing) {
        return;
    }
    m_Playing = false;
    GetEngine().Audio().Stop(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot) {
    if (!oneShot) {
        return;
    }
    m_LastOneShot = oneShot->name;
    GetEngine().Audio().PlayOneShot(*this, *oneShot);
}

bool AudioSource::IsPlaying() const {
    if (!m_Playing || !clip) {
        return false;
    }
    // Nothing clears m_Playing when a clip runs out; a 2 second clip started at 10 stops counting
    // as playing at 12.
    return loop || GetEngine().Time() - m_StartedAt < clip->lengthSeconds;
}

void AudioSource::SetMute(bool mute) {
    if (m_Mute == mute) {
        return;
    }
    m_Mute = mute;
    GetEngine().Audio().SetMute(*this, mute);
}

} // namespace pellmoor
