// Audio clips and the backend that plays them. The window uses SDL_mixer; headless runs use the null
// backend, which keeps the same state (what plays, what loops, what is muted) without a device.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pellmoor {

class AudioSource;

struct AudioClip {
    std::string name;
    double lengthSeconds = 1.0;
    // Backend data (decoded samples); null in headless runs.
    std::shared_ptr<void> data;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Clips by name from the content's audio folder; the same name returns the same clip.
    virtual std::shared_ptr<const AudioClip> LoadClip(const std::string& name) = 0;
    virtual void Play(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    virtual void PlayOneShot(AudioSource& source, const AudioClip& clip) = 0;
    virtual void SetMute(AudioSource& source, bool mute) = 0;
    virtual void Forget(AudioSource& source) = 0; // the source is going away
};

// Keeps state only. Clip lengths come from a WAV header when the file exists, else one second.
class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(std::string audioDir = {}) : m_AudioDir(std::move(audioDir)) {}
    std::shared_ptr<const AudioClip> LoadClip(const std::string& name) override;
    void Play(AudioSource&) override {}
    void Stop(AudioSource&) override {}
    void PlayOneShot(AudioSource& source, const AudioClip& clip) override;
    void SetMute(AudioSource&, bool) override {}
    void Forget(AudioSource&) override {}

    const std::vector<std::string>& OneShots() const { return m_OneShots; }
    // The one-shots a player would have heard: those started on a source that was not muted.
    const std::vector<std::string>& AudibleOneShots() const { return m_Audible; }

private:
    std::string m_AudioDir;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> m_Clips;
    std::vector<std::string> m_OneShots;
    std::vector<std::string> m_Audible;
};

} // namespace pellmoor
