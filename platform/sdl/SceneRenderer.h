// Draws what the engine's UI walk gives, in its order, onto any SDL_Renderer: the window's or the
// software one behind screenshots, so both show the same picture. Images are rounded colour rects or
// sprites (tinted, aspect-fitted when asked); labels are cached text textures laid out at the
// object's unanimated size and then scaled with it, so a pop-in or a fade rasterises nothing;
// input fields show their text or placeholder, the IME composition underlined and, while focused, a
// caret that blinks on game time (so headless pictures are repeatable). Alpha multiplies down the
// hierarchy; rotation (degrees, clockwise on screen) turns an object about its rect's centre; scroll
// viewports clip with SDL_RenderSetClipRect. Nothing is drawn outside the canvas.
// Dependencies: SDL2, SDL2_ttf, SDL2_image, fontconfig (through the caches it owns).
#pragma once

#include "platform/sdl/CanvasMapping.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/ImageCache.h"
#include "platform/sdl/Shapes.h"
#include "platform/sdl/TextCache.h"

#include <optional>
#include <string>

namespace pellmoor {
class Engine;
class Image;
class InputField;
class Label;
class SceneObject;
struct UiVisit;
} // namespace pellmoor

namespace pellmoor::sdl {

// What the window shows outside the canvas, and the canvas before the scene paints it.
inline constexpr Color kLetterboxColor{6, 8, 18, 255};
inline constexpr Color kCanvasColor = Color::Hex(0x141A33);

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, const std::string& contentDir, Log& log);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // One whole frame into the target: letterbox, canvas, then every visible object.
    void Draw(Engine& engine, const CanvasMapping& mapping);
    // Every texture made so far; a steady screen adds none.
    std::size_t TexturesCreated() const {
        return m_Text.Stats().created + m_Images.Created() + m_Shapes.Created();
    }
    const TextCacheStats& TextStats() const { return m_Text.Stats(); }
    // After the renderer lost its textures (a device reset).
    void DropTextures();

private:
    struct Frame;
    void DrawObject(const Frame& frame, const UiVisit& visit);
    void DrawImage(const Frame& frame, const UiVisit& visit, const Image& image);
    void DrawLabel(const Frame& frame, const UiVisit& visit, const Label& label);
    void DrawInputField(const Frame& frame, const UiVisit& visit, const InputField& field, const RectF& clip);
    void ApplyClip(const std::optional<RectF>& pixels);

    SDL_Renderer* m_Renderer;
    FontLibrary m_Fonts;
    TextCache m_Text;
    ImageCache m_Images;
    ShapePainter m_Shapes;
    struct ClipRect {
        int x, y, w, h;
        friend bool operator==(const ClipRect&, const ClipRect&) = default;
    };
    std::optional<ClipRect> m_Clip;
};

} // namespace pellmoor::sdl
