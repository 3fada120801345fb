// The SDL_mixer audio backend of SdlAudioBackend.h. Dependencies: SDL2 audio, SDL2_mixer.
#include "platform/sdl/audio/SdlAudioBackend.h"

#include "engine/audio/AudioSource.h"
#include "engine/io/Log.h"
#include "platform/sdl/audio/MixerLibrary.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <utility>

namespace pellmoor::sdl {

namespace {

// Plays audio sources through a fixed set of mixer channels, and falls back to a silent backend
// when no device opens. Three states drive nearly every method: waiting for the device, open, or
// silent for good. While waiting, clips and started sources are queued, and OpenDevice works the
// queues off once Open has succeeded. Channels 0 to 7 belong to sources and 8 to 31 to one-shots.
// m_ChannelOwner records who last started each one, and an entry stays after its sound ends, so
// code that needs a sounding channel also asks the mixer.
constexpr int kTotalChannels = SdlAudioBackend::kSourceChannels + SdlAudioBackend::kOneShotChannels;

Mix_Chunk* ChunkOf(const AudioClip& clip) {
    return static_cast<Mix_Chunk*>(clip.data.get());
}

// The file is closed here rather than by the mixer, which loses it when it cannot tell the format.
Mix_Chunk* LoadChunk(const MixerLibrary& mix, const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    Mix_Chunk* chunk = mix.LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    return chunk;
}

} // namespace

SdlAudioBackend::SdlAudioBackend(std::string audioDir, Log& log, bool acceptDummyDevice, MixFormat mix,
                                 DeviceOpening opening)
    : m_AudioDir(std::move(audioDir)), m_Log(log), m_AcceptDummyDevice(acceptDummyDevice), m_Format(mix),
      m_Waiting(opening == DeviceOpening::Later), m_Silent(m_AudioDir),
      m_ChannelOwner(kTotalChannels, nullptr) {
    if (!m_Waiting) {
        Open();
    }
}

void SdlAudioBackend::OpenDevice() {
    if (!m_Waiting) {
        return;
    }
    // Cleared before anything else, so that the Play calls below reach the mixer instead of
    // queueing their sources again.
    m_Waiting = false;
    Open();
    if (!m_Open) {
        return; // the clips keep their files' lengths, as a silent game's do
    }
    // Decoding fills in the very clip objects already handed out, so their holders get the sound
    // without asking again. It comes before the queued plays because Play ignores a clip that has
    // no chunk.
    for (const std::shared_ptr<AudioClip>& clip : std::exchange(m_ClipsToDecode, {})) {
        Decode(*clip);
    }
    if (m_PausedWhileWaiting) {
        SetPaused(true);
    }
    for (AudioSource* source : std::exchange(m_PlaysWaiting, {})) {
        Play(*source);
    }
}

void SdlAudioBackend::Open() {
    const MixFormat& mix = m_Format;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_Log.Warning(std::string("No audio device (") + SDL_GetError() + "); the game runs silent");
        return;
    }
    // Set as soon as SDL's audio is up, so the destructor gives it back even when a later step
    // here fails and the game stays silent.
    m_SubsystemStarted = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string driverName = driver != nullptr ? driver : "";
    if (!m_AcceptDummyDevice && (driverName.empty() || driverName == "dummy" || driverName == "disk")) {
        m_Log.Warning("No audio device (audio driver \"" + driverName + "\"); the game runs silent");
        return;
    }
    std::string unavailable;
    m_Mix = Mixer(&unavailable);
    if (m_Mix == nullptr) {
        m_Log.Warning("No audio mixer (" + unavailable + "); the game runs silent");
        return;
    }
    m_Mix->Init(MIX_INIT_OGG);
    // With changes allowed, the device may settle on another rate or channel count than the one
    // asked for, which is why the real values are read back below.
    const int allowedChanges =
        mix.exact ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
    if (m_Mix->OpenAudioDevice(mix.frequency, MIX_DEFAULT_FORMAT, mix.channels, 1024, nullptr,
                               allowedChanges) != 0) {
        m_Log.Warning(std::string("No audio device (") + Mix_GetError() + "); the game runs silent");
        // Balances Init here, since the destructor shuts the mixer down only when m_Open was set.
        m_Mix->Quit();
        return;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    m_Mix->QuerySpec(&frequency, &format, &channels);
    // For 44100 Hz, 2 channels and 16-bit samples this is 44100 * 2 * 2 = 176400 bytes a second,
    // the figure Decode divides by to get a clip's length.
    m_BytesPerSecond = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    m_Mix->AllocateChannels(kTotalChannels);
    // Playing on channel -1 never picks a reserved channel, which is what keeps one-shots off the loops.
    m_Mix->ReserveChannels(kSourceChannels);
    m_Open = true;
    m_Log.Info("Audio: " + driverName + " at " + std::to_string(frequency) + " Hz, " +
               std::to_string(channels) + (channels == 1 ? " channel" : " channels"));
}

SdlAudioBackend::~SdlAudioBackend() {
    if (m_Open) {
        m_Mix->HaltChannel(-1);
        m_Mix->CloseAudio();
        m_Mix->Quit();
    }
    const char* driver = m_SubsystemStarted ? SDL_GetCurrentAudioDriver() : nullptr;
    if (m_LeaveDriverToExit && driver != nullptr && SDL_strcmp(driver, "alsa") == 0) {
        return;
    }
    if (m_SubsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The last one out shuts SDL down whole, which also closes its D-Bus connection.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
}

// While open or waiting, each name gets one shared clip. A file that is missing or cannot be
// decoded is remembered too, so it is not looked for again at every call.
std::shared_ptr<const AudioClip> SdlAudioBackend::LoadClip(const std::string& name) {
    if (!m_Open && !m_Waiting) {
        return m_Silent.LoadClip(name);
    }
    if (auto it = m_Clips.find(name); it != m_Clips.end()) {
        return it->second;
    }
    std::shared_ptr<AudioClip> clip;
    if (m_Waiting) {
        clip = std::make_shared<AudioClip>(*m_Silent.LoadClip(name));
        m_ClipsToDecode.push_back(clip);
    } else {
        clip = std::make_shared<AudioClip>();
        clip->name = name;
        Decode(*clip);
    }
    m_Clips[name] = clip;
    return clip;
}

void SdlAudioBackend::Decode(AudioClip& clip) const {
    const std::string& name = clip.name;
    std::error_code ec;
    std::string path;
    for (const char* extension : {".wav", ".ogg"}) {
        // The error code keeps a failed lookup from throwing; .wav is tried first and wins when
        // both exist.
        if (std::filesystem::is_regular_file(m_AudioDir + "/" + name + extension, ec)) {
            path = m_AudioDir + "/" + name + extension;
            break;
        }
    }
    if (path.empty()) {
        m_Log.Warning("Sound \"" + name + "\" not found in " + m_AudioDir +
                      " (.wav or .ogg); it stays silent");
    } else if (Mix_Chunk* chunk = LoadChunk(*m_Mix, path)) {
        // The deleter carries the mixer's free function itself and not the backend, so the chunk
        // goes with the last holder of its data.
        clip.data = std::shared_ptr<void>(
            chunk, [free = m_Mix->FreeChunk](void* data) { free(static_cast<Mix_Chunk*>(data)); });
        if (m_BytesPerSecond > 0) {
            // alen counts bytes in the mixer's own format: 88200 bytes at 176400 a second are 0.5
            // seconds.
            clip.lengthSeconds = static_cast<double>(chunk->alen) / m_BytesPerSecond;
        }
    } else {
        m_Log.Warning("Sound " + path + " cannot be decoded: " + Mix_GetError() + "; it stays silent");
    }
}

int SdlAudioBackend::Volume(const AudioSource& source) const {
    if (source.Mute()) {
        return 0;
    }
    // The fraction is cut off: 0.5 gives 64 of the mixer's 128, and values outside 0 to 1 are
    // clamped first.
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

// Prefers the channel the source already has, so restarting it never takes a second one; otherwise
// the first channel that is unowned or has fallen quiet changes hands. Returns -1 when all eight
// are sounding for others.
int SdlAudioBackend::ClaimSourceChannel(const AudioSource& source) {
    if (const int own = SourceChannel(source); own >= 0) {
        return own;
    }
    for (int channel = 0; channel < kSourceChannels; ++channel) {
        if (m_ChannelOwner[channel] == nullptr || m_Mix->Playing(channel) == 0) {
            m_ChannelOwner[channel] = &source;
            return channel;
        }
    }
    return -1;
}

void SdlAudioBackend::Play(AudioSource& source) {
    if (m_Waiting) {
        // A source started twice while waiting is queued once and so starts once.
        if (std::find(m_PlaysWaiting.begin(), m_PlaysWaiting.end(), &source) == m_PlaysWaiting.end()) {
            m_PlaysWaiting.push_back(&source);
        }
        return;
    }
    if (!m_Open || !source.clip || ChunkOf(*source.clip) == nullptr) {
        return;
    }
    const int channel = ClaimSourceChannel(source);
    if (channel < 0) {
        m_Log.Warning("Sound \"" + source.clip->name + "\" not played: every source channel is busy");
        return;
    }
    m_Mix->HaltChannel(channel);
    // The channel still has the volume of its last user, so it is set before the sound starts.
    m_Mix->Volume(channel, Volume(source));
    m_Mix->PlayChannel(channel, ChunkOf(*source.clip), source.loop ? -1 : 0);
}

void SdlAudioBackend::Stop(AudioSource& source) {
    std::erase(m_PlaysWaiting, &source);
    if (!m_Open) {
        return;
    }
    if (const int channel = SourceChannel(source); channel >= 0) {
        m_Mix->HaltChannel(channel);
        m_ChannelOwner[channel] = nullptr;
    }
}

void SdlAudioBackend::PlayOneShot(AudioSource& source, const AudioClip& clip) {
    if (!m_Open) {
        // One-shots are not queued while the device is waiting, unlike Play's sources.
        m_Silent.PlayOneShot(source, clip);
        return;
    }
    Mix_Chunk* chunk = ChunkOf(clip);
    if (chunk == nullptr) {
        return;
    }
    const int channel = m_Mix->PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        return;
    }
    // Muted sources still play, silently, so unmuting mid-sound behaves like a volume change.
    m_Mix->Volume(channel, Volume(source));
    m_ChannelOwner[static_cast<size_t>(channel)] = &source;
}

std::vector<int> SdlAudioBackend::OneShotChannels(const AudioSource& source) const {
    std::vector<int> channels;
    if (!m_Open) {
        return channels;
    }
    for (int channel = kSourceChannels; channel < kTotalChannels; ++channel) {
        if (m_ChannelOwner[static_cast<size_t>(channel)] == &source && m_Mix->Playing(channel) != 0) {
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
            m_Mix->Volume(channel, Volume(source));
        }
    }
}

// Has to run before a source is destroyed: OpenDevice dereferences the waiting pointers, and a new
// source at the same address would pass for the owner of the old one's channels.
void SdlAudioBackend::Forget(AudioSource& source) {
    std::erase(m_PlaysWaiting, &source);
    for (int channel = 0; channel < kTotalChannels; ++channel) {
        if (m_ChannelOwner[static_cast<size_t>(channel)] == &source) {
            if (m_Open) {
                m_Mix->HaltChannel(channel);
            }
            m_ChannelOwner[static_cast<size_t>(channel)] = nullptr;
        }
    }
}

void SdlAudioBackend::SetPaused(bool paused) {
    // Kept only while waiting; resuming before the device opens clears it again.
    m_PausedWhileWaiting = m_Waiting && paused;
    if (!m_Open) {
        return;
    }
    if (paused) {
        m_Mix->Pause(-1);
    } else {
        m_Mix->Resume(-1);
    }
}

} // namespace pellmoor::sdl
