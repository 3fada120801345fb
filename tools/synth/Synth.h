// Building blocks of the game's own synthesizer: a mono sample buffer that can wrap around (so a
// loop's tails ring on at its start and the loop has no seam), deterministic noise, a few filters
// and envelopes, and 16-bit PCM WAV output. Plain arithmetic on doubles, no audio library: the same
// source writes the same sounds on every machine that rounds like this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pellmoor::synth {

inline constexpr int kSampleRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

double MidiToHz(double note);

class Buffer {
public:
    // `wraps`: what runs past the end continues at the start (a loop); otherwise it is dropped.
    Buffer(double seconds, bool wraps);
    size_t Length() const { return m_Samples.size(); }
    const std::vector<double>& Samples() const { return m_Samples; }

    // Adds `voice(t)` (t in seconds from the voice's start) for `seconds`, starting at `start`.
    // The voice is called once per sample, in order, so it may keep state (a phase, a filter).
    template <class Voice>
    void Add(double start, double seconds, Voice voice) {
        const auto first = static_cast<long long>(start * kSampleRate + 0.5);
        const auto count = static_cast<long long>(seconds * kSampleRate + 0.5);
        const auto length = static_cast<long long>(m_Samples.size());
        for (long long i = 0; i < count; ++i) {
            long long at = first + i;
            if (m_Wraps) {
                at %= length;
            } else if (at >= length) {
                break;
            }
            m_Samples[static_cast<size_t>(at)] += voice(static_cast<double>(i) / kSampleRate);
        }
    }

private:
    std::vector<double> m_Samples;
    bool m_Wraps;
};

// White noise in [-1, 1) from a seed; the same seed gives the same noise.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_State(seed != 0 ? seed : 1u) {}
    double Next();

private:
    std::uint32_t m_State;
};

// One-pole low pass; `cutoffHz` may change from sample to sample.
class LowPass {
public:
    double Step(double input, double cutoffHz);

private:
    double m_Value = 0.0;
};

// State-variable band pass (resonance `q`, about 0.5 to 10), for swept noise.
class BandPass {
public:
    double Step(double input, double centreHz, double q);

private:
    double m_Low = 0.0;
    double m_Band = 0.0;
};

// 0 to 1 over `seconds`, eased at both ends.
double Rise(double t, double seconds);
// exp(-t / seconds)
double Decay(double t, double seconds);

// Scales the buffer so its loudest sample sits at `peak` (of full scale) and rounds to 16 bits.
std::vector<std::int16_t> ToPcm(const std::vector<double>& samples, double peak);
// A mono 16-bit PCM WAV file at kSampleRate, as bytes.
std::string WavFile(const std::vector<std::int16_t>& samples);

} // namespace pellmoor::synth
