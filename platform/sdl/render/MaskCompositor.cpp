// Mask planes and the layer a masked draw is composited through (MaskCompositor.h).
// Sections: straightening a premultiplied pixel; layers (making, freeing, painting into one, reading
// it back); a tested draw; opening and closing masks.
#include "platform/sdl/render/MaskCompositor.h"

#include "engine/core/Engine.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

#include <SDL.h>
#include <array>
#include <string>
#include <utility>

namespace pellmoor::sdl {

namespace {

// x / a by one multiply for every x a channel below can reach (255 * 255 + 127): with
// m = ceil(2^32 / a), x * m >> 32 is x / a exactly while x * a < 2^32. The mask compositing
// straightens every translucent pixel it lays over, three channels each.
constexpr std::array<std::uint64_t, 256> kReciprocals = [] {
    std::array<std::uint64_t, 256> reciprocals{};
    for (std::uint64_t a = 1; a < reciprocals.size(); ++a) {
        reciprocals[a] = ((std::uint64_t{1} << 32) + a - 1) / a;
    }
    return reciprocals;
}();

// Straight colour back out of a pixel painted over transparent black, which holds it multiplied
// by its alpha, with the alpha scaled by `weight` / 255.
std::uint32_t Reweighted(std::uint32_t premultiplied, int weight) {
    const std::uint32_t a = premultiplied >> 24;
    if (a == 0 || weight <= 0) {
        return 0;
    }
    if (a == 255) {
        // Most of a masked picture, and the divisions below would give back each channel and the
        // weight as they are.
        return static_cast<std::uint32_t>(std::min(weight, 255)) << 24 | (premultiplied & 0xFFFFFFu);
    }
    const std::uint64_t reciprocal = kReciprocals[a];
    auto straight = [a, reciprocal](std::uint32_t c) {
        return std::min<std::uint32_t>(255,
                                       static_cast<std::uint32_t>(((c * 255 + a / 2) * reciprocal) >> 32));
    };
    const std::uint32_t r = straight((premultiplied >> 16) & 0xFF);
    const std::uint32_t g = straight((premultiplied >> 8) & 0xFF);
    const std::uint32_t b = straight(premultiplied & 0xFF);
    const std::uint32_t weighted = (a * static_cast<std::uint32_t>(std::min(weight, 255)) + 127) / 255;
    return weighted << 24 | r << 16 | g << 8 | b;
}

} // namespace

void MaskCompositor::DropLayers() {
    for (SDL_Texture** texture : {&m_Layer, &m_Composite}) {
        if (*texture != nullptr) {
            SDL_DestroyTexture(*texture);
            *texture = nullptr;
        }
    }
}

void MaskCompositor::SetTarget(SDL_Texture* target) {
    SDL_SetRenderTarget(m_Renderer, target);
    // Each target keeps its own clip in SDL; start every switch from none so the cache stays true.
    m_Clip.Clear();
}

void MaskCompositor::ReleaseIdleLayers() {
    // The window-sized layer, the composite and read-back buffer of a band and the spare mask planes
    // are about 2 MiB at 450 x 800, which a screen without masks (the questions) need not keep.
    // Layers are cleared where they are drawn into before every use, so new ones give the same pixels.
    constexpr int kIdleFramesBeforeRelease = 120;
    if (m_LayersUsed) {
        m_LayersUsed = false;
        m_FramesWithoutLayers = 0;
        return;
    }
    if (m_Layer == nullptr || ++m_FramesWithoutLayers < kIdleFramesBeforeRelease) {
        return;
    }
    DropLayers();
    std::vector<std::uint32_t>().swap(m_Pixels);
    m_SparePlanes.clear();
    m_FramesWithoutLayers = 0;
}

bool MaskCompositor::EnsureLayers(Log& log) {
    if (m_LayersFailed || m_TargetW <= 0 || m_TargetH <= 0) {
        return false;
    }
    m_LayersUsed = true;
    int w = 0;
    int h = 0;
    if (m_Layer != nullptr && SDL_QueryTexture(m_Layer, nullptr, nullptr, &w, &h) == 0 && w == m_TargetW &&
        h == m_TargetH) {
        return true;
    }
    DropLayers();
    m_Layer = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_TargetW,
                                m_TargetH);
    m_Composite = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    m_TargetW, std::min(m_TargetH, kLayerBandRows));
    if (m_Layer == nullptr || m_Composite == nullptr) {
        log.Warning(std::string("Masks cannot be drawn (") + SDL_GetError() +
                    "); what they hold and what they cut out stays hidden");
        m_LayersFailed = true;
        DropLayers();
        return false;
    }
    SDL_SetTextureBlendMode(m_Composite, SDL_BLENDMODE_BLEND);
    m_LayersCreated += 2;
    return true;
}

void MaskCompositor::PaintIntoLayer(const SDL_Rect& area, const RectF& clip, PaintRef paint) {
    SetTarget(m_Layer);
    SDL_RenderSetClipRect(m_Renderer, &area);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(m_Renderer, &area);
    m_Clip.Forget();
    const SDL_Rect inside = Overlap(RoundedClip(clip), area);
    m_Clip.Apply(RectF{static_cast<float>(inside.x), static_cast<float>(inside.y),
                       static_cast<float>(inside.w), static_cast<float>(inside.h)});
    paint();
}

template <class Use>
bool MaskCompositor::ReadLayerInBands(const SDL_Rect& area, const Use& use) {
    for (int top = area.y; top < area.y + area.h; top += kLayerBandRows) {
        const SDL_Rect band{area.x, top, area.w, std::min(kLayerBandRows, area.y + area.h - top)};
        if (top != area.y) {
            SetTarget(m_Layer);
        }
        m_Pixels.resize(static_cast<size_t>(band.w) * static_cast<size_t>(band.h));
        if (SDL_RenderReadPixels(m_Renderer, &band, SDL_PIXELFORMAT_ARGB8888, m_Pixels.data(), band.w * 4) !=
            0) {
            SetTarget(nullptr);
            return false;
        }
        use(band);
    }
    SetTarget(nullptr);
    return true;
}

void MaskCompositor::DrawTested(const RenderFrame& frame, const StencilTest& test, const RectF& clip,
                                const std::optional<RectF>& bounds, PaintRef paint) {
    const size_t depth = m_Masks.size();
    // Which mask counts pass the test: a pixel inside k shapes holds k, from 0 to the depth.
    std::vector<std::uint8_t> passes(depth + 1);
    bool any = false;
    bool all = true;
    for (size_t k = 0; k <= depth; ++k) {
        passes[k] =
            StencilPasses(test.comparison, test.reference, static_cast<int>(k), test.readMask) ? 1 : 0;
        any = any || passes[k] != 0;
        all = all && passes[k] != 0;
    }
    if (all) {
        paint();
        return;
    }
    if (!any || !EnsureLayers(frame.engine.GetLog())) {
        return;
    }
    SDL_Rect area = Overlap(RoundedClip(clip), SDL_Rect{0, 0, m_TargetW, m_TargetH});
    if (bounds) {
        area = Overlap(area, RoundedOut(*bounds));
    }
    if (m_Clip.Damage()) {
        area = Overlap(area, *m_Clip.Damage());
    }
    if (area.w <= 0 || area.h <= 0) {
        m_Clip.Apply(clip);
        return;
    }
    PaintIntoLayer(area, clip, paint);
    // A band of rows at a time goes through the composite, which is only that tall: every pixel is
    // weighted and laid over the target by itself, so the bands give the picture the whole area would.
    ReadLayerInBands(area, [&](const SDL_Rect& band) {
        SetTarget(nullptr);
        for (int y = 0; y < band.h; ++y) {
            const size_t row = static_cast<size_t>(band.y + y) * static_cast<size_t>(m_TargetW);
            for (int x = 0; x < band.w; ++x) {
                std::uint32_t& pixel =
                    m_Pixels[static_cast<size_t>(y) * static_cast<size_t>(band.w) + static_cast<size_t>(x)];
                if (pixel == 0) {
                    continue;
                }
                const size_t at = row + static_cast<size_t>(band.x + x);
                // The share of the pixel whose count passes: between two nested shapes lies count k.
                int weight = 0;
                int outer = 255;
                for (size_t k = 0; k <= depth; ++k) {
                    const int inner = k < depth ? m_Masks[k].coverage[at] : 0;
                    weight += passes[k] != 0 ? outer - inner : 0;
                    outer = inner;
                }
                pixel = Reweighted(pixel, weight);
            }
        }
        const SDL_Rect staged{0, 0, band.w, band.h};
        SDL_UpdateTexture(m_Composite, &staged, m_Pixels.data(), band.w * 4);
        SDL_RenderCopy(m_Renderer, m_Composite, &staged, &band);
    });
    m_Clip.Apply(clip);
}

void MaskCompositor::PopMasksOutside(const SceneObject& object) {
    while (!m_Masks.empty() && !IsInside(object, m_Masks.back().object)) {
        m_SparePlanes.push_back(std::move(m_Masks.back().coverage));
        m_Masks.pop_back();
    }
}

void MaskCompositor::CloseAll() {
    for (MaskPlane& open : m_Masks) {
        m_SparePlanes.push_back(std::move(open.coverage));
    }
    m_Masks.clear();
}

void MaskCompositor::PushMask(const RenderFrame& frame, const UiVisit& visit, PaintRef paintShape) {
    const auto* mask = visit.object.GetComponent<Mask>();
    const Image* graphic = mask != nullptr ? mask->Graphic() : nullptr;
    if (graphic == nullptr) {
        return;
    }
    std::vector<std::uint8_t> plane;
    if (!m_SparePlanes.empty()) {
        plane = std::move(m_SparePlanes.back());
        m_SparePlanes.pop_back();
    }
    const size_t size = static_cast<size_t>(m_TargetW) * static_cast<size_t>(m_TargetH);
    plane.assign(size, 0);
    std::optional<RectF> clip = frame.canvasPixels;
    if (visit.clip) {
        clip = Intersect(*clip, frame.mapping.ToPixels(*visit.clip));
    }
    // Under a fully faded mask nothing can show, so its shape is not worth reading back; the plane
    // still opens, so the masks below keep their depth.
    if (clip && visit.alpha > 0.0f && EnsureLayers(frame.engine.GetLog())) {
        const RectF box = frame.mapping.ToPixels(visit.rect);
        const SDL_Rect area = Overlap(Overlap(RoundedClip(*clip), SDL_Rect{0, 0, m_TargetW, m_TargetH}),
                                      RoundedOut(ImageBounds(box, visit.rotation)));
        // Outside the damage rectangle nothing reads the plane; inside it, the plane is made whole,
        // exactly as a full repaint makes it.
        const std::optional<SDL_Rect> damage = m_Clip.Damage();
        m_Clip.SetDamage(std::nullopt);
        const bool needed = !damage || SDL_HasIntersection(&area, &*damage) == SDL_TRUE;
        if (needed && area.w > 0 && area.h > 0) {
            PaintIntoLayer(area, *clip, paintShape);
            const std::vector<std::uint8_t>* outer = m_Masks.empty() ? nullptr : &m_Masks.back().coverage;
            ReadLayerInBands(area, [&](const SDL_Rect& band) {
                for (int y = 0; y < band.h; ++y) {
                    for (int x = 0; x < band.w; ++x) {
                        const size_t at = static_cast<size_t>(band.y + y) * static_cast<size_t>(m_TargetW) +
                                          static_cast<size_t>(band.x + x);
                        const std::uint32_t alpha =
                            m_Pixels[static_cast<size_t>(y) * static_cast<size_t>(band.w) +
                                     static_cast<size_t>(x)] >>
                            24;
                        const std::uint32_t around = outer != nullptr ? (*outer)[at] : 255;
                        plane[at] = static_cast<std::uint8_t>((alpha * around + 127) / 255);
                    }
                }
            });
        }
        m_Clip.SetDamage(damage);
        m_Clip.Clear();
        m_Clip.Apply(clip);
    }
    m_Masks.push_back(MaskPlane{&visit.object, std::move(plane)});
}

} // namespace pellmoor::sdl
