// Pictures without a display: SDL's software renderer drawing into a 720 x 1280 RGBA surface through
// the same SceneRenderer as the window, written out with IMG_SavePNG. The headless front end hands it
// to the driver for `screenshot FILE`, and the window uses it for F12, so both give the canvas at
// design size whatever the window's size. Nothing of SDL is touched until the first picture, so a
// headless run that takes none never loads a font or makes a surface. The caches live as long as
// this object: a second picture of the same screen rasterises nothing.
// Dependencies: SDL2, SDL2_image, SDL2_ttf, fontconfig; no video driver or audio device.
#pragma once

#include "platform/sdl/render/PixelImage.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace pellmoor {
class Engine;
}

namespace pellmoor::sdl {

class SoftwareCanvas {
public:
    explicit SoftwareCanvas(std::string contentDir);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // Draws the engine's current state; false (with a log line) when the renderer cannot be made.
    bool Render(Engine& engine);
    // Render, then write the picture; an error text when either fails.
    std::optional<std::string> SavePng(Engine& engine, const std::string& path);
    // The last picture drawn.
    PixelImage Pixels() const;
    std::size_t TexturesCreated() const;

private:
    struct State;
    std::string m_ContentDir;
    std::unique_ptr<State> m_State;
};

} // namespace pellmoor::sdl
