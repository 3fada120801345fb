// Sprites by name from the content's images folder: <name>.png, else <name>.svg, through SDL2_image.
// A PNG is loaded once and scaled when drawn; an SVG is rasterised at the size it is drawn at so
// icons stay sharp at any window size, and each size is kept. A missing or broken file is reported
// once per name and then drawn as a plain rect by the caller. Bounded: the least recently used
// textures go first once the count passes its limit (resizing a window leaves old SVG sizes behind).
// Dependencies: SDL2, SDL2_image. Textures belong to the renderer given.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <set>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace pellmoor {
class Log;
}

namespace pellmoor::sdl {

struct Sprite {
    SDL_Texture* texture = nullptr;
    int width = 0; // the texture's own pixels, for aspect-preserving fits
    int height = 0;
};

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
    void Clear();
    std::size_t Created() const { return m_Created; }

private:
    using Key = std::tuple<std::string, int, int>; // name and size; 0 x 0 for raster files
    struct Entry {
        Sprite sprite;
        std::list<Key>::iterator order;
    };

    SDL_Renderer* m_Renderer;
    std::string m_ImagesDir;
    std::map<Key, Entry> m_Entries;
    std::list<Key> m_Order;                 // most recent first
    std::map<std::string, bool> m_IsVector; // which file a name resolved to; false for PNG
    std::set<std::string> m_Missing;
    std::size_t m_Created = 0;
};

} // namespace pellmoor::sdl
