// Draws what the engine's UI walk gives, in its order, onto any SDL_Renderer: the window's or the
// software one behind screenshots, so both show the same picture. Images are rounded colour rects or
// sprites (tinted, aspect-fitted when asked); labels are cached text textures laid out at the
// object's unanimated size and then scaled with it, so a pop-in or a fade rasterises nothing;
// input fields show their text or placeholder, the IME composition underlined and, while focused, a
// caret that blinks on game time (so headless pictures are repeatable). Alpha multiplies down the
// hierarchy; rotation (degrees, clockwise on screen) turns an object about its rect's centre; scroll
// viewports clip with SDL_RenderSetClipRect. Nothing is drawn outside the canvas.
// A frame reads in four steps, each a part of its own behind a small shared frame header
// (RenderFrame.h): plan what covers what (OcclusionPlan.h), find what changed since the picture the
// target holds (DamageTracker.h, SetDamageRepaint), paint, masks composited through coverage
// planes (MaskCompositor.h), and remember what was drawn for the next frame.
// Dependencies: SDL2, SDL2_ttf, SDL2_image, fontconfig (through the caches it owns).
#pragma once

#include "platform/sdl/render/DamageTracker.h"
#include "platform/sdl/render/FrameSignature.h"
#include "platform/sdl/render/ImageCache.h"
#include "platform/sdl/render/MaskCompositor.h"
#include "platform/sdl/render/OcclusionPlan.h"
#include "platform/sdl/render/RenderFrame.h"
#include "platform/sdl/render/Shapes.h"
#include "platform/sdl/text/FontLibrary.h"
#include "platform/sdl/text/TextCache.h"
#include "platform/sdl/window/CanvasMapping.h"

#include <SDL_rect.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // One whole frame into the target: letterbox, canvas, then every visible object. `walk`, when
    // given, is this frame's FrameSignature walk, which saves walking the objects again.
    void Draw(Engine& engine, const CanvasMapping& mapping, const FrameWalk* walk = nullptr);
    // Starts decoding the pictures of every visible object at the size each would be drawn at
    // (ImageCache::Prefetch), for a caller that knows a first draw is coming and has other work to
    // do meanwhile. Draw does the same for what a cover hides.
    void Prefetch(Engine& engine, const CanvasMapping& mapping);
    // Makes the text, pictures and rounded corners of hidden objects (a result panel, a badge, the
    // next button), and of shown text at the size the game may step it to (Label::steppedScale),
    // ahead of their first draw, at most `budget` new textures, while the caches are
    // at most half full, so nothing in use is pushed out. Where a first use is slow (a browser's
    // baseline code, its uploads to the GPU), the frame that shows them would otherwise make them
    // all at once. Returns how many were made.
    int WarmHidden(Engine& engine, const CanvasMapping& mapping, int budget);
    // Large rasterised pictures kept for the next launch in `folder` (ImageCache::KeepLargePicturesIn).
    void KeepLargePicturesIn(const std::string& folder) { m_Images.KeepLargePicturesIn(folder); }
    // Every texture made so far; a steady screen adds none.
    std::size_t TexturesCreated() const {
        return m_Text.Stats().created + m_Images.Created() + m_Shapes.Created() + m_Masks.LayersCreated();
    }
    const TextCacheStats& TextStats() const { return m_Text.Stats(); }
    // Objects the last frame did not paint because an opaque picture over the whole canvas, drawn
    // after them, hides them anyway (a screen's backdrop over the canvas colour, a panel's over
    // the screen behind it).
    std::size_t LastCulled() const { return m_LastCulled; }
    // Whether the last frame painted what lay beneath a screen sliding over the top or the bottom
    // of the canvas only where it still showed.
    bool LastBandCulled() const { return m_LastBandCulled; }
    // Paints everything, covered or not: for checks that leaving covered objects out changes no pixel.
    void SetOcclusionCulling(bool on) { m_Culling = on; }
    // After the renderer lost its textures (a device reset).
    void DropTextures();

    // Damage repaint, for a target that keeps its pixels from one Draw to the next (the software
    // renderer's window surface, not a GPU's swapped buffers): each Draw then repaints only the
    // rectangles where its picture can differ from the last one, and leaves the rest as it is.
    void SetDamageRepaint(bool on) { m_Damage.SetEnabled(on); }
    // The target no longer holds the last picture (exposed, resized, its textures lost): the next
    // Draw paints everything.
    void Invalidate() { m_Damage.Invalidate(); }
    // Target pixels the last Draw repainted, counted once per rectangle (all of them for a full repaint).
    std::size_t LastRepaintedPixels() const { return m_LastRepainted; }

private:
    struct Placement;

    // The frame's visible objects: the caller's walk, or one of its own.
    const FrameWalk& Walk(const RenderFrame& frame, const FrameWalk* given);
    // The base and every planned object, over the whole target or inside `area`.
    void PaintObjects(const RenderFrame& frame, const std::vector<UiVisit>& visits, const OcclusionPlan& plan,
                      const std::optional<SDL_Rect>& area);

    void DrawObject(const RenderFrame& frame, const UiVisit& visit);
    // Where DrawObject would put pixels, drawing nothing.
    Footprint Probe(const RenderFrame& frame, const UiVisit& visit);
    // Paints the letterbox and the canvas beneath the first object drawn.
    void PaintBase(const RenderFrame& frame, bool covered);
    // `part` of the texture, or all of it.
    void CopyTexture(SDL_Texture* texture, const SDL_FRect& dst, double angle, const SDL_FPoint* centre,
                     const SDL_Rect* part = nullptr);
    // Paints a strip of uniform rows over `dst` as the copy of it widened to the box would, when
    // that copy is unstretched; false (nothing drawn) otherwise.
    bool FillRows(const UniformRows& rows, const SDL_FRect& dst);
    void DrawBlock(const TextBlock& block, const Placement& at, std::uint8_t alpha, float rotation,
                   const Vec2& pivot);
    void PrefetchSprite(const CanvasMapping& mapping, const UiVisit& visit);
    // Draws one part of an object (`draw` paints it) under `test`, inside `clip` and `bounds`.
    template <class Paint>
    void DrawTested(const RenderFrame& frame, const StencilTest& test, const RectF& clip,
                    const std::optional<RectF>& bounds, const Paint& draw);
    // Opens the object's mask, if it has one, for what is drawn inside it.
    void PushMask(const RenderFrame& frame, const UiVisit& visit);
    void DrawImage(const RenderFrame& frame, const UiVisit& visit, const Image& image, Color paint);
    void DrawLabel(const RenderFrame& frame, const UiVisit& visit, const Label& label);
    void DrawInputField(const RenderFrame& frame, const UiVisit& visit, const InputField& field,
                        const RectF& clip);

    SDL_Renderer* m_Renderer;
    FontLibrary m_Fonts;
    TextCache m_Text;
    ImageCache m_Images;
    ShapePainter m_Shapes;
    TargetClip m_Clip;
    MaskCompositor m_Masks;
    DamageTracker m_Damage;
    int m_TargetW = 0;
    int m_TargetH = 0;
    std::size_t m_LastCulled = 0;
    bool m_LastBandCulled = false;
    bool m_Culling = true;
    Footprint* m_Probe = nullptr; // while set, draws are measured, not made
    FrameWalk m_Walk;             // when the caller gives none
    std::size_t m_LastRepainted = 0;
};

} // namespace pellmoor::sdl
