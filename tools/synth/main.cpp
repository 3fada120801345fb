// pellmoor-synth: writes the game's sounds as WAV files into a folder (the game's content/audio).
// Usage: pellmoor-synth OUTPUT_DIR
#include "tools/synth/GameSounds.h"
#include "tools/synth/Synth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// Returns 2 for bad arguments or a missing folder, 1 when a file fails, and 0 otherwise. A failure
// stops the loop, leaving the files already written in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    // With ec passed in, a lookup error yields false instead of throwing.
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "no such folder: %s\n", dir.string().c_str());
        return 2;
    }
    for (const pellmoor::synth::GameSound& sound : pellmoor::synth::AllGameSounds()) {
        const std::filesystem::path path = dir / (sound.name + ".wav");
        const std::string bytes = pellmoor::synth::WavFile(sound.samples);
        // Binary mode stops Windows from expanding sample bytes that equal a newline.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
        // One second is 22050 samples, printed as 1.00 s and 44144 bytes, header included.
        std::printf("%s: %.2f s, %zu bytes\n", path.string().c_str(),
                    static_cast<double>(sound.samples.size()) / pellmoor::synth::kSampleRate, bytes.size());
    }
    return 0;
}
