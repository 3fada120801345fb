// The sounds in content/audio: every clip the game asks for is there as plain PCM the null backend
// can measure, and the committed files are still what the game's synthesizer writes.
#include "engine/audio/AudioBackend.h"
#include "tools/synth/GameSounds.h"
#include "tools/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace pellmoor::test {
namespace {

const std::string kAudioDir = PELLMOOR_SOURCE_DIR "/content/audio";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::int16_t> Samples(const std::string& wav) {
    std::vector<std::int16_t> samples;
    for (size_t i = 44; i + 1 < wav.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[i]) |
                                                    static_cast<std::uint8_t>(wav[i + 1]) << 8));
    }
    return samples;
}

TEST(ShippedSoundsTest, EveryClipTheGameAsksForIsShippedAsThePcmTheSynthesizerWrites) {
    const std::vector<synth::GameSound> made = synth::AllGameSounds();
    NullAudioBackend backend(kAudioDir);
    for (const char* name : {"music", "transition", "click", "reveal", "pop", "shimmer"}) {
        SCOPED_TRACE(name);
        const auto sound =
            std::find_if(made.begin(), made.end(), [&](const auto& s) { return s.name == name; });
        ASSERT_NE(sound, made.end()) << "the synthesizer makes it";
        const std::string shipped = ReadFile(kAudioDir + "/" + name + ".wav");
        const std::string written = synth::WavFile(sound->samples);
        ASSERT_EQ(shipped.size(), written.size())
            << "run pellmoor-synth content/audio after changing a sound";
        EXPECT_EQ(shipped.substr(0, 44), written.substr(0, 44)) << "22.05 kHz mono 16-bit PCM";
        // Rounding of the maths library may move a sample by one step from one machine to another.
        const std::vector<std::int16_t> a = Samples(shipped);
        const std::vector<std::int16_t> b = Samples(written);
        size_t off = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            off += std::abs(a[i] - b[i]) > 1 ? 1 : 0;
        }
        EXPECT_EQ(off, 0u);
        EXPECT_NEAR(backend.LoadClip(name)->lengthSeconds, static_cast<double>(a.size()) / synth::kSampleRate,
                    1e-9);
    }
}

TEST(ShippedSoundsTest, TheTrackIsLongEnoughUnclippedAndLoopsWithoutASeam) {
    const std::vector<std::int16_t> track = Samples(ReadFile(kAudioDir + "/music.wav"));
    ASSERT_FALSE(track.empty());
    EXPECT_GE(static_cast<double>(track.size()) / synth::kSampleRate, 30.0);
    const auto loudest = std::max_element(
        track.begin(), track.end(), [](std::int16_t x, std::int16_t y) { return std::abs(x) < std::abs(y); });
    EXPECT_LT(std::abs(*loudest), 30000) << "headroom for the effects on top";

    // Where the loop joins, the wave moves no more than it does almost anywhere inside.
    std::vector<int> steps;
    for (size_t i = 1; i < track.size(); ++i) {
        steps.push_back(std::abs(track[i] - track[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const int typicalBig = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(track.front() - track.back()), typicalBig);

    // What rings past the end of a loop comes round at its start.
    synth::Buffer loop(1.0, true);
    loop.Add(0.9, 0.2, [](double) { return 1.0; });
    EXPECT_EQ(loop.Samples().front(), 1.0);
    EXPECT_EQ(loop.Samples()[static_cast<size_t>(0.15 * synth::kSampleRate)], 0.0);
    synth::Buffer once(1.0, false);
    once.Add(0.9, 0.2, [](double) { return 1.0; });
    EXPECT_EQ(once.Samples().front(), 0.0);
}

} // namespace
} // namespace pellmoor::test
