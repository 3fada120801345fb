/*
 * Stands in for a sound device by recording what was asked of it. LoadClip makes a clip once for
 * each name and takes its length from the WAV header when that can be read. PlayOneShot logs every
 * start, and logs it again as audible when the source is not muted.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioSource.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace pellmoor {

namespace {
// Reads the play length out of a PCM WAV header; 0 when the file is missing or not plain WAV.
double WavLength(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        return 0.0;
    }
    std::array<unsigned char, 44> header{};
    const bool whole = std::fread(header.data(), 1, header.size(), in) == header.size();
    std::fclose(in);
    if (!whole) {
        return 0.0;
    }
    auto u32 = [&](size_t at) {
        return static_cast<std::uint32_t>(header[at]) | static_cast<std::uint32_t>(header[at + 1]) << 8 |
               static_cast<std::uint32_t>(header[at + 2]) << 16 |
               static_cast<std::uint32_t>(header[at + 3]) << 24;
    };
    // Length is data bytes over bytes per second: 176400 bytes at 88200 a second last 2 seconds.
    const std::uint32_t byteRate = u32(28);
    const std::uint32_t dataSize = u32(40);
    return byteRate == 0 ? 0.0 : static_cast<double>(dataSize) / byteRate;
}
} // namespace

std::shared_ptr<const AudioClip> NullAudioBackend::LoadClip(const std::string& name) {
    if (auto it = m_Clips.find(name); it != m_Clips.end()) {
        return it->second;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    if (!m_AudioDir.empty()) {
        if (const double length = WavLength(m_AudioDir + "/" + name + ".wav"); length > 0.0) {
            clip->lengthSeconds = length;
        }
    }
    // A clip without a readable file is kept too, with its default length, so the disk is not
    // tried again.
    m_Clips[name] = clip;
    return clip;
}

void NullAudioBackend::PlayOneShot(AudioSource& source, const AudioClip& clip) {
    m_OneShots.push_back(clip.name);
    if (!source.Mute()) {
        m_Audible.push_back(clip.name);
    }
}

} // namespace pellmoor
