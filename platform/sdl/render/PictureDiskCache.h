// Large pictures rasterised by an earlier launch, kept in the game's data folder. A full-window SVG
// backdrop takes longer to rasterise than anything else in the first frame; read back, its pixels
// cost a fraction of that. Entries are named by the picture file's bytes, the size and the
// rasteriser's version, so a changed picture or library is simply a new entry; each carries a
// checksum, and one that is damaged, short or of another layout is ignored and written again. The
// least recently used go first beyond a handful. A cache only: any failure means rasterising as
// before. Safe to use from several threads. Dependencies: SDL2, SDL2_image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Surface;

namespace pellmoor::sdl {

class PictureDiskCache {
public:
    // Smaller pictures rasterise faster than they are read back.
    static constexpr std::int64_t kMinPixels = 200'000;
    static constexpr std::size_t kMaxEntries = 6;

    explicit PictureDiskCache(std::string folder) : m_Folder(std::move(folder)) {}

    // Whether a picture of this size is worth keeping.
    static bool Worth(int width, int height) {
        return static_cast<std::int64_t>(width) * height >= kMinPixels;
    }
    // The kept ARGB8888 pixels of `svgBytes` at width x height, or null; the caller owns the surface.
    SDL_Surface* Load(const std::string& svgBytes, int width, int height, bool& opaque) const;
    // Keeps an ARGB8888 surface of exactly width x height.
    void Store(const std::string& svgBytes, SDL_Surface* argb, bool opaque) const;
    std::string EntryPath(const std::string& svgBytes, int width, int height) const;

private:
    void Trim() const;
    std::string m_Folder;
};

} // namespace pellmoor::sdl
