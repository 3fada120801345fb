// Off-screen pictures through SDL's software renderer (SoftwareCanvas.h). Dependencies: SDL2,
// SDL2_image and the renderer of this folder.
#include "platform/sdl/render/SoftwareCanvas.h"

#include "engine/core/Engine.h"
#include "engine/io/AtomicFile.h"
#include "platform/sdl/render/MediaLibraries.h"
#include "platform/sdl/render/SceneRenderer.h"

#include <SDL.h>
#include <cstring>
#include <filesystem>
#include <string>

namespace pellmoor::sdl {

// Keeps one memory surface, with its renderer and scene, that pictures are drawn into and read
// back from. Render builds all three on its first successful call and reuses them afterwards.
// SavePng goes through Render, encodes the surface into a string and writes that string to disk,
// while Pixels copies whatever was drawn last without drawing again.
struct SoftwareCanvas::State {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;

    ~State() {
        scene.reset(); // its textures go before their renderer
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        // Freed last, because the renderer draws into this surface and does not own it.
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }
};

SoftwareCanvas::SoftwareCanvas(std::string contentDir) : m_ContentDir(std::move(contentDir)) {}

SoftwareCanvas::~SoftwareCanvas() = default;

bool SoftwareCanvas::Render(Engine& engine) {
    if (!m_State) {
        // Held locally until complete: a failure frees what was made and leaves m_State null, so
        // the next call tries again.
        auto state = std::make_unique<State>();
        // RGBA32 means the bytes R, G, B, A in memory on either endianness, which lets Pixels copy
        // rows unconverted.
        state->surface = SDL_CreateRGBSurfaceWithFormat(
            0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), 32, SDL_PIXELFORMAT_RGBA32);
        state->renderer = state->surface != nullptr ? SDL_CreateSoftwareRenderer(state->surface) : nullptr;
        if (state->renderer == nullptr) {
            engine.GetLog().Error(std::string("No software renderer for pictures: ") + SDL_GetError());
            return false;
        }
        state->scene = std::make_unique<SceneRenderer>(state->renderer, m_ContentDir, engine.GetLog());
        m_State = std::move(state);
    }
    m_State->scene->Draw(engine, CanvasMapping(m_State->surface->w, m_State->surface->h));
    // SDL may still hold batched draw commands; they must reach the surface before its pixels are
    // read.
    SDL_RenderFlush(m_State->renderer);
    return true;
}

std::optional<std::string> SoftwareCanvas::SavePng(Engine& engine, const std::string& path) {
    if (!Render(engine)) {
        return std::string("no software renderer: ") + SDL_GetError();
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent and passes. With `ec`, a failed lookup counts as no
    // folder instead of throwing.
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        return "no such folder: " + parent.string();
    }
    // Encoded in memory, then written by the engine's own writer: the decoder's file writes leave a
    // full disk's short write unreported, which answered a truncated picture with success.
    std::string png;
    SDL_RWops* out = SDL_AllocRW();
    if (out == nullptr) {
        return std::string("cannot encode the picture: ") + SDL_GetError();
    }
    // SDL takes plain function pointers, so the callbacks capture nothing and find the string
    // here; `png` must outlive the stream.
    out->hidden.unknown.data1 = &png;
    out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // The result counts items, not bytes: size 4 and count 10 append 40 bytes and return 10.
        return count;
    };
    // Only appends: asked where it is, it is at the end; it cannot be read or moved.
    out->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    out->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
        const auto end = static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
        // After 100 bytes, a zero offset from the current position or the end gives 100; anything
        // else gives -1.
        return offset == 0 && whence != RW_SEEK_SET ? end : -1;
    };
    out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    out->close = [](SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    };
    // The final 1 has the call close the stream, which frees it through the close callback, so it
    // is not freed here.
    if (Images().SavePNG_RW(m_State->surface, out, 1) != 0) {
        return "cannot encode " + path + ": " + SDL_GetError();
    }
    if (std::string error = WriteWholeFile(path, png); !error.empty()) {
        return error;
    }
    return std::nullopt;
}

PixelImage SoftwareCanvas::Pixels() const {
    PixelImage image;
    // Before the first successful Render there is no surface, and the image stays as
    // default-constructed.
    if (!m_State) {
        return image;
    }
    SDL_Surface* surface = m_State->surface;
    image.width = surface->w;
    image.height = surface->h;
    image.rgba.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4);
    // Copied row by row since the pitch may include padding: at width 720, row 2 lands at byte
    // 5760 but is read from twice the pitch.
    for (int y = 0; y < surface->h; ++y) {
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(surface->w) * 4,
                    static_cast<const std::uint8_t*>(surface->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
                    static_cast<size_t>(surface->w) * 4);
    }
    return image;
}

std::size_t SoftwareCanvas::TexturesCreated() const {
    return m_State ? m_State->scene->TexturesCreated() : 0;
}

} // namespace pellmoor::sdl
