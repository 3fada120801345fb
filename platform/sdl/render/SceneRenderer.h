// Draws what the engine's UI walk gives, in its order, onto any SDL_Renderer: the window's or the
// software one behind screenshots, so both show the same picture. Images are rounded colour rects or
// sprites (tinted, aspect-fitted when asked); labels are cached text textures laid out at the
// object's unanimated size and then scaled with it, so a pop-in or a fade rasterises nothing;
// input fields show their text or placeholder, the IME composition underlined and, while focused, a
// caret that blinks on game time (so headless pictures are repeatable). Alpha multiplies down the
// hierarchy; rotation (degrees, clockwise on screen) turns an object about its rect's centre; scroll
// viewports clip with SDL_RenderSetClipRect. Nothing is drawn outside the canvas.
// Masks: SDL's 2D renderers have no stencil buffer, so the stencil is kept here as one coverage
// plane per open mask (0-255 a pixel, the mask graphic's shape at full opacity, inside the masks
// around it), which also gives masked edges the graphic's anti-aliasing. A draw whose stencil test
// (from the image's rendering material; labels and fields test Equal at their mask depth) passes
// everywhere goes straight to the target; any other is drawn into a layer, read back, weighted by
// the share of each pixel that passes, and laid over the target. Only the draw's own box is read
// back, but on a GPU renderer each masked draw still costs a read from the GPU, so masks suit
// short-lived effects rather than whole scrolling lists.
// Damage repaint (SetDamageRepaint): each drawn object's digest and footprint are kept, and a frame
// repaints, from the bottom up under a clip, only the old and new footprints of what changed.
// Dependencies: SDL2, SDL2_ttf, SDL2_image, fontconfig (through the caches it owns).
#pragma once

#include "platform/sdl/render/FrameSignature.h"
#include "platform/sdl/render/ImageCache.h"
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
        return m_Text.Stats().created + m_Images.Created() + m_Shapes.Created() + m_LayersCreated;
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
    void SetDamageRepaint(bool on) { m_DamageRepaint = on; }
    // The target no longer holds the last picture (exposed, resized, its textures lost): the next
    // Draw paints everything.
    void Invalidate() { m_Shown.clear(); }
    // Target pixels the last Draw repainted, counted once per rectangle (all of them for a full repaint).
    std::size_t LastRepaintedPixels() const { return m_LastRepainted; }

private:
    struct Frame;
    struct Placement;
    // One drawn object as the target holds it: its digest (with the masks around it) and where it
    // put pixels. `always` marks what cannot be compared from one frame to the next.
    struct Drawn {
        std::uint64_t digest;
        bool always;
        Footprint footprint;
    };
    struct ClipRect {
        int x, y, w, h;
        friend bool operator==(const ClipRect&, const ClipRect&) = default;
    };
    // A stencil test as a material states it.
    struct StencilTest {
        int comparison;
        int reference;
        int readMask;
    };
    // One open mask: the object whose subtree it covers and, per target pixel, how much of the pixel
    // lies inside its shape and every shape around it.
    struct MaskPlane {
        const SceneObject* object;
        std::vector<std::uint8_t> coverage;
    };

    void DrawObject(const Frame& frame, const UiVisit& visit);
    // Where DrawObject would put pixels, drawing nothing.
    Footprint Probe(const Frame& frame, const UiVisit& visit);
    // Paints the letterbox and the canvas beneath the first object drawn.
    void PaintBase(const Frame& frame, bool covered);
    void DescribeDrawn(const Frame& frame, const std::vector<UiVisit>& visits, const std::uint64_t* digests,
                       std::size_t first, bool covered);
    // The rectangles to repaint this frame, or nothing when the whole target must be.
    std::optional<std::vector<SDL_Rect>> Damage(const Frame& frame, const std::vector<UiVisit>& visits,
                                                std::size_t first);
    // `part` of the texture, or all of it.
    void CopyTexture(SDL_Texture* texture, const SDL_FRect& dst, double angle, const SDL_FPoint* centre,
                     const SDL_Rect* part = nullptr);
    // Paints a strip of uniform rows over `dst` as the copy of it widened to the box would, when
    // that copy is unstretched; false (nothing drawn) otherwise.
    bool FillRows(const UniformRows& rows, const SDL_FRect& dst);
    void DrawBlock(const TextBlock& block, const Placement& at, std::uint8_t alpha, float rotation,
                   const Vec2& pivot);
    bool CoversCanvas(const Frame& frame, const UiVisit& visit);
    // For an opaque object across the canvas's whole width from its top or its bottom edge, the
    // part of the canvas it leaves showing beneath it; nothing for any other object.
    std::optional<SDL_Rect> LeftUncovered(const Frame& frame, const UiVisit& visit);
    // An opaque, unturned, unclipped image outside any mask and with the plain stencil setting,
    // either a square-cornered fill or a picture without a transparent pixel, stretched over its rect.
    bool PaintsItsRectOpaque(const Frame& frame, const UiVisit& visit);
    void PrefetchSprite(const CanvasMapping& mapping, const UiVisit& visit);
    // Draws one part of an object (`draw` paints it) under `test`, inside `clip` and `bounds`.
    template <class Paint>
    void DrawTested(const Frame& frame, const StencilTest& test, const RectF& clip,
                    const std::optional<RectF>& bounds, const Paint& draw);
    void PopMasksOutside(const SceneObject& object);
    void PushMask(const Frame& frame, const UiVisit& visit);
    bool EnsureLayers(Log& log);
    // Frees the mask layers once enough drawn frames in a row have needed none.
    void ReleaseIdleLayers();
    void SetTarget(SDL_Texture* target);
    // Draws into the layer within `area` (cleared first); the layer is left the target.
    template <class Paint>
    void PaintIntoLayer(const SDL_Rect& area, const RectF& clip, const Paint& draw);
    // Reads the layer's `area` back into m_Pixels a band of rows at a time, handing `use` each
    // band's rect with the window as the target; false when a read fails.
    template <class Use>
    bool ReadLayerInBands(const SDL_Rect& area, const Use& use);
    void DrawImage(const Frame& frame, const UiVisit& visit, const Image& image, Color paint);
    void DrawLabel(const Frame& frame, const UiVisit& visit, const Label& label);
    void DrawInputField(const Frame& frame, const UiVisit& visit, const InputField& field, const RectF& clip);
    void ApplyClip(const std::optional<RectF>& pixels);

    SDL_Renderer* m_Renderer;
    FontLibrary m_Fonts;
    TextCache m_Text;
    ImageCache m_Images;
    ShapePainter m_Shapes;
    std::optional<ClipRect> m_Clip;

    std::vector<MaskPlane> m_Masks; // innermost last
    std::vector<std::vector<std::uint8_t>> m_SparePlanes;
    SDL_Texture* m_Layer = nullptr;     // where one masked draw is painted
    SDL_Texture* m_Composite = nullptr; // the weighted result, laid over the target
    int m_TargetW = 0;
    int m_TargetH = 0;
    // Rows read back from the layer at a time: the read-back buffer and the composite hold no more,
    // rather than the whole window a masked full-screen draw would take.
    static constexpr int kLayerBandRows = 64;
    std::vector<std::uint32_t> m_Pixels;
    std::size_t m_LayersCreated = 0;
    bool m_LayersFailed = false;
    bool m_LayersUsed = false; // since the last Draw ended
    int m_FramesWithoutLayers = 0;
    std::size_t m_LastCulled = 0;
    bool m_LastBandCulled = false;
    bool m_Culling = true;

    bool m_DamageRepaint = false;
    Footprint* m_Probe = nullptr;     // while set, draws are measured, not made
    std::optional<SDL_Rect> m_Damage; // the rectangle being repainted
    std::vector<Drawn> m_Shown;       // the base first, then each object from the first drawn
    std::vector<Drawn> m_Next;
    FrameWalk m_Walk; // when the caller gives none
    CanvasMapping m_ShownMapping;
    std::size_t m_LastRepainted = 0;
};

} // namespace pellmoor::sdl
