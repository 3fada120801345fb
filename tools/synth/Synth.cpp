/*
 * Oscillator pitch, noise, filters and envelopes work in doubles, one sample per call, and filters
 * and noise carry state between calls, so each voice needs its own instance stepped in time order.
 * The finished buffer then passes through ToPcm, which sets its level, and WavFile, which puts a
 * header before the samples.
 */
#include "tools/synth/Synth.h"

#include <algorithm>
#include <cmath>

namespace pellmoor::synth {

// Note 69 gives 440 Hz and 81 gives 880; fractions detune.
double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Buffer::Buffer(double seconds, bool wraps)
    : m_Samples(static_cast<size_t>(seconds * kSampleRate + 0.5), 0.0), m_Wraps(wraps) {}

double Noise::Next() {
    // xorshift32: tiny, fast and the same everywhere.
    m_State ^= m_State << 13;
    // Shifts and xors never turn a nonzero state into zero, where the sequence would stick.
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    return static_cast<double>(m_State) / 2147483648.0 - 1.0;
}

double LowPass::Step(double input, double cutoffHz) {
    // For a positive cutoff k stays between 0 and 1, so the value never overshoots its input.
    const double k = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
    m_Value += k * (input - m_Value);
    return m_Value;
}

double BandPass::Step(double input, double centreHz, double q) {
    // Chamberlin's form, stable while f stays well under the sample rate / 6.
    const double f = 2.0 * std::sin(kPi * std::min(centreHz, kSampleRate / 6.5) / kSampleRate);
    const double high = input - m_Low - m_Band / q;
    m_Band += f * high;
    // Uses the band value just updated; the old one would change the filter's stability.
    m_Low += f * m_Band;
    return m_Band;
}

double Rise(double t, double seconds) {
    // Returning here also avoids dividing by zero when both t and seconds are 0.
    if (t >= seconds) {
        return 1.0;
    }
    const double s = std::sin(0.5 * kPi * std::max(t, 0.0) / seconds);
    return s * s;
}

double Decay(double t, double seconds) {
    return std::exp(-t / seconds);
}

std::vector<std::int16_t> ToPcm(const std::vector<double>& samples, double peak) {
    double loudest = 0.0;
    for (const double s : samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    // Silence gets scale 0 instead of a division by zero.
    const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;
    std::vector<std::int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const double v = std::clamp(std::round(samples[i] * scale), -32767.0, 32767.0);
        pcm[i] = static_cast<std::int16_t>(v);
    }
    return pcm;
}

std::string WavFile(const std::vector<std::int16_t>& samples) {
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // Counts everything after this field: 3 samples give 6 data bytes, 42 here and a 50-byte file.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (const std::int16_t s : samples) {
        u16(static_cast<std::uint16_t>(s));
    }
    return out;
}

} // namespace pellmoor::synth
