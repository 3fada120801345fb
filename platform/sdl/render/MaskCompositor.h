// Masks on renderers without a stencil buffer: SDL's 2D renderers have none, so the stencil is kept
// here as one coverage plane per open mask (0-255 a pixel, the mask graphic's shape at full
// opacity, inside the masks around it), which also gives masked edges the graphic's anti-aliasing.
// A draw whose stencil test passes everywhere goes straight to the target; any other is drawn into
// a layer, read back, weighted by the share of each pixel that passes, and laid over the target.
// Limits: only the draw's own box is read back, but on a GPU renderer each masked draw still costs
// a read from the GPU, so masks suit short-lived effects rather than whole scrolling lists.
// Dependencies: SDL2's renderer; the renderer's frame and clip (RenderFrame.h).
#pragma once

#include "platform/sdl/render/RenderFrame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Texture;

namespace pellmoor {
class Log;
class SceneObject;
struct UiVisit;
} // namespace pellmoor

namespace pellmoor::sdl {

// A stencil test as a material states it.
struct StencilTest {
    int comparison;
    int reference;
    int readMask;
};

class MaskCompositor {
public:
    MaskCompositor(SDL_Renderer* renderer, TargetClip& clip) : m_Renderer(renderer), m_Clip(clip) {}
    ~MaskCompositor() { DropLayers(); }
    MaskCompositor(const MaskCompositor&) = delete;
    MaskCompositor& operator=(const MaskCompositor&) = delete;

    // The target's size for this frame's planes and layers.
    void BeginFrame(int targetW, int targetH) {
        m_TargetW = targetW;
        m_TargetH = targetH;
    }
    // Draws `paint` under `test` at the open masks' depth, inside `clip` and `bounds`.
    void DrawTested(const RenderFrame& frame, const StencilTest& test, const RectF& clip,
                    const std::optional<RectF>& bounds, PaintRef paint);
    // Closes the masks that `object` lies outside of.
    void PopMasksOutside(const SceneObject& object);
    // Opens the mask of `visit`, if it has one: `paintShape` draws its graphic at full strength.
    void PushMask(const RenderFrame& frame, const UiVisit& visit, PaintRef paintShape);
    // Closes every mask still open: the frame's paint is done.
    void CloseAll();
    // Frees the layers once enough drawn frames in a row have needed none.
    void ReleaseIdleLayers();
    void DropLayers();
    std::size_t LayersCreated() const { return m_LayersCreated; }

private:
    // One open mask: the object whose subtree it covers and, per target pixel, how much of the pixel
    // lies inside its shape and every shape around it.
    struct MaskPlane {
        const SceneObject* object;
        std::vector<std::uint8_t> coverage;
    };

    bool EnsureLayers(Log& log);
    void SetTarget(SDL_Texture* target);
    // Draws into the layer within `area` (cleared first); the layer is left the target.
    void PaintIntoLayer(const SDL_Rect& area, const RectF& clip, PaintRef paint);
    // Reads the layer's `area` back into m_Pixels a band of rows at a time, handing `use` each
    // band's rect with the window as the target; false when a read fails.
    template <class Use>
    bool ReadLayerInBands(const SDL_Rect& area, const Use& use);

    SDL_Renderer* m_Renderer;
    TargetClip& m_Clip;
    int m_TargetW = 0;
    int m_TargetH = 0;
    std::vector<MaskPlane> m_Masks; // innermost last
    std::vector<std::vector<std::uint8_t>> m_SparePlanes;
    SDL_Texture* m_Layer = nullptr;     // where one masked draw is painted
    SDL_Texture* m_Composite = nullptr; // the weighted result, laid over the target
    // Rows read back from the layer at a time: the read-back buffer and the composite hold no more,
    // rather than the whole window a masked full-screen draw would take.
    static constexpr int kLayerBandRows = 64;
    std::vector<std::uint32_t> m_Pixels;
    std::size_t m_LayersCreated = 0;
    bool m_LayersFailed = false;
    bool m_LayersUsed = false; // since the last frame ended
    int m_FramesWithoutLayers = 0;
};

} // namespace pellmoor::sdl
