// Sprite loading and caching for ImageCache.h. Dependencies: SDL2, SDL2_image.
#include "platform/sdl/render/ImageCache.h"

#include "engine/core/Beside.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Log.h"
#include "platform/pictures/RuntimeSprites.h"
#include "platform/sdl/render/MediaLibraries.h"
#include "platform/sdl/render/PictureDiskCache.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>

namespace pellmoor::sdl {

// Every path that builds a second surface falls through to the same end, where exactly one surface
// survives. The caller must go on with the returned pointer, as the one passed in may be freed.
SDL_Surface* ToArgb8888(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    SDL_Surface* argb = nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        // RGBA32 names a byte order in memory, not a word layout, so the loop below needs one form
        // for each endianness.
        argb = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (argb != nullptr) {
            SDL_LockSurface(surface);
            for (int y = 0; y < surface->h; ++y) {
                const auto* from = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
                // Each surface steps by its own pitch, since rows may carry padding and the two
                // need not agree on it.
                auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
                for (int x = 0; x < surface->w; ++x) {
                    // Bytes R, G, B, A read as one word, into A, R, G, B by value.
                    const Uint32 p = from[x];
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
                    // With bytes 11 22 33 44 (R, G, B, A) the word reads 0x44332211. Alpha and
                    // green stay in place as 0x44002200, blue comes down as 0x33 and red goes up
                    // as 0x110000, giving 0x44112233.
                    to[x] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
#else
                    // The same bytes read here as 0x11223344: shifting right by 8 gives
                    // 0x00112233, and alpha moves to the top for 0x44112233.
                    to[x] = p >> 8 | p << 24;
#endif
                }
            }
            SDL_UnlockSurface(surface);
        }
    } else {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    // The picture can still be drawn in its old format, so a failed conversion is no error. Code
    // after this call must therefore check the format before reading pixels as ARGB words, as
    // IsOpaque and Decode do.
    if (argb == nullptr) {
        return surface;
    }
    SDL_FreeSurface(surface);
    return argb;
}

namespace {

// Whether no pixel of the picture lets anything through; looked at once, when it is loaded, after
// ToArgb8888. One left in another format (its conversion failed) counts as see-through.
bool IsOpaque(SDL_Surface* surface) {
    // A format with no alpha channel cannot let anything through, so its pixels need no look.
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) {
        return true;
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    bool opaque = true;
    SDL_LockSurface(surface);
    // The break below leaves only the row; the test of `opaque` here ends the whole scan at the
    // first see-through pixel.
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            // Only full alpha counts: 0xFE112233 gives 0xFE, and the picture must be blended.
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

// Whether every row is one colour, as a vertical gradient's: then stretching it sideways, by any
// filter, gives exactly its rows again.
bool RowsAreUniform(SDL_Surface* surface) {
    // Pixels are read as 32-bit words, so the surface must have four bytes a pixel; Decode tests
    // for ARGB8888 before it calls this.
    bool uniform = true;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h && uniform; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        // Whole words are compared, alpha included. Rows may differ from each other, just not
        // within themselves.
        uniform =
            std::all_of(row, row + surface->w, [first = row[0]](Uint32 pixel) { return pixel == first; });
    }
    SDL_UnlockSurface(surface);
    return uniform;
}

// The colour of each row of an ARGB8888 surface whose rows are uniform.
std::shared_ptr<const UniformRows> RowColours(SDL_Surface* surface, int width) {
    auto rows = std::make_shared<UniformRows>();
    // This is the width of the box to fill, not of the strip the colours are read from.
    rows->width = width;
    rows->colours.reserve(static_cast<std::size_t>(surface->h));
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // The first pixel can stand for its row only because RowsAreUniform has already passed
        // this surface.
        rows->colours.push_back(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                                 y * surface->pitch));
    }
    SDL_UnlockSurface(surface);
    return rows;
}

} // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, std::string imagesDir)
    : m_Renderer(renderer), m_Stretching([renderer] {
          SDL_RendererInfo info{};
          // A renderer whose details cannot be read is treated like a GPU, so no uniform rows are
          // looked for and its pictures are stretched when drawn.
          return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0
                     ? Stretching::OnceWhereExact
                     : Stretching::WhenDrawn;
      }()),
      m_ImagesDir(std::move(imagesDir)) {}

// The cache must go before its renderer does: SDL destroys a renderer's textures along with it,
// and Clear would then destroy them a second time.
ImageCache::~ImageCache() {
    Clear();
}

void ImageCache::KeepLargePicturesIn(const std::string& folder) {
    // With a null store Decode neither looks for a kept picture nor writes one.
    m_Disk = folder.empty() ? nullptr : std::make_shared<const PictureDiskCache>(folder);
}

// What was learned about names stays: m_IsVector, m_Missing and m_RuntimeFailed are not emptied,
// so a name found missing is not looked for again. The count of textures made also carries on.
void ImageCache::Clear() {
    for (auto& [key, pending] : m_Decoding) {
        // get() waits for a decode still running and takes over its surface. Dropping the future
        // alone would leak the pixels, as Decoded holds a bare pointer.
        if (SDL_Surface* surface = pending.get().surface) {
            SDL_FreeSurface(surface);
        }
    }
    m_Decoding.clear();
    for (auto& [key, entry] : m_Entries) {
        for (SDL_Texture* texture : {entry.sprite.texture, entry.widened}) {
            if (texture != nullptr) {
                SDL_DestroyTexture(texture);
            }
        }
    }
    // Entries and order go together, since each entry holds an iterator into m_Order.
    m_Entries.clear();
    m_Order.clear();
    for (auto& [name, entry] : m_RuntimeEntries) {
        if (entry.sprite.texture != nullptr) {
            SDL_DestroyTexture(entry.sprite.texture);
        }
    }
    m_RuntimeEntries.clear();
}

// Runtime pictures have one texture per name whatever size they are drawn at. They take no part in
// the kMaxTextures limit or in m_Order, and go when their name is asked for after its source
// changed or vanished, or on Clear.
Sprite ImageCache::GetRuntime(const std::string& name, Log& log) {
    const std::shared_ptr<const RuntimeSprite> source =
        m_Runtime != nullptr ? m_Runtime->Find(name) : nullptr;
    auto it = m_RuntimeEntries.find(name);
    if (it != m_RuntimeEntries.end()) {
        // The weak pointer keeps no pixels alive, and once its sprite is gone it locks to null, so
        // a new sprite at the same address is not mistaken for the old one.
        if (source && it->second.source.lock() == source) {
            return it->second.sprite;
        }
        // Reached when the source was replaced or is gone. Any Sprite given out earlier for this
        // name holds a dead texture from here on.
        SDL_DestroyTexture(it->second.sprite.texture);
        m_RuntimeEntries.erase(it);
    }
    // Nothing is logged or remembered, so the picture appears as soon as a later call finds its
    // source.
    if (!source || !source->texture) {
        return {};
    }
    const Texture2D& texture = *source->texture;
    // Whole pixels of the sprite's rect, kept inside the texture.
    const int x = std::clamp(static_cast<int>(source->rect.x), 0, texture.width);
    const int y = std::clamp(static_cast<int>(source->rect.y), 0, texture.height);
    // The width is limited to what lies right of x: in a texture 100 wide, a rect at x 90 asking
    // for 30 gets 10, and one at x 100 gets 0 and no texture.
    const int w = std::clamp(static_cast<int>(source->rect.w), 0, texture.width - x);
    const int h = std::clamp(static_cast<int>(source->rect.h), 0, texture.height - y);
    SDL_Texture* made = nullptr;
    // The buffer must hold exactly four bytes a pixel, or the upload below could read past its
    // end. The first factor is widened so that the product is not worked out in int.
    if (w > 0 && h > 0 && texture.rgba.size() == static_cast<size_t>(texture.width) * texture.height * 4) {
        made = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    }
    if (made == nullptr) {
        // insert() reports true only the first time, which keeps the warning to one per name,
        // though making the texture is tried again on each call.
        if (m_RuntimeFailed.insert(name).second) {
            log.Warning("Picture " + name + " cannot be drawn: " + std::string(SDL_GetError()) +
                        "; drawn as a plain rect");
        }
        return {};
    }
    // In a texture 100 wide, a rect at (10, 2) starts at byte (2 * 100 + 10) * 4 = 840.
    const std::uint8_t* first = texture.rgba.data() + (static_cast<size_t>(y) * texture.width + x) * 4;
    // The pitch is that of the whole texture, not of the cut-out, so each row of the upload starts
    // below the one before.
    SDL_UpdateTexture(made, nullptr, first, texture.width * 4);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    ++m_Created;
    // The pixels are not scanned for alpha, so the sprite is marked as not opaque and gets
    // blended.
    const Sprite sprite{made, w, h, false, nullptr};
    m_RuntimeEntries[name] = RuntimeEntry{source, sprite};
    return sprite;
}

// Runs on the caller's thread or a prefetch worker: nothing here touches the renderer or the
// cache, and SDL keeps its error text per thread, so the text travels with the result.
ImageCache::Decoded ImageCache::Decode(const std::string& path, bool vector, int width, int height,
                                       Stretching stretching,
                                       const std::shared_ptr<const PictureDiskCache>& disk) {
    Decoded decoded;
    SDL_Surface* surface = nullptr;
    std::string svg;
    // `svg` is filled only when this holds, so a non-empty `svg` further down also means that
    // `disk` is not null.
    const bool keep = vector && disk != nullptr && PictureDiskCache::Worth(width, height);
    if (keep) {
        ReadResult read = ReadWholeFile(path);
        if (read.status == ReadStatus::Ok) {
            svg = std::move(read.bytes);
            // The store is asked with the file's contents, not its path. A hit returns without
            // `rows`, which is why strips with uniform rows are never stored below.
            if (SDL_Surface* kept = disk->Load(svg, width, height, decoded.opaque)) {
                decoded.surface = kept;
                decoded.width = kept->w;
                decoded.height = kept->h;
                return decoded;
            }
        }
    }
    if (!svg.empty()) {
        // The stream reads straight from `svg` without copying it, so the string must outlive it.
        // A file that could not be read leaves `svg` empty and goes through the path branch
        // instead.
        if (SDL_RWops* bytes = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()))) {
            surface = Images().LoadSizedSVG_RW(bytes, width, height);
            SDL_RWclose(bytes);
        }
    } else if (vector) {
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            surface = Images().LoadSizedSVG_RW(file, width, height);
            SDL_RWclose(file);
        }
    } else {
        surface = Images().Load(path.c_str());
    }
    if (surface == nullptr) {
        decoded.error = SDL_GetError();
        return decoded;
    }
    // Decoders hand over bytes in RGBA order; in ARGB the software renderer copies and blends them
    // onto the window's XRGB pixels through its faster loops.
    surface = ToArgb8888(surface);
    // The real size is taken from the surface, as an SVG that keeps its proportions may come out
    // smaller than the box asked for.
    decoded.width = surface->w;
    decoded.height = surface->h;
    // A strip of a gradient (the backdrop) drawn across a wider box: the software renderer, which
    // would stretch it again every frame, fills its rows across the box instead (SceneRenderer).
    const bool uniformRows = stretching == Stretching::OnceWhereExact && vector && surface->w < width &&
                             surface->h == height && surface->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                             RowsAreUniform(surface);
    if (uniformRows) {
        // A strip 20 x 200 asked for at 800 x 200 yields 200 colours and a width of 800, while the
        // surface itself stays 20 wide.
        decoded.rows = RowColours(surface, width);
    }
    decoded.surface = surface;
    decoded.opaque = IsOpaque(surface);
    // Only pictures that came out at exactly the size asked for are stored. The surface still
    // belongs to `decoded` afterwards.
    if (!uniformRows && !svg.empty() && surface->w == width && surface->h == height) {
        disk->Store(svg, surface, decoded.opaque);
    }
    return decoded;
}

void ImageCache::Prefetch(const std::string& name, int width, int height) {
    // A handful at a time: enough for a screen's pictures to overlap, few enough to stay light.
    constexpr std::size_t kMaxDecoding = 16;
    // The limit counts decodes not yet collected, finished or not: a place is freed when Get takes
    // the result or Clear drops it.
    if (name.empty() || IsRuntimeSpriteName(name) || m_Missing.count(name) != 0 ||
        m_Decoding.size() >= kMaxDecoding) {
        return;
    }
    auto kind = m_IsVector.find(name);
    if (kind == m_IsVector.end()) {
        std::error_code ec;
        // PNG is tested first, as in Get, so both settle on the same file when a name has the two.
        if (std::filesystem::is_regular_file(m_ImagesDir + "/" + name + ".png", ec) ||
            !std::filesystem::is_regular_file(m_ImagesDir + "/" + name + ".svg", ec)) {
            return; // a PNG, or nothing: Get() loads it, or reports it missing, itself
        }
        kind = m_IsVector.emplace(name, true).first;
    }
    if (!kind->second) {
        return;
    }
    // The clamp must match the one in Get, or the keys would differ and Get would decode the
    // picture again.
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    Key key{name, width, height};
    if (m_Entries.count(key) != 0 || m_Decoding.count(key) != 0) {
        return;
    }
    // Where no thread can be had, Get() decodes it when it is asked for.
    m_Decoding.emplace(std::move(key), StartBeside(Decode, m_ImagesDir + "/" + name + ".svg", true, width,
                                                   height, m_Stretching, m_Disk));
}

bool ImageCache::Warm(const std::string& name, int width, int height, Log& log) {
    // Warming stops at 128 entries (256 / 2), so that it cannot push out pictures in use.
    if (name.empty() || IsRuntimeSpriteName(name) || m_Missing.count(name) != 0 ||
        m_Entries.size() >= kMaxTextures / 2) {
        return false;
    }
    // The files are checked here because Get would log a missing one and put it in m_Missing.
    if (m_IsVector.count(name) == 0) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(m_ImagesDir + "/" + name + ".png", ec) &&
            !std::filesystem::is_regular_file(m_ImagesDir + "/" + name + ".svg", ec)) {
            return false;
        }
    }
    const std::size_t before = m_Created;
    Get(name, width, height, log);
    // A picture already cached and one that failed both leave the count as it was, and give false.
    return m_Created != before;
}

Sprite ImageCache::Get(const std::string& name, int width, int height, Log& log) {
    if (IsRuntimeSpriteName(name)) {
        return GetRuntime(name, log);
    }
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
    // A box of 0 becomes 1 and one of 5000 becomes 4096, so the rasteriser gets a usable size.
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    // An SVG has an entry per size, such as ("icon", 32, 32), while a PNG shares ("icon", 0, 0)
    // for them all.
    Key key{name, vector ? width : 0, vector ? height : 0};
    if (auto it = m_Entries.find(key); it != m_Entries.end()) {
        // splice moves the list node itself, so the iterator kept in the entry stays valid.
        m_Order.splice(m_Order.begin(), m_Order, it->second.order);
        return it->second.sprite;
    }

    const std::string path = m_ImagesDir + "/" + name + (vector ? ".svg" : ".png");
    Decoded decoded;
    if (auto pending = m_Decoding.find(key); pending != m_Decoding.end()) {
        // This waits if the worker has not finished. A future gives its result once, so it is
        // erased right after.
        decoded = pending->second.get();
        m_Decoding.erase(pending);
    } else {
        decoded = Decode(path, vector, width, height, m_Stretching, m_Disk);
    }
    SDL_Surface* surface = decoded.surface;
    SDL_Texture* texture = surface != nullptr ? SDL_CreateTextureFromSurface(m_Renderer, surface) : nullptr;
    // Covers both a failed decode and a failed texture; in the second case the surface is still
    // ours to free.
    if (texture == nullptr) {
        log.Warning("Image " + path + " cannot be loaded: " +
                    (decoded.error.empty() ? std::string(SDL_GetError()) : decoded.error) +
                    "; drawn as a plain rect");
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
        // The name is given up for every size, not just this one.
        m_Missing.insert(name);
        return {};
    }
    Sprite sprite{texture, decoded.width, decoded.height, decoded.opaque, std::move(decoded.rows)};
    // The texture has its own copy of the pixels, so the surface is no longer needed.
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ++m_Created;

    // Room is made before the new picture goes in, so it cannot be the one thrown out. An evicted
    // Sprite given out earlier must not be drawn any more, as it holds a bare pointer.
    while (m_Entries.size() >= kMaxTextures && !m_Order.empty()) {
        auto old = m_Entries.find(m_Order.back());
        SDL_DestroyTexture(old->second.sprite.texture);
        if (old->second.widened != nullptr) {
            SDL_DestroyTexture(old->second.widened);
        }
        m_Entries.erase(old);
        m_Order.pop_back();
    }
    m_Order.push_front(key);
    // The key must already be at the front of m_Order, since the entry stores the iterator to it.
    m_Entries[key] = Entry{sprite, nullptr, m_Order.begin()};
    return sprite;
}

SDL_Texture* ImageCache::Widened(const std::string& name, int width, int height) {
    // Clamped as in Get to reach the same entry. Null also comes back once that entry has been
    // evicted, and for a PNG, whose entries never have rows.
    auto it = m_Entries.find(Key{name, std::clamp(width, 1, 4096), std::clamp(height, 1, 4096)});
    if (it == m_Entries.end() || !it->second.sprite.rows) {
        return nullptr;
    }
    Entry& entry = it->second;
    if (entry.widened != nullptr) {
        return entry.widened;
    }
    const UniformRows& rows = *entry.sprite.rows;
    const int h = static_cast<int>(rows.colours.size());
    // The texture belongs to the entry, which destroys it on eviction or in Clear; callers must
    // not.
    entry.widened =
        SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, rows.width, h);
    if (entry.widened == nullptr) {
        return nullptr;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rows.width) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Two rows of colours A and B at width 3 become A A A B B B.
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * rows.width, rows.width,
                    rows.colours[static_cast<std::size_t>(y)]);
    }
    SDL_UpdateTexture(entry.widened, nullptr, pixels.data(), rows.width * 4);
    // Blend and scale modes are those Get sets on the strip, so either texture draws under the
    // same settings.
    SDL_SetTextureBlendMode(entry.widened, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.widened, SDL_ScaleModeLinear);
    ++m_Created;
    return entry.widened;
}

} // namespace pellmoor::sdl
