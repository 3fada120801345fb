// Sprite loading and caching for ImageCache.h. Dependencies: SDL2, SDL2_image.
#include "platform/sdl/ImageCache.h"

#include "engine/io/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <filesystem>

namespace pellmoor::sdl {

// Turns image names into textures and keeps them under a key of name and size. Get asks the set of
// missing names, then the remembered file kind, then the texture map, and reads an image file only
// when none of them settles the call. m_Entries and m_Order hold the same keys, and each entry
// stores its place in the list, so the two must change together. A returned Sprite does not own
// its texture: Clear or a later load that evicts it destroys it.
ImageCache::ImageCache(SDL_Renderer* renderer, std::string imagesDir)
    : m_Renderer(renderer), m_ImagesDir(std::move(imagesDir)) {}

ImageCache::~ImageCache() {
    Clear();
}

// Missing names and resolved file kinds are kept, so after a Clear the textures are loaded again
// without a new search for the files.
void ImageCache::Clear() {
    for (auto& [key, entry] : m_Entries) {
        if (entry.sprite.texture != nullptr) {
            SDL_DestroyTexture(entry.sprite.texture);
        }
    }
    m_Entries.clear();
    m_Order.clear();
}

Sprite ImageCache::Get(const std::string& name, int width, int height, Log& log) {
    if (name.empty() || m_Missing.count(name) != 0) {
        return {};
    }
    auto kind = m_IsVector.find(name);
    if (kind == m_IsVector.end()) {
        std::error_code ec;
        const bool png = std::filesystem::is_regular_file(m_ImagesDir + "/" + name + ".png", ec);
        const bool svg = !png && std::filesystem::is_regular_file(m_ImagesDir + "/" + name + ".svg", ec);
        if (!png && !svg) {
            log.Warning("Image \"" + name + "\" not found in " + m_ImagesDir +
                        " (.png or .svg); drawn as a plain rect");
            m_Missing.insert(name);
            return {};
        }
        kind = m_IsVector.emplace(name, svg).first;
    }
    const bool vector = kind->second;
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    // A PNG asked for at 64 x 64 and at 200 x 100 shares one entry; an SVG gets two.
    Key key{name, vector ? width : 0, vector ? height : 0};
    if (auto it = m_Entries.find(key); it != m_Entries.end()) {
        // splice moves the list node without invalidating iterators, so the position stored in the
        // entry stays right.
        m_Order.splice(m_Order.begin(), m_Order, it->second.order);
        return it->second.sprite;
    }

    const std::string path = m_ImagesDir + "/" + name + (vector ? ".svg" : ".png");
    SDL_Surface* surface = nullptr;
    if (vector) {
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(file, width, height);
            SDL_RWclose(file);
        }
    } else {
        surface = IMG_Load(path.c_str());
    }
    SDL_Texture* texture = surface != nullptr ? SDL_CreateTextureFromSurface(m_Renderer, surface) : nullptr;
    if (texture == nullptr) {
        log.Warning("Image " + path + " cannot be loaded: " + IMG_GetError() + "; drawn as a plain rect");
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
        m_Missing.insert(name);
        return {};
    }
    Sprite sprite{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ++m_Created;

    // Room is made before the insertion: with 256 entries the one at the back goes, and the new
    // one brings the count to 256 again.
    while (m_Entries.size() >= kMaxTextures && !m_Order.empty()) {
        auto old = m_Entries.find(m_Order.back());
        SDL_DestroyTexture(old->second.sprite.texture);
        m_Entries.erase(old);
        m_Order.pop_back();
    }
    m_Order.push_front(key);
    m_Entries[key] = Entry{sprite, m_Order.begin()};
    return sprite;
}

} // namespace pellmoor::sdl
