#include "tools/synth/GameSounds.h"

#include "tools/synth/Synth.h"

#include <array>
#include <cmath>

namespace pellmoor::synth {

namespace {

constexpr double kBeat = 0.5; // 120 beats a minute
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 16;

double Sine(double hz, double t, double phase = 0.0) {
    return std::sin(2.0 * kPi * hz * t + phase);
}

// ---- Instruments. Each adds one note to a buffer; times are in beats from the loop's start. ----

// A soft organ-like chord tone, two slightly detuned copies for width.
void Pad(Buffer& track, double beat, double beats, double note, double gain) {
    const double f = MidiToHz(note);
    const double held = beats * kBeat;
    constexpr double kRelease = 0.7;
    track.Add(beat * kBeat, held + kRelease, [=](double t) {
        const double env = Rise(t, 0.35) * (t < held ? 1.0 : 1.0 - Rise(t - held, kRelease));
        double v = 0.0;
        for (const double detune : {0.998, 1.002}) {
            const double g = f * detune;
            v += Sine(g, t) + 0.3 * Sine(2 * g, t, 0.5) + 0.1 * Sine(3 * g, t, 1.1);
        }
        return gain * env * v * 0.5;
    });
}

// A round, plucked bass.
void Bass(Buffer& track, double beat, double beats, double note, double gain) {
    const double f = MidiToHz(note);
    const double held = beats * kBeat;
    constexpr double kRelease = 0.06;
    track.Add(beat * kBeat, held + kRelease, [=](double t) {
        const double env = Rise(t, 0.008) * (0.55 + 0.45 * Decay(t, 0.25)) *
                           (t < held ? 1.0 : 1.0 - Rise(t - held, kRelease));
        const double v = Sine(f, t) + 0.3 * Sine(2 * f, t) + 0.08 * Sine(3 * f, t);
        return gain * env * std::tanh(1.4 * v) / std::tanh(1.4);
    });
}

// A kalimba-like pluck: a little frequency modulation that dies away fast, for the arpeggios.
void Pluck(Buffer& track, double beat, double note, double gain) {
    const double f = MidiToHz(note);
    track.Add(beat * kBeat, 0.9, [=](double t) {
        const double index = 1.1 * Decay(t, 0.07);
        const double env = Rise(t, 0.003) * Decay(t, 0.28);
        return gain * env * std::sin(2.0 * kPi * f * t + index * Sine(2.0 * f, t));
    });
}

// A marimba-like mallet for the tune: the body and the bright fourth partial that marimbas have.
void Mallet(Buffer& track, double beat, double beats, double note, double gain) {
    const double f = MidiToHz(note);
    const double held = beats * kBeat;
    track.Add(beat * kBeat, held + 0.6, [=](double t) {
        const double damp = t < held ? 1.0 : Decay(t - held, 0.12);
        const double body = Sine(f, t) * Decay(t, 0.6);
        const double bright = 0.32 * Sine(4.0 * f, t) * Decay(t, 0.05);
        return gain * Rise(t, 0.002) * damp * (body + bright);
    });
}

void Kick(Buffer& track, double beat, double gain) {
    track.Add(beat * kBeat, 0.4, [=, phase = 0.0](double t) mutable {
        const double hz = 48.0 + 80.0 * Decay(t, 0.03);
        phase += 2.0 * kPi * hz / kSampleRate;
        return gain * Rise(t, 0.002) * Decay(t, 0.16) * std::sin(phase);
    });
}

void Snap(Buffer& track, double beat, double gain, std::uint32_t seed) {
    track.Add(beat * kBeat, 0.3, [=, noise = Noise(seed), filter = BandPass()](double t) mutable {
        // Three quick bursts and a tail, as hands clapping close together.
        double env = Decay(t, 0.09);
        for (const double burst : {0.0, 0.011, 0.023}) {
            if (t >= burst) {
                env += 0.6 * Decay(t - burst, 0.006);
            }
        }
        return gain * env * filter.Step(noise.Next(), 1700.0, 1.2);
    });
}

void Hat(Buffer& track, double beat, double gain, std::uint32_t seed) {
    track.Add(beat * kBeat, 0.09, [=, noise = Noise(seed), low = LowPass()](double t) mutable {
        const double n = noise.Next();
        return gain * Decay(t, 0.022) * (n - low.Step(n, 5000.0));
    });
}

// ---- The tune. ----

struct Chord {
    std::array<double, 4> tones; // voiced around the fourth octave, low to high
    double root;                 // bass note
};

// Notes as MIDI numbers.
constexpr double D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71;
constexpr double C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83;

const Chord kFmaj7{{F4, A4, C5, E5}, 41};
const Chord kG6{{G4, B4, D5, E5}, 43};
const Chord kEm7{{E4, G4, B4, D5}, 40};
const Chord kAm7{{A4, C5, E5, G5}, 45};
const Chord kDm7{{D4, F4, A4, C5}, 38};
const Chord kG{{G4, B4, D5, G5}, 43};

// Four bars of the main turn three times, with a climb to the dominant before the last; the last
// chord leads back into the first, so the loop never sounds as if it started over.
const std::array<Chord, kBars> kChords{kFmaj7, kG6,  kEm7,   kAm7, kFmaj7, kG6, kEm7, kAm7,
                                       kDm7,   kEm7, kFmaj7, kG,   kFmaj7, kG6, kEm7, kAm7};

struct Note {
    double beat; // within the bar
    double beats;
    double pitch;
};

// The tune by bar; the first four bars leave it to the arpeggio.
const std::array<std::vector<Note>, kBars>& Melody() {
    static const std::array<std::vector<Note>, kBars> melody{{
        {},
        {},
        {},
        {},
        {{0, 1, C5}, {1, 0.5, A4}, {1.5, 0.5, C5}, {2, 1, E5}, {3, 0.5, D5}, {3.5, 0.5, C5}},
        {{0, 1, D5}, {1, 0.5, B4}, {1.5, 0.5, D5}, {2, 1.5, G5}, {3.5, 0.5, E5}},
        {{0, 1, E5}, {1, 0.5, D5}, {1.5, 0.5, E5}, {2, 1, G5}, {3, 0.5, A5}, {3.5, 0.5, G5}},
        {{0, 1.5, E5}, {1.5, 0.5, C5}, {2, 2, A4}},
        {{0, 0.5, F5}, {0.5, 0.5, E5}, {1, 0.5, D5}, {1.5, 0.5, C5}, {2, 1, D5}, {3, 1, A4}},
        {{0, 0.5, G5}, {0.5, 0.5, E5}, {1, 0.5, D5}, {1.5, 0.5, E5}, {2, 1, B4}, {3, 1, E5}},
        {{0, 0.5, A5}, {0.5, 0.5, G5}, {1, 0.5, F5}, {1.5, 0.5, E5}, {2, 1, F5}, {3, 1, C5}},
        {{0, 0.5, D5},
         {0.5, 0.5, G5},
         {1, 1, B5},
         {2, 0.5, A5},
         {2.5, 0.5, G5},
         {3, 0.5, F5},
         {3.5, 0.5, D5}},
        {{0, 1, C5}, {1, 0.5, A4}, {1.5, 0.5, C5}, {2, 1, E5}, {3, 0.5, F5}, {3.5, 0.5, E5}},
        {{0, 1, D5}, {1, 0.5, B4}, {1.5, 0.5, D5}, {2, 1, G5}, {3, 0.5, A5}, {3.5, 0.5, G5}},
        {{0, 0.5, E5}, {0.5, 0.5, G5}, {1, 1, B5}, {2, 0.5, A5}, {2.5, 0.5, G5}, {3, 1, E5}},
        {{0, 1.5, A5}, {1.5, 0.5, G5}, {2, 1, E5}, {3, 1, C5}},
    }};
    return melody;
}

GameSound Finish(std::string name, const Buffer& buffer, double peak) {
    return {std::move(name), ToPcm(buffer.Samples(), peak)};
}

} // namespace

GameSound MainTrack() {
    Buffer track(kBars * kBar, true);
    std::uint32_t seed = 1;
    constexpr std::array<int, 8> kArpeggio{0, 1, 2, 3, 2, 1, 0, 1};
    for (int bar = 0; bar < kBars; ++bar) {
        const double start = bar * 4.0;
        const Chord& chord = kChords[static_cast<size_t>(bar)];
        const bool tune = !Melody()[static_cast<size_t>(bar)].empty();

        for (const double tone : chord.tones) {
            Pad(track, start, 4.0, tone - 12, 0.06);
        }
        // Bass: a push on the "and" of two and four keeps it light on its feet.
        Bass(track, start, 1.5, chord.root, 0.22);
        Bass(track, start + 1.5, 0.5, chord.root, 0.15);
        Bass(track, start + 2, 1.0, chord.root, 0.2);
        Bass(track, start + 3, 0.5, chord.root + 12, 0.14);
        Bass(track, start + 3.5, 0.5, chord.root + 7, 0.14);

        // The arpeggio steps back while the tune plays.
        for (int step = 0; step < 8; ++step) {
            const double tone = chord.tones[static_cast<size_t>(kArpeggio[static_cast<size_t>(step)])];
            Pluck(track, start + 0.5 * step, tone + 12, tune ? 0.07 : 0.12);
        }
        for (const Note& note : Melody()[static_cast<size_t>(bar)]) {
            Mallet(track, start + note.beat, note.beats, note.pitch, 0.26);
            // A dotted-eighth echo, quieter each time.
            Mallet(track, start + note.beat + 0.75, note.beats, note.pitch, 0.07);
            Mallet(track, start + note.beat + 1.5, note.beats, note.pitch, 0.02);
        }

        Kick(track, start, 0.4);
        Kick(track, start + 2, 0.36);
        if (bar % 2 == 1) {
            Kick(track, start + 3.5, 0.24);
        }
        Snap(track, start + 1, 0.16, seed++);
        Snap(track, start + 3, 0.16, seed++);
        // A small fill closes each eight bars.
        if (bar % 8 == 7) {
            Snap(track, start + 3.5, 0.1, seed++);
            Snap(track, start + 3.75, 0.12, seed++);
        }
        for (int step = 0; step < 8; ++step) {
            Hat(track, start + 0.5 * step, step % 2 == 1 ? 0.16 : 0.07, seed++);
        }
    }
    return Finish("music", track, 0.7);
}

GameSound Transition() {
    // Noise through a band that sweeps up as the wipe covers and settles as it uncovers, over a
    // soft rising tone.
    constexpr double kLength = 0.7;
    Buffer sound(kLength, false);
    sound.Add(0.0, kLength, [noise = Noise(7), filter = BandPass()](double t) mutable {
        const double sweep = t < 0.3 ? 350.0 + 2650.0 * Rise(t, 0.3) : 3000.0 - 1800.0 * Rise(t - 0.3, 0.4);
        const double env = Rise(t, 0.28) * (t < 0.3 ? 1.0 : Decay(t - 0.3, 0.12));
        return env * filter.Step(noise.Next(), sweep, 2.5);
    });
    sound.Add(0.0, 0.6, [phase = 0.0](double t) mutable {
        phase += 2.0 * kPi * (260.0 + 300.0 * Rise(t, 0.35)) / kSampleRate;
        return 0.12 * Rise(t, 0.25) * (t < 0.32 ? 1.0 : Decay(t - 0.32, 0.08)) * std::sin(phase);
    });
    return Finish("transition", sound, 0.5);
}

GameSound Click() {
    // A short wooden tick: a falling tone and a breath of noise at its start.
    constexpr double kLength = 0.07;
    Buffer sound(kLength, false);
    sound.Add(0.0, kLength, [phase = 0.0](double t) mutable {
        phase += 2.0 * kPi * (900.0 + 700.0 * Decay(t, 0.006)) / kSampleRate;
        return Rise(t, 0.0008) * Decay(t, 0.012) * std::sin(phase);
    });
    sound.Add(0.0, 0.01, [noise = Noise(3), low = LowPass()](double t) mutable {
        return 0.25 * Decay(t, 0.002) * low.Step(noise.Next(), 4000.0);
    });
    return Finish("click", sound, 0.45);
}

GameSound Reveal() {
    // Up the major chord, quick as a flourish, landing on the octave.
    Buffer sound(1.1, false);
    constexpr std::array<double, 4> kNotes{C5, E5, G5, C5 + 12};
    for (size_t i = 0; i < kNotes.size(); ++i) {
        const double f = MidiToHz(kNotes[i]);
        const double last = i + 1 == kNotes.size() ? 1.0 : 0.0;
        sound.Add(0.055 * static_cast<double>(i), 1.1 - 0.055 * static_cast<double>(i), [=](double t) {
            const double ring = Decay(t, 0.18 + 0.3 * last);
            const double index = 0.8 * Decay(t, 0.05);
            return (0.7 + 0.3 * last) * Rise(t, 0.002) * ring *
                   std::sin(2.0 * kPi * f * t + index * Sine(3.5 * f, t));
        });
    }
    return Finish("reveal", sound, 0.55);
}

GameSound Pop() {
    // A bubble: a tone that leaps up an octave and a half as it dies.
    constexpr double kLength = 0.16;
    Buffer sound(kLength, false);
    sound.Add(0.0, kLength, [phase = 0.0](double t) mutable {
        phase += 2.0 * kPi * (320.0 + 700.0 * Rise(t, 0.045)) / kSampleRate;
        return Rise(t, 0.002) * Decay(t, 0.035) * std::sin(phase);
    });
    return Finish("pop", sound, 0.5);
}

GameSound Shimmer() {
    // Bell tones climbing a major pentatonic, each fainter and longer, with a little air.
    Buffer sound(1.6, false);
    constexpr std::array<double, 6> kNotes{G5, A5, C5 + 12, D5 + 12, E5 + 12, G5 + 12};
    for (size_t i = 0; i < kNotes.size(); ++i) {
        const double f = MidiToHz(kNotes[i]);
        const double at = 0.07 * static_cast<double>(i);
        sound.Add(at, 1.6 - at, [=](double t) {
            const double index = 0.6 * Decay(t, 0.08);
            return (1.0 - 0.1 * static_cast<double>(i)) * Rise(t, 0.004) * Decay(t, 0.35) *
                   std::sin(2.0 * kPi * f * t + index * Sine(2.0 * f, t));
        });
    }
    sound.Add(0.0, 1.0, [noise = Noise(11), filter = BandPass()](double t) mutable {
        return 0.25 * Rise(t, 0.3) * Decay(t, 0.25) * filter.Step(noise.Next(), 3200.0, 3.0);
    });
    return Finish("shimmer", sound, 0.4);
}

std::vector<GameSound> AllGameSounds() {
    return {MainTrack(), Transition(), Click(), Reveal(), Pop(), Shimmer()};
}

} // namespace pellmoor::synth
