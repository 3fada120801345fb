// Large rasterised pictures kept between launches come back pixel for pixel, only for the same
// picture bytes and size, never from a damaged entry, and the folder keeps only the newest few.
#include "platform/sdl/render/PictureDiskCache.h"

#include "engine/io/AtomicFile.h"
#include "tests/support/TestEngine.h"

#include <SDL.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pellmoor::sdl {
namespace {

// Stores a generated picture on disk and loads it back under equal, changed, damaged and crowded
// conditions. Pattern draws the surface handed to Store, and SamePixels compares it with what Load
// returns. Load hands back a raw surface, which Surface takes over and frees. Entries stay in a
// temporary folder made inside the test, so no test sees another's files.
constexpr int kW = 500;
constexpr int kH = 400;
const std::string kSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='5' height='4'/>";

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface Pattern(int w, int h) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // The product wraps at 32 bits and the shift leaves 24 of them for colour under an
            // opaque top byte: at x 1, y 0, 7 * 2654435761 wraps to 0x538453D7, giving 0xFF538453.
            row[x] = 0xFF000000u | static_cast<Uint32>(x * 7 + y * 13) * 2654435761u >> 8;
        }
    }
    return s;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        // Only the visible width is compared, at four bytes a pixel, because the two surfaces may
        // pad their rows differently. Both must therefore be 32-bit.
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<Uint8*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

TEST(PictureDiskCacheTest, AKeptPictureComesBackOnlyForTheSameBytesAndSize) {
    test::TempDir dir;
    // Nothing in this test makes the pictures subfolder, so the first Load must miss quietly and
    // Store must make the folder.
    const PictureDiskCache cache(dir.Path() + "/pictures");
    EXPECT_TRUE(PictureDiskCache::Worth(kW, kH));
    EXPECT_FALSE(PictureDiskCache::Worth(64, 64));
    const Surface drawn = Pattern(kW, kH);
    bool opaque = false;
    EXPECT_EQ(cache.Load(kSvg, kW, kH, opaque), nullptr);
    cache.Store(kSvg, drawn.get(), true);

    const Surface back(cache.Load(kSvg, kW, kH, opaque));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(opaque);
    EXPECT_EQ(back->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    EXPECT_TRUE(SamePixels(back.get(), drawn.get()));
    // A trailing space leaves the drawing the same but changes the bytes, and that alone must
    // miss.
    EXPECT_EQ(Surface(cache.Load(kSvg + " ", kW, kH, opaque)), nullptr);
    EXPECT_EQ(Surface(cache.Load(kSvg, kW + 1, kH, opaque)), nullptr);
}

TEST(PictureDiskCacheTest, ADamagedEntryIsIgnoredAndWrittenAgain) {
    struct Damage {
        const char* name;
        void (*apply)(std::string& bytes);
    };
    // Flipping one bit keeps the length, so a length check alone would let that entry through.
    const Damage damages[] = {
        {"cut short", [](std::string& b) { b.resize(b.size() - 1); }},
        {"one pixel changed", [](std::string& b) { b[b.size() / 2] ^= 0x01; }},
        {"another layout", [](std::string& b) { b[0] = 'X'; }},
        {"an empty file", [](std::string& b) { b.clear(); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        test::TempDir dir;
        const PictureDiskCache cache(dir.Path());
        const Surface drawn = Pattern(kW, kH);
        cache.Store(kSvg, drawn.get(), false);
        const std::string path = cache.EntryPath(kSvg, kW, kH);
        std::string bytes = ReadWholeFile(path).bytes;
        damage.apply(bytes);
        // The temporary stream closes at the end of this statement, so the damaged bytes are in
        // the file before Load reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        // Starts opposite to the stored flag, so the false expected below has to come from a Load.
        bool opaque = true;
        EXPECT_EQ(Surface(cache.Load(kSvg, kW, kH, opaque)), nullptr);
        cache.Store(kSvg, drawn.get(), false);
        const Surface back(cache.Load(kSvg, kW, kH, opaque));
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(opaque);
        EXPECT_TRUE(SamePixels(back.get(), drawn.get()));
    }
}

TEST(PictureDiskCacheTest, OnlyTheNewestFewAreKept) {
    test::TempDir dir;
    const PictureDiskCache cache(dir.Path());
    const Surface drawn = Pattern(kW, kH);
    const size_t stored = PictureDiskCache::kMaxEntries + 3;
    for (size_t i = 0; i < stored; ++i) {
        // Entry i is made stored - i seconds old, down to one second for the last. Setting the
        // time throws if the file is gone, so a Store that trimmed the entry it had just written
        // would fail here.
        cache.Store(kSvg + std::to_string(i), drawn.get(), true);
        // Distinct times, older than any write to come, so the folder is trimmed in storing order.
        std::filesystem::last_write_time(cache.EntryPath(kSvg + std::to_string(i), kW, kH),
                                         std::filesystem::file_time_type::clock::now() -
                                             std::chrono::seconds(static_cast<int>(stored - i)));
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        files += entry.path().extension() == ".pixels" ? 1 : 0;
    }
    EXPECT_EQ(files, PictureDiskCache::kMaxEntries);
    bool opaque = false;
    EXPECT_EQ(Surface(cache.Load(kSvg + "0", kW, kH, opaque)), nullptr);
    EXPECT_NE(Surface(cache.Load(kSvg + std::to_string(stored - 1), kW, kH, opaque)), nullptr);
}

} // namespace
} // namespace pellmoor::sdl
