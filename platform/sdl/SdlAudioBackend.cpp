// The SDL_mixer audio backend of SdlAudioBackend.h. Dependencies: SDL2 audio, SDL2_mixer.
#include "platform/sdl/SdlAudioBackend.h"

#include "engine/audio/AudioSource.h"
#include "engine/io/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <filesystem>

namespace pellmoor::sdl {

namespace {

// Plays sounds through SDL_mixer on a fixed set of channels split in two: the low, reserved ones
// carry a source's own clip, the rest carry one-shots. m_ChannelOwner notes for each channel which
// source last used it, and stopping, muting and forgetting work from that table. LoadClip decodes
// a sound on first request and keeps the result by name. When the constructor cannot open a
// device, m_Open stays false and the calls either do nothing or go to m_Silent. The table holds
// bare pointers, so a source has to go through Forget before it is destroyed.
constexpr int kTotalChannels = SdlAudioBackend::kSourceChannels + SdlAudioBackend::kOneShotChannels;

// Null for a clip that was not found or not decoded; Play and PlayOneShot both test for that
// before they touch a channel.
Mix_Chunk* ChunkOf(const AudioClip& clip) {
    return static_cast<Mix_Chunk*>(clip.data.get());
}

// The file is closed here rather than by the mixer, which loses it when it cannot tell the format.
Mix_Chunk* LoadChunk(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // SDL_mixer reports errors through SDL's own error text, so the warning in LoadClip also
    // explains a file that would not open.
    if (file == nullptr) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    return chunk;
}

} // namespace

// Each early return leaves m_Open false, which is the silent mode. m_SubsystemStarted is kept
// apart from it because the audio subsystem may be running without an open mixer, and the
// destructor still has to release it.
SdlAudioBackend::SdlAudioBackend(std::string audioDir, Log& log, bool acceptDummyDevice)
    : m_AudioDir(std::move(audioDir)), m_Log(log), m_Silent(m_AudioDir),
      m_ChannelOwner(kTotalChannels, nullptr) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_Log.Warning(std::string("No audio device (") + SDL_GetError() + "); the game runs silent");
        return;
    }
    m_SubsystemStarted = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string driverName = driver != nullptr ? driver : "";
    // SDL can succeed with a driver that reaches no speakers, so success alone does not prove
    // there is a device. Callers that can do without real output pass acceptDummyDevice.
    if (!acceptDummyDevice && (driverName.empty() || driverName == "dummy" || driverName == "disk")) {
        m_Log.Warning("No audio device (audio driver \"" + driverName + "\"); the game runs silent");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        m_Log.Warning(std::string("No audio device (") + Mix_GetError() + "); the game runs silent");
        Mix_Quit();
        return;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Taken from what the device really opened with, which may differ from the request. For
    // example 44100 Hz, 2 channels and 16 bits give 44100 * 2 * 2 = 176400 bytes per second.
    m_BytesPerSecond = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    Mix_AllocateChannels(kTotalChannels);
    // Mix_PlayChannel(-1) never picks a reserved channel, which is what keeps one-shots off the loops.
    Mix_ReserveChannels(kSourceChannels);
    m_Open = true;
    m_Log.Info("Audio: " + driverName + " at " + std::to_string(frequency) + " Hz, " +
               std::to_string(channels) + " channels");
}

// Channels are halted before the device closes, and the mixer closes before the subsystem under it
// goes. SDL counts subsystem starts, so the quit here pairs with the one successful init.
SdlAudioBackend::~SdlAudioBackend() {
    if (m_Open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (m_SubsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The last one out shuts SDL down whole, which also closes its D-Bus connection.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
}

std::shared_ptr<const AudioClip> SdlAudioBackend::LoadClip(const std::string& name) {
    if (!m_Open) {
        return m_Silent.LoadClip(name);
    }
    // Failed loads are cached too, as clips without data, so a missing sound is looked for and
    // warned about once.
    if (auto it = m_Clips.find(name); it != m_Clips.end()) {
        return it->second;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    std::error_code ec;
    std::string path;
    // A .wav wins over an .ogg of the same name. The error_code overload makes an unreadable path
    // count as absent instead of throwing.
    for (const char* extension : {".wav", ".ogg"}) {
        if (std::filesystem::is_regular_file(m_AudioDir + "/" + name + extension, ec)) {
            path = m_AudioDir + "/" + name + extension;
            break;
        }
    }
    if (path.empty()) {
        m_Log.Warning("Sound \"" + name + "\" not found in " + m_AudioDir +
                      " (.wav or .ogg); it stays silent");
    } else if (Mix_Chunk* chunk = LoadChunk(path)) {
        // The deleter travels with the shared pointer, so the chunk lives as long as some holder
        // of the clip's data does.
        clip->data =
            std::shared_ptr<void>(chunk, [](void* data) { Mix_FreeChunk(static_cast<Mix_Chunk*>(data)); });
        if (m_BytesPerSecond > 0) {
            // The mixer converts samples to the device format on load, so alen is measured in the
            // same bytes as m_BytesPerSecond: 352800 bytes at 176400 per second last 2 seconds.
            clip->lengthSeconds = static_cast<double>(chunk->alen) / m_BytesPerSecond;
        }
    } else {
        m_Log.Warning("Sound " + path + " cannot be decoded: " + Mix_GetError() + "; it stays silent");
    }
    m_Clips[name] = clip;
    return clip;
}

int SdlAudioBackend::Volume(const AudioSource& source) const {
    if (source.Mute()) {
        return 0;
    }
    // Scales 0..1 to the mixer's 0..128 and drops the fraction: 0.3 gives 38.4, so 38.
    return static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

int SdlAudioBackend::SourceChannel(const AudioSource& source) const {
    for (int channel = 0; channel < kSourceChannels; ++channel) {
        if (m_ChannelOwner[channel] == &source) {
            return channel;
        }
    }
    return -1;
}

// A source keeps the channel it already has, so playing again restarts its sound instead of
// layering a second one. Otherwise it takes the first channel that is unowned or has finished; the
// former owner is simply overwritten and claims anew on its next Play.
int SdlAudioBackend::ClaimSourceChannel(const AudioSource& source) {
    if (const int own = SourceChannel(source); own >= 0) {
        return own;
    }
    for (int channel = 0; channel < kSourceChannels; ++channel) {
        if (m_ChannelOwner[channel] == nullptr || Mix_Playing(channel) == 0) {
            m_ChannelOwner[channel] = &source;
            return channel;
        }
    }
    return -1;
}

void SdlAudioBackend::Play(AudioSource& source) {
    if (!m_Open || !source.clip || ChunkOf(*source.clip) == nullptr) {
        return;
    }
    const int channel = ClaimSourceChannel(source);
    if (channel < 0) {
        m_Log.Warning("Sound \"" + source.clip->name + "\" not played: every source channel is busy");
        return;
    }
    // The old sound stops before the volume changes, and the volume is set before the new one
    // starts, because a channel keeps the last volume it was given.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, Volume(source));
    Mix_PlayChannel(channel, ChunkOf(*source.clip), source.loop ? -1 : 0);
}

void SdlAudioBackend::Stop(AudioSource& source) {
    if (!m_Open) {
        return;
    }
    if (const int channel = SourceChannel(source); channel >= 0) {
        Mix_HaltChannel(channel);
        m_ChannelOwner[channel] = nullptr;
    }
}

void SdlAudioBackend::PlayOneShot(AudioSource& source, const AudioClip& clip) {
    if (!m_Open) {
        m_Silent.PlayOneShot(source, clip);
        return;
    }
    Mix_Chunk* chunk = ChunkOf(clip);
    if (chunk == nullptr) {
        return;
    }
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    // With the one-shot channels all busy the sound is dropped without a warning.
    if (channel < 0) {
        return;
    }
    // Muted sources still play, silently, so unmuting mid-sound behaves like a volume change.
    Mix_Volume(channel, Volume(source));
    m_ChannelOwner[static_cast<size_t>(channel)] = &source;
}

std::vector<int> SdlAudioBackend::OneShotChannels(const AudioSource& source) const {
    std::vector<int> channels;
    if (!m_Open) {
        return channels;
    }
    for (int channel = kSourceChannels; channel < kTotalChannels; ++channel) {
        // Ownership outlasts the sound, as nothing clears it when a one-shot ends, so the channel
        // must also still be playing.
        if (m_ChannelOwner[static_cast<size_t>(channel)] == &source && Mix_Playing(channel) != 0) {
            channels.push_back(channel);
        }
    }
    return channels;
}

void SdlAudioBackend::SetMute(AudioSource& source, bool /*mute*/) {
    if (!m_Open) {
        return;
    }
    // The source already holds the new state; every channel it owns follows it.
    for (int channel = 0; channel < kTotalChannels; ++channel) {
        if (m_ChannelOwner[static_cast<size_t>(channel)] == &source) {
            Mix_Volume(channel, Volume(source));
        }
    }
}

// Covers both channel ranges. Clearing the owner matters even after the sound has ended: a new
// source allocated at the same address would otherwise match the old entry.
void SdlAudioBackend::Forget(AudioSource& source) {
    for (int channel = 0; channel < kTotalChannels; ++channel) {
        if (m_ChannelOwner[static_cast<size_t>(channel)] == &source) {
            if (m_Open) {
                Mix_HaltChannel(channel);
            }
            m_ChannelOwner[static_cast<size_t>(channel)] = nullptr;
        }
    }
}

void SdlAudioBackend::SetPaused(bool paused) {
    if (!m_Open) {
        return;
    }
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

} // namespace pellmoor::sdl
