// What a frame can leave unpainted (OcclusionPlan.h).
#include "platform/sdl/render/OcclusionPlan.h"

#include "engine/core/Engine.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/pictures/RuntimeSprites.h"
#include "platform/sdl/render/ImageCache.h"

#include <optional>

namespace pellmoor::sdl {

namespace {

// An opaque, unturned, unclipped image outside any mask and with the plain stencil setting, either
// a square-cornered fill or a picture without a transparent pixel, stretched over its rect.
bool PaintsItsRectOpaque(const RenderFrame& frame, const UiVisit& visit, ImageCache& images) {
    if (visit.alpha < 1.0f || visit.rotation != 0.0f || visit.clip) {
        return false;
    }
    const Image* image = visit.object.GetComponent<Image>();
    if (image == nullptr || !image->IsActiveAndEnabled() || image->color.a != 255 ||
        visit.object.GetComponent<Mask>() != nullptr || MaskDepth(visit.object) != 0) {
        return false;
    }
    const int comparison = image->MaterialForRendering()->GetInt(shader_property::kStencilComp,
                                                                 static_cast<int>(CompareFunction::Always));
    if (comparison != static_cast<int>(CompareFunction::Always) &&
        comparison != static_cast<int>(CompareFunction::Disabled)) {
        return false;
    }
    if (image->sprite.empty()) {
        return image->cornerRadius <= 0.0f;
    }
    if (image->preserveAspect || IsRuntimeSpriteName(image->sprite)) {
        return false;
    }
    const RectF layout = visit.layout;
    const float s = frame.mapping.Scale();
    return images.Get(image->sprite, ToPixels(layout.w, s), ToPixels(layout.h, s), frame.engine.GetLog())
        .opaque;
}

// Whether this object paints every pixel of the canvas with no see-through.
bool CoversCanvas(const RenderFrame& frame, const UiVisit& visit, ImageCache& images) {
    return visit.rect.x <= 0.0f && visit.rect.y <= 0.0f && visit.rect.x + visit.rect.w >= kCanvasWidth &&
           visit.rect.y + visit.rect.h >= kCanvasHeight && PaintsItsRectOpaque(frame, visit, images);
}

// For an opaque object across the canvas's whole width from its top or its bottom edge, the part of
// the canvas it leaves showing beneath it; nothing for any other object.
std::optional<SDL_Rect> LeftUncovered(const RenderFrame& frame, const UiVisit& visit, ImageCache& images) {
    const RectF& r = visit.rect;
    const bool fromTop = r.y <= 0.0f;
    const bool fromBottom = r.y + r.h >= kCanvasHeight;
    if (r.x > 0.0f || r.x + r.w < kCanvasWidth || fromTop == fromBottom ||
        !PaintsItsRectOpaque(frame, visit, images)) {
        return std::nullopt;
    }
    // Two rows of the band's inner edge stay painted beneath it too: it lands on whole pixels
    // however its edge is rounded.
    constexpr int kEdgeRows = 2;
    const RectF band = frame.mapping.ToPixels(r);
    const RectF& c = frame.canvasPixels;
    const int left = static_cast<int>(c.x);
    const int top = static_cast<int>(c.y);
    const int bottom = static_cast<int>(c.y + c.h);
    const int edge = fromBottom ? std::min(static_cast<int>(std::ceil(band.y)) + kEdgeRows, bottom)
                                : std::max(static_cast<int>(std::floor(band.y + band.h)) - kEdgeRows, top);
    return fromBottom ? SDL_Rect{left, top, static_cast<int>(c.w), edge - top}
                      : SDL_Rect{left, edge, static_cast<int>(c.w), bottom - edge};
}

} // namespace

OcclusionPlan PlanOcclusion(const RenderFrame& frame, const std::vector<UiVisit>& visits, bool culling,
                            ImageCache& images, const std::function<void(std::size_t)>& beneath) {
    OcclusionPlan plan;
    const RectF& c = frame.canvasPixels;
    const bool wholePixels =
        c.x == std::floor(c.x) && c.y == std::floor(c.y) && c.w == std::floor(c.w) && c.h == std::floor(c.h);
    for (std::size_t i = visits.size(); culling && wholePixels && i-- > 0;) {
        if (CoversCanvas(frame, visits[i], images)) {
            plan.first = i;
            break;
        }
    }
    for (std::size_t i = 0; i < plan.first; ++i) {
        beneath(i);
    }
    plan.covered = plan.first > 0 ||
                   (culling && wholePixels && !visits.empty() && CoversCanvas(frame, visits[0], images));
    // The widest band wins: the strips along a sliding screen's edges are such bands too.
    plan.bandCover = plan.first;
    plan.uncovered =
        SDL_Rect{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w), static_cast<int>(c.h)};
    for (std::size_t i = plan.first + 1; culling && wholePixels && i < visits.size(); ++i) {
        const std::optional<SDL_Rect> open = LeftUncovered(frame, visits[i], images);
        if (open && open->h < plan.uncovered.h) {
            plan.bandCover = i;
            plan.uncovered = *open;
        }
    }
    return plan;
}

} // namespace pellmoor::sdl
