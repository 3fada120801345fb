// Sprites by name from the content's images folder: <name>.png, else <name>.svg, through SDL2_image.
// A PNG is loaded once and scaled when drawn; an SVG is rasterised at the size it is drawn at so
// icons stay sharp at any window size, and each size is kept. A missing or broken file is reported
// once per name and then drawn as a plain rect by the caller. Bounded: the least recently used
// textures go first once the count passes its limit (resizing a window leaves old SVG sizes behind).
// Names starting "runtime:" are pictures made while the game runs (a download): they come from the
// RuntimeSprites handed in for the frame, each turned into a texture once, the sprite's rect cut out.
// Dependencies: SDL2, SDL2_image, platform/pictures' RuntimeSprites. Textures belong to the renderer given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace pellmoor {
class Log;
class RuntimeSprites;
struct RuntimeSprite;
} // namespace pellmoor

namespace pellmoor::sdl {

class PictureDiskCache;

// A picture whose every row is one colour (the backdrop's strip), asked for across a wider box on
// the software renderer: its rows' colours and the box's width. Filling each row across the box
// gives the pixels a copy of the strip widened to it would, without a box-sized texture.
struct UniformRows {
    std::vector<std::uint32_t> colours; // ARGB8888, top row first
    int width = 0;
};

struct Sprite {
    SDL_Texture* texture = nullptr;
    int width = 0; // the picture's own pixels, for aspect-preserving fits
    int height = 0;
    // Every pixel fully covered (a backdrop): drawn unblended when not faded, tinted or turned, which
    // the software renderer copies several times faster than it blends, for the same pixels.
    bool opaque = false;
    // Set for a strip of uniform rows (above); `texture` is then the strip itself.
    std::shared_ptr<const UniformRows> rows;
};

// The surface in ARGB8888, the one it was given when already so. RGBA bytes (what the decoders
// hand over) are moved by hand: the same pixels as SDL's general converter, in a fraction of its
// time, which a full-window picture notices. Frees the given surface when it returns another; on
// failure returns the given one.
SDL_Surface* ToArgb8888(SDL_Surface* surface);

class ImageCache {
public:
    static constexpr std::size_t kMaxTextures = 256;

    ImageCache(SDL_Renderer* renderer, std::string imagesDir);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The sprite for `name` to be drawn at width x height target pixels; an empty Sprite when the
    // image cannot be had (logged once per name).
    Sprite Get(const std::string& name, int width, int height, Log& log);
    // Starts rasterising an SVG picture at that size on a worker thread, so that the Get() that
    // needs it finds the pixels ready or nearly so: a new screen's pictures are decoded side by side
    // instead of one after another inside one frame. Does nothing for pictures already cached or on
    // their way, for PNG files and runtime pictures, and while many decodes are running.
    void Prefetch(const std::string& name, int width, int height);
    // Decodes the picture and makes its texture ahead of its first Get, while at most half the
    // cache is taken. A missing file is left for that Get to report. Whether a texture was made.
    bool Warm(const std::string& name, int width, int height, Log& log);
    // For a sprite with uniform rows that Get gave for this name and size: the strip widened to
    // the box, made on first need and kept with it, for the draws that blend it (faded, tinted):
    // SDL blends a stretched copy through other code than an unstretched one, so they are kept
    // unstretched, as before. Null when it cannot be made.
    SDL_Texture* Widened(const std::string& name, int width, int height);
    void Clear();
    std::size_t Created() const { return m_Created; }
    // Where "runtime:" names are looked up; null draws them as plain rects. Not owned.
    void SetRuntimeSprites(const RuntimeSprites* sprites) { m_Runtime = sprites; }
    // Large rasterised pictures are kept in `folder` for the next launch (PictureDiskCache.h);
    // empty keeps nothing. Set before the first picture is asked for.
    void KeepLargePicturesIn(const std::string& folder);

private:
    using Key = std::tuple<std::string, int, int>; // name and size; 0 x 0 for raster files
    struct Entry {
        Sprite sprite;
        SDL_Texture* widened = nullptr;
        std::list<Key>::iterator order;
    };

    struct RuntimeEntry {
        std::weak_ptr<const RuntimeSprite> source; // a new sprite under the same name makes a new texture
        Sprite sprite;
    };
    Sprite GetRuntime(const std::string& name, Log& log);
    struct Decoded {
        SDL_Surface* surface = nullptr; // ARGB8888, owned by whoever takes it
        int width = 0;                  // the picture's own pixels
        int height = 0;
        bool opaque = false;
        std::shared_ptr<const UniformRows> rows;
        std::string error;
    };
    // Who stretches a picture drawn at another size than its own: a GPU does it for nothing, the
    // software renderer does it again every time it draws.
    enum class Stretching { WhenDrawn, OnceWhereExact };
    static Decoded Decode(const std::string& path, bool vector, int width, int height, Stretching stretching,
                          const std::shared_ptr<const PictureDiskCache>& disk);

    SDL_Renderer* m_Renderer;
    Stretching m_Stretching;
    std::string m_ImagesDir;
    const RuntimeSprites* m_Runtime = nullptr;
    std::shared_ptr<const PictureDiskCache> m_Disk;
    std::map<std::string, RuntimeEntry> m_RuntimeEntries;
    std::set<std::string> m_RuntimeFailed;
    std::map<Key, Entry> m_Entries;
    std::list<Key> m_Order;                 // most recent first
    std::map<std::string, bool> m_IsVector; // which file a name resolved to; false for PNG
    std::set<std::string> m_Missing;
    std::map<Key, std::future<Decoded>> m_Decoding; // prefetches not yet taken by Get
    std::size_t m_Created = 0;
};

} // namespace pellmoor::sdl
