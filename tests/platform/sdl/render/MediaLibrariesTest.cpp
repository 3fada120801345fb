// The libraries opened at run time come with the SDL2 the program linked: SDL_image, SDL_ttf and
// SDL_mixer from its folder, and never a second SDL2 beside it (two copies would each keep their own
// video, audio and error state, and a surface from one would be freed by the other).
#include "platform/sdl/render/MediaLibraries.h"

#include "platform/sdl/audio/MixerLibrary.h"
#include "platform/sdl/text/FontLookup.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace pellmoor::sdl {
namespace {

// Every file the process maps whose name starts with `stem`.
std::set<std::string> MappedFiles(const std::string& stem) {
    std::set<std::string> found;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) {
            continue;
        }
        const std::filesystem::path path = line.substr(slash);
        if (path.filename().string().starts_with(stem)) {
            found.insert(path.string());
        }
    }
    return found;
}

TEST(MediaLibrariesTest, TheCompanionsOpenedAtRunTimeShareTheLinkedSdl) {
    Images();
    Text();
    std::string why;
    ASSERT_NE(Mixer(&why), nullptr) << why;
    FindFontFile("DejaVu Sans", false);

    const std::set<std::string> sdl = MappedFiles("libSDL2-2.0.so");
    ASSERT_EQ(sdl.size(), 1U) << "SDL2 mapped from " << ::testing::PrintToString(sdl);
    const std::filesystem::path folder = std::filesystem::path(*sdl.begin()).parent_path();
    for (const char* companion : {"libSDL2_image-2.0.so", "libSDL2_ttf-2.0.so", "libSDL2_mixer-2.0.so"}) {
        const std::set<std::string> mapped = MappedFiles(companion);
        ASSERT_EQ(mapped.size(), 1U) << companion << " mapped from " << ::testing::PrintToString(mapped);
        EXPECT_EQ(std::filesystem::path(*mapped.begin()).parent_path(), folder) << companion;
    }
    EXPECT_EQ(MappedFiles("libfontconfig.so").size(), 1U);
}

} // namespace
} // namespace pellmoor::sdl
