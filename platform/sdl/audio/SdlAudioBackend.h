// The window's audio: SDL2_mixer playing the engine's audio sources. Clips come from the content's
// audio folder as <name>.wav or <name>.ogg, decoded once and shared. A source's own clip (music, a
// loop) plays on a channel kept for sources, so one-shots can never cut it off; one-shots mix on
// whichever of the other channels is free and are dropped when all are busy, as a phone does with
// a burst of clicks. Mute is per source and covers its one-shots still sounding. With no audio
// device (the dummy or disk driver, or a device that will not open) the game runs silent, keeps
// the same state as the headless backend, and says so once in the log.
// Dependencies: SDL2 (audio subsystem, reference counted), SDL2_mixer.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace pellmoor {
class Log;
}

namespace pellmoor::sdl {

struct MixerLibrary;

// What the mixer mixes at. By default the device's own rate and channels (these are only where it
// starts), every clip converted to them once as it loads. `exact` keeps the mixer at this format
// whatever the device plays, and SDL converts each buffer on its way out instead: with the clips'
// own format, loading costs no conversion and a long clip a quarter of the memory, which is what a
// page's launch wants.
struct MixFormat {
    int frequency = 44100;
    int channels = 2;
    bool exact = false;
};

// When the device opens. A page's sound output takes the browser tens of milliseconds to open and
// plays nothing before the player's first touch anyway, so a page opens it after its first frame.
enum class DeviceOpening {
    AtOnce,
    // On OpenDevice(). Until then clips are handed out with their files' lengths (as when silent)
    // and decoded when the device opens; sources started meanwhile start then.
    Later,
};

class SdlAudioBackend final : public AudioBackend {
public:
    static constexpr int kSourceChannels = 8;
    static constexpr int kOneShotChannels = 24;

    // `acceptDummyDevice` lets tests mix into SDL's dummy driver, which plays to nowhere.
    SdlAudioBackend(std::string audioDir, Log& log, bool acceptDummyDevice = false, MixFormat mix = {},
                    DeviceOpening opening = DeviceOpening::AtOnce);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens a device left for later, and does nothing otherwise.
    void OpenDevice();
    bool IsOpen() const { return m_Open; }

    std::shared_ptr<const AudioClip> LoadClip(const std::string& name) override;
    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void PlayOneShot(AudioSource& source, const AudioClip& clip) override;
    void SetMute(AudioSource& source, bool mute) override;
    void Forget(AudioSource& source) override;

    // The app went to the background (true) or came back: everything pauses and resumes.
    void SetPaused(bool paused);

    // For the process's own exit: the device still closes, but SDL's ALSA driver is left running.
    // It looks for new devices on a thread that sleeps 100 ms at a time, and quitting the driver
    // waits for that thread to wake, which would hold the exit up to 100 ms for nothing the
    // player keeps; the process's end stops the thread instead.
    void LeaveDriverToProcessExit() { m_LeaveDriverToExit = true; }

    // The channel a source's own clip plays on, or -1; for tests.
    int SourceChannel(const AudioSource& source) const;
    // Channels still sounding a one-shot of this source; for tests.
    std::vector<int> OneShotChannels(const AudioSource& source) const;

private:
    void Open();
    void Decode(AudioClip& clip) const;
    int Volume(const AudioSource& source) const;
    int ClaimSourceChannel(const AudioSource& source);

    std::string m_AudioDir;
    Log& m_Log;
    bool m_AcceptDummyDevice;
    MixFormat m_Format;
    bool m_Waiting = false; // DeviceOpening::Later, until OpenDevice()
    bool m_SubsystemStarted = false;
    bool m_Open = false;
    bool m_LeaveDriverToExit = false;
    bool m_PausedWhileWaiting = false;
    const MixerLibrary* m_Mix = nullptr; // once a device was found
    int m_BytesPerSecond = 0;
    NullAudioBackend m_Silent;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> m_Clips;
    std::vector<std::shared_ptr<AudioClip>> m_ClipsToDecode; // handed out while waiting, in order
    std::vector<AudioSource*> m_PlaysWaiting;                // started while waiting, in order
    std::vector<const AudioSource*> m_ChannelOwner;          // who last started each channel
};

} // namespace pellmoor::sdl
