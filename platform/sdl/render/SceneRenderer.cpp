// Draws the UI walk for SceneRenderer.h: images, labels, input fields, clips. Dependencies: SDL2,
// the caches of this folder and the renderer's parts (the occlusion plan, the damage tracker, the
// mask compositor).
// Sections: small helpers (fades, alignment, text requests); the frame (Draw: plan, damage, paint,
// remember); measuring and copying; the base; prefetching and warming; objects and images; labels
// (placing and drawing text blocks); input fields.
#include "platform/sdl/render/SceneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/pictures/RuntimeSprites.h"
#include "platform/sdl/render/FrameSignature.h"
#include "platform/sdl/render/OcclusionPlan.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <utility>

namespace pellmoor::sdl {

namespace {

// Field text sits this far (canvas pixels) inside the field's edges.
constexpr float kFieldPadX = 16.0f;
constexpr float kFieldPadY = 10.0f;
constexpr float kCaretWidth = 3.0f;
// The window skips frames that would look the same, so it must know the blink too.
constexpr double kCaretHalfPeriod = kCaretBlinkHalfPeriod;

std::uint8_t Fade(std::uint8_t alpha, float factor) {
    return static_cast<std::uint8_t>(
        std::clamp(std::lround(alpha * std::clamp(factor, 0.0f, 1.0f)), 0L, 255L));
}

float AlignOffset(float free, int align) {
    return align == 0 ? 0.0f : align == 1 ? free * 0.5f : free;
}

// What a label asks the text cache for, laid out in `layout` (canvas units) at `scale` pixels each,
// with its sizes stepped by `fontScale` as the game steps them (the same float product).
TextRequest LabelRequest(const Label& label, const RectF& layout, float scale, float fontScale = 1.0f) {
    const float fontSize = label.fontSize * fontScale;
    const float minFontSize = label.minFontSize * fontScale;
    TextRequest request;
    request.text = label.text;
    request.pixelSize = std::max(1, ToPixels(fontSize, scale));
    request.minPixelSize = minFontSize > 0.0f ? std::max(1, ToPixels(minFontSize, scale)) : 0;
    request.bold = label.bold;
    request.color = label.color;
    request.boxWidth = ToPixels(layout.w, scale);
    request.boxHeight = request.minPixelSize > 0 ? ToPixels(layout.h, scale) : 0;
    request.wrap = label.wrap;
    request.align = label.align;
    return request;
}

} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::string& contentDir, Log& log)
    : m_Renderer(renderer), m_Fonts(log), m_Text(renderer, m_Fonts),
      m_Images(renderer, contentDir + "/images"), m_Shapes(renderer), m_Clip(renderer),
      m_Masks(renderer, m_Clip) {}

SceneRenderer::~SceneRenderer() {
    DropTextures();
}

void SceneRenderer::DropTextures() {
    m_Text.Clear();
    m_Images.Clear();
    m_Shapes.Clear();
    m_Masks.DropLayers();
    Invalidate();
}

void SceneRenderer::Draw(Engine& engine, const CanvasMapping& mapping, const FrameWalk* walk) {
    m_Clip.Clear();
    m_Clip.SetDamage(std::nullopt);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    const RenderFrame frame{engine, mapping, mapping.CanvasInPixels(), engine.Time()};
    // Downloaded pictures are drawn by name like content images.
    m_Images.SetRuntimeSprites(engine.Service<RuntimeSprites>());
    SDL_GetRendererOutputSize(m_Renderer, &m_TargetW, &m_TargetH);
    m_Masks.BeginFrame(m_TargetW, m_TargetH);
    // Text textures for about two screens' area: what a screen and the next one need, rather than
    // every question's text of a long session held until the process ends.
    constexpr std::size_t kMinTextBytes = 2u << 20;
    m_Text.SetMaxBytes(std::max(kMinTextBytes, 2 * static_cast<std::size_t>(std::max(m_TargetW, 0)) *
                                                   static_cast<std::size_t>(std::max(m_TargetH, 0)) * 4));
    const FrameWalk& frameWalk = Walk(frame, walk);
    const std::vector<UiVisit>& visits = frameWalk.visits;
    const std::vector<std::uint64_t>& digests = frameWalk.digests;

    // Plan: what covers what. What lies under the cover decodes on workers meanwhile, so lifting it
    // (the launch overlay over the menu) costs no picture decode in that frame.
    const OcclusionPlan plan = PlanOcclusion(frame, visits, m_Culling, m_Images,
                                             [&](std::size_t i) { PrefetchSprite(mapping, visits[i]); });
    m_LastCulled = plan.first;
    m_LastBandCulled = plan.bandCover != plan.first;

    // Damage: what changed since the picture the target holds.
    m_Damage.Describe(frame, visits, digests.empty() ? nullptr : digests.data(), plan.first, plan.covered,
                      m_TargetW, m_TargetH);
    const auto measure = [&](std::size_t i) { return Probe(frame, visits[i]); };
    const std::optional<std::vector<SDL_Rect>> damage =
        m_Damage.Plan(frame, plan.first, m_TargetW, m_TargetH, measure);

    // Paint: the whole target, or each damage rectangle.
    if (damage) {
        m_LastRepainted = 0;
        for (const SDL_Rect& area : *damage) {
            PaintObjects(frame, visits, plan, area);
            m_LastRepainted += static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h);
        }
    } else {
        PaintObjects(frame, visits, plan, std::nullopt);
        m_LastRepainted = static_cast<std::size_t>(std::max(m_TargetW, 0)) *
                          static_cast<std::size_t>(std::max(m_TargetH, 0));
        m_Damage.MeasureAll(plan.first, visits.size(), measure);
    }

    // Remember: the next frame compares itself with this one.
    m_Clip.SetDamage(std::nullopt);
    m_Masks.ReleaseIdleLayers();
    m_Damage.Remember(mapping);
    m_Clip.Clear();
}

const FrameWalk& SceneRenderer::Walk(const RenderFrame& frame, const FrameWalk* given) {
    if (given != nullptr && given->digests.size() == given->visits.size()) {
        return *given;
    }
    m_Walk.visits.clear();
    m_Walk.digests.clear();
    frame.engine.Ui().ForEachVisible([&](const UiVisit& visit) { m_Walk.visits.push_back(visit); });
    if (m_Damage.Enabled()) {
        for (const UiVisit& visit : m_Walk.visits) {
            m_Walk.digests.push_back(VisitDigest(visit, frame.time));
        }
    }
    return m_Walk;
}

void SceneRenderer::PaintObjects(const RenderFrame& frame, const std::vector<UiVisit>& visits,
                                 const OcclusionPlan& plan, const std::optional<SDL_Rect>& area) {
    m_Clip.SetDamage(area);
    PaintBase(frame, plan.covered);
    for (std::size_t i = plan.first; i < visits.size(); ++i) {
        const bool beneath = i < plan.bandCover;
        m_Clip.SetDamage(
            beneath ? std::optional<SDL_Rect>(area ? Overlap(*area, plan.uncovered) : plan.uncovered) : area);
        m_Masks.PopMasksOutside(visits[i].object);
        const bool shows = !beneath || (m_Clip.Damage()->w > 0 && m_Clip.Damage()->h > 0);
        if (shows && (!area || m_Damage.Reaches(i, plan.first, *area))) {
            DrawObject(frame, visits[i]);
        }
        PushMask(frame, visits[i]);
    }
    m_Clip.SetDamage(area);
    m_Masks.CloseAll();
}

void SceneRenderer::PushMask(const RenderFrame& frame, const UiVisit& visit) {
    const auto* mask = visit.object.GetComponent<Mask>();
    const Image* graphic = mask != nullptr ? mask->Graphic() : nullptr;
    // The shape is where the graphic would cover at full strength, whatever its colour or fade.
    m_Masks.PushMask(frame, visit, [&] { DrawImage(frame, visit, *graphic, Color{255, 255, 255, 255}); });
}

template <class Paint>
void SceneRenderer::DrawTested(const RenderFrame& frame, const StencilTest& test, const RectF& clip,
                               const std::optional<RectF>& bounds, const Paint& draw) {
    if (m_Probe != nullptr) {
        draw(); // where it would land, whichever share of it the masks let through
        return;
    }
    m_Masks.DrawTested(frame, test, clip, bounds, draw);
}

Footprint SceneRenderer::Probe(const RenderFrame& frame, const UiVisit& visit) {
    Footprint footprint;
    if (visit.rotation != 0.0f) {
        // Turning is not bounded here to the pixel: a turned object takes the whole target with it.
        return Footprint{0, 0, m_TargetW, m_TargetH, false};
    }
    m_Probe = &footprint;
    m_Shapes.SetProbe(&footprint);
    DrawObject(frame, visit);
    m_Shapes.SetProbe(nullptr);
    m_Probe = nullptr;
    return footprint;
}

void SceneRenderer::CopyTexture(SDL_Texture* texture, const SDL_FRect& dst, double angle,
                                const SDL_FPoint* centre, const SDL_Rect* part) {
    if (m_Probe == nullptr) {
        SDL_RenderCopyExF(m_Renderer, texture, part, &dst, angle, centre, SDL_FLIP_NONE);
        return;
    }
    int w = 0;
    int h = 0;
    if (part != nullptr) {
        w = part->w;
        h = part->h;
    } else {
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    }
    // The software renderer cuts the destination to whole pixels and stretches when the sizes differ.
    const bool unstretched = angle == 0.0 && static_cast<int>(dst.w) == w && static_cast<int>(dst.h) == h;
    m_Probe->Add(m_Renderer, dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, unstretched);
}

bool SceneRenderer::FillRows(const UniformRows& rows, const SDL_FRect& dst) {
    // Where the software renderer would copy the strip widened to the box: whole pixels, unstretched.
    const SDL_Rect box{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                       static_cast<int>(dst.h)};
    if (box.w != rows.width || box.h != static_cast<int>(rows.colours.size()) || box.w <= 0) {
        return false;
    }
    if (m_Probe != nullptr) {
        m_Probe->Add(m_Renderer, dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, true);
        return true;
    }
    // Only the rows the clip lets through, each run of one colour as one fill.
    int top = 0;
    int bottom = box.h;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(m_Renderer, &clip);
    if (SDL_RenderIsClipEnabled(m_Renderer) == SDL_TRUE) {
        top = std::clamp(clip.y - box.y, 0, box.h);
        bottom = std::clamp(clip.y + clip.h - box.y, top, box.h);
    }
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    for (int y = top; y < bottom;) {
        const std::uint32_t colour = rows.colours[static_cast<std::size_t>(y)];
        int end = y + 1;
        while (end < bottom && rows.colours[static_cast<std::size_t>(end)] == colour) {
            ++end;
        }
        SDL_SetRenderDrawColor(m_Renderer, static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                               static_cast<Uint8>(colour), 255);
        const SDL_Rect run{box.x, box.y + y, box.w, end - y};
        SDL_RenderFillRect(m_Renderer, &run);
        y = end;
    }
    return true;
}

void SceneRenderer::PaintBase(const RenderFrame& frame, bool covered) {
    m_Clip.Apply(std::nullopt); // the damage rectangle, if any
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, 255);
    const RectF& c = frame.canvasPixels;
    if (!covered) {
        if (m_Clip.Damage()) {
            SDL_RenderFillRect(m_Renderer, nullptr); // a clear would ignore the clip
        } else {
            SDL_RenderClear(m_Renderer);
        }
        const SDL_FRect canvas{c.x, c.y, c.w, c.h};
        SDL_SetRenderDrawColor(m_Renderer, kCanvasColor.r, kCanvasColor.g, kCanvasColor.b, 255);
        SDL_RenderFillRectF(m_Renderer, &canvas);
        return;
    }
    // Only the bars outside the canvas, where the window is not portrait-shaped.
    const int x0 = static_cast<int>(c.x);
    const int y0 = static_cast<int>(c.y);
    const int x1 = static_cast<int>(c.x + c.w);
    const int y1 = static_cast<int>(c.y + c.h);
    const SDL_Rect bars[4] = {{0, 0, m_TargetW, y0},
                              {0, y1, m_TargetW, m_TargetH - y1},
                              {0, y0, x0, y1 - y0},
                              {x1, y0, m_TargetW - x1, y1 - y0}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderFillRect(m_Renderer, &bar);
        }
    }
}

void SceneRenderer::Prefetch(Engine& engine, const CanvasMapping& mapping) {
    engine.Ui().ForEachVisible([&](const UiVisit& visit) { PrefetchSprite(mapping, visit); });
}

int SceneRenderer::WarmHidden(Engine& engine, const CanvasMapping& mapping, int budget) {
    const float s = mapping.Scale();
    int made = 0;
    auto warm = [&](auto& self, const SceneObject& object, bool hidden) -> void {
        if (made >= budget || object.IsPendingDestroy()) {
            return;
        }
        hidden = hidden || !object.ActiveSelf();
        const Label* label = object.GetComponent<Label>();
        const bool text = label != nullptr && label->Enabled() && !label->text.empty();
        if (!hidden && text && label->steppedScale > 0.0f &&
            m_Text.Warm(LabelRequest(*label, LayoutRect(object), s, label->steppedScale))) {
            ++made; // shown, and the size it may be stepped to next
        }
        if (hidden) {
            const RectF layout = LayoutRect(object);
            if (text && made < budget && m_Text.Warm(LabelRequest(*label, layout, s))) {
                ++made;
            }
            const Image* image = object.GetComponent<Image>();
            if (image != nullptr && image->Enabled() && made < budget) {
                const bool warmed =
                    image->sprite.empty()
                        ? m_Shapes.Prepare(mapping.ToPixels(layout), image->cornerRadius * s, image->color)
                        : m_Images.Warm(image->sprite, ToPixels(layout.w, s), ToPixels(layout.h, s),
                                        engine.GetLog());
                made += warmed ? 1 : 0;
            }
        }
        for (const auto& child : object.Children()) {
            self(self, *child, hidden);
        }
    };
    for (const auto& root : engine.Roots()) {
        warm(warm, *root, false);
    }
    return made;
}

void SceneRenderer::PrefetchSprite(const CanvasMapping& mapping, const UiVisit& visit) {
    const Image* image = visit.object.GetComponent<Image>();
    if (image == nullptr || image->sprite.empty() || !image->IsActiveAndEnabled()) {
        return;
    }
    const RectF layout = visit.layout;
    const float s = mapping.Scale();
    m_Images.Prefetch(image->sprite, ToPixels(layout.w, s), ToPixels(layout.h, s));
}

void SceneRenderer::DrawObject(const RenderFrame& frame, const UiVisit& visit) {
    if (visit.alpha <= 0.0f) {
        return;
    }
    const Image* image = visit.object.GetComponent<Image>();
    const Label* label = visit.object.GetComponent<Label>();
    const InputField* field = visit.object.GetComponent<InputField>();
    if (image == nullptr && label == nullptr && field == nullptr) {
        return;
    }
    std::optional<RectF> clip = frame.canvasPixels;
    if (visit.clip) {
        clip = Intersect(*clip, frame.mapping.ToPixels(*visit.clip));
        // Scrolled out of its viewport: nothing of it can show, so nothing is rasterised for it.
        if (!clip || (visit.rotation == 0.0f && !Intersect(*clip, frame.mapping.ToPixels(visit.rect)))) {
            return;
        }
    }
    m_Clip.Apply(clip);
    const auto* mask = visit.object.GetComponent<Mask>();
    const bool hiddenGraphic = mask != nullptr && mask->MaskEnabled() && !mask->showMaskGraphic;
    if (image != nullptr && image->IsActiveAndEnabled() && !hiddenGraphic) {
        const std::shared_ptr<const Material> material = image->MaterialForRendering();
        const StencilTest test{
            material->GetInt(shader_property::kStencilComp, static_cast<int>(CompareFunction::Always)),
            material->GetInt(shader_property::kStencil, 0),
            material->GetInt(shader_property::kStencilReadMask, 255)};
        const Color paint = image->color.WithAlpha(Fade(image->color.a, visit.alpha));
        DrawTested(frame, test, *clip, ImageBounds(frame.mapping.ToPixels(visit.rect), visit.rotation),
                   [&] { DrawImage(frame, visit, *image, paint); });
    }
    // Text has no material of its own: it shows inside every mask around it.
    const int depth = MaskDepth(visit.object);
    const StencilTest inside{static_cast<int>(depth > 0 ? CompareFunction::Equal : CompareFunction::Always),
                             depth, 255};
    if (label != nullptr && label->IsActiveAndEnabled()) {
        DrawTested(frame, inside, *clip, std::nullopt, [&] { DrawLabel(frame, visit, *label); });
    }
    if (field != nullptr && field->IsActiveAndEnabled()) {
        DrawTested(frame, inside, *clip, std::nullopt, [&] { DrawInputField(frame, visit, *field, *clip); });
    }
}

void SceneRenderer::DrawImage(const RenderFrame& frame, const UiVisit& visit, const Image& image,
                              Color paint) {
    const RectF box = frame.mapping.ToPixels(visit.rect);
    const std::uint8_t alpha = paint.a;
    if (alpha == 0) {
        return;
    }
    if (!image.sprite.empty()) {
        const RectF layout = visit.layout;
        const float s = frame.mapping.Scale();
        const int wantW = ToPixels(layout.w, s);
        const int wantH = ToPixels(layout.h, s);
        const Sprite sprite = m_Images.Get(image.sprite, wantW, wantH, frame.engine.GetLog());
        if (sprite.texture != nullptr) {
            SDL_FRect dst{box.x, box.y, box.w, box.h};
            if (image.preserveAspect && sprite.width > 0 && sprite.height > 0) {
                const float fit = std::min(box.w / static_cast<float>(sprite.width),
                                           box.h / static_cast<float>(sprite.height));
                dst.w = static_cast<float>(sprite.width) * fit;
                dst.h = static_cast<float>(sprite.height) * fit;
                dst.x = box.x + (box.w - dst.w) * 0.5f;
                dst.y = box.y + (box.h - dst.h) * 0.5f;
            }
            const bool plainCopy = sprite.opaque && alpha == 255 && visit.rotation == 0.0f;
            SDL_Texture* texture = sprite.texture;
            if (sprite.rows) {
                if (plainCopy && paint.r == 255 && paint.g == 255 && paint.b == 255 &&
                    FillRows(*sprite.rows, dst)) {
                    return;
                }
                texture = m_Images.Widened(image.sprite, wantW, wantH);
                if (texture == nullptr) {
                    return;
                }
            }
            SDL_SetTextureColorMod(texture, paint.r, paint.g, paint.b);
            SDL_SetTextureAlphaMod(texture, alpha);
            SDL_SetTextureBlendMode(texture, plainCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            CopyTexture(texture, dst, visit.rotation, nullptr);
            return;
        }
    }
    const RectF layout = visit.layout;
    const float animScale = std::min(layout.w > 0.0f ? visit.rect.w / layout.w : 1.0f,
                                     layout.h > 0.0f ? visit.rect.h / layout.h : 1.0f);
    m_Shapes.Fill(box, image.cornerRadius * frame.mapping.Scale(), paint, visit.rotation, animScale);
}

struct SceneRenderer::Placement {
    RectF box;       // target pixels, where the block aligns
    float sx = 1.0f; // animation scale on top of the layout size
    float sy = 1.0f;
    int align = 1; // 0 start, 1 centre, 2 end
    int valign = 1;
};

void SceneRenderer::DrawBlock(const TextBlock& block, const Placement& at, std::uint8_t alpha, float rotation,
                              const Vec2& pivot) {
    if (block.texture == nullptr || alpha == 0) {
        return;
    }
    const float w = static_cast<float>(block.width) * at.sx;
    const float h = static_cast<float>(block.height) * at.sy;
    float x = at.box.x + AlignOffset(at.box.w - w, at.align);
    float y = at.box.y + AlignOffset(at.box.h - h, at.valign);
    SDL_SetTextureAlphaMod(block.texture, alpha);
    if (std::fabs(at.sx - 1.0f) < 1e-3f && std::fabs(at.sy - 1.0f) < 1e-3f) {
        // Unscaled text lands on whole pixels, so it is copied texel for texel and stays crisp.
        x = std::round(x);
        y = std::round(y);
        // The software renderer would blend every clear row above and below the ink too, and what
        // changed text repaints is where it lands: only the inked rows are copied, onto the same
        // pixels they would have reached.
        if (m_Shapes.Software() && rotation == 0.0f && block.inkRows > 0 &&
            static_cast<int>(w) == block.width && static_cast<int>(h) == block.height) {
            const SDL_Rect rows{0, block.inkTop, block.width, block.inkRows};
            CopyTexture(
                block.texture,
                SDL_FRect{x, y + static_cast<float>(block.inkTop), w, static_cast<float>(block.inkRows)}, 0.0,
                nullptr, &rows);
            return;
        }
    }
    const SDL_FRect dst{x, y, w, h};
    const SDL_FPoint centre{pivot.x - x, pivot.y - y};
    CopyTexture(block.texture, dst, rotation, &centre);
}

void SceneRenderer::DrawLabel(const RenderFrame& frame, const UiVisit& visit, const Label& label) {
    if (label.text.empty()) {
        return;
    }
    const RectF layout = visit.layout;
    const TextBlock& block = m_Text.Get(LabelRequest(label, layout, frame.mapping.Scale()));

    Placement at;
    at.box = frame.mapping.ToPixels(visit.rect);
    at.sx = layout.w > 0.0f ? visit.rect.w / layout.w : 1.0f;
    at.sy = layout.h > 0.0f ? visit.rect.h / layout.h : 1.0f;
    at.align = label.align == TextAlign::Left ? 0 : label.align == TextAlign::Center ? 1 : 2;
    at.valign = label.valign == TextVAlign::Top ? 0 : label.valign == TextVAlign::Middle ? 1 : 2;
    DrawBlock(block, at, Fade(label.color.a, visit.alpha), visit.rotation, at.box.Center());
}

void SceneRenderer::DrawInputField(const RenderFrame& frame, const UiVisit& visit, const InputField& field,
                                   const RectF& clip) {
    const float s = frame.mapping.Scale();
    const RectF layout = visit.layout;
    const float sx = layout.w > 0.0f ? visit.rect.w / layout.w : 1.0f;
    const float sy = layout.h > 0.0f ? visit.rect.h / layout.h : 1.0f;
    const RectF box = frame.mapping.ToPixels(visit.rect);
    const RectF inner{box.x + kFieldPadX * s * sx, box.y + kFieldPadY * s * sy,
                      std::max(0.0f, box.w - 2 * kFieldPadX * s * sx),
                      std::max(0.0f, box.h - 2 * kFieldPadY * s * sy)};
    // A field's text scrolls inside its padding, so it is clipped there, not under the field's corners.
    const std::optional<RectF> inside = Intersect(clip, RectF{inner.x, box.y, inner.w, box.h});
    if (!inside) {
        return;
    }
    m_Clip.Apply(inside);
    const int innerW = std::max(1, ToPixels(layout.w - 2 * kFieldPadX, s));
    const int innerH = std::max(1, ToPixels(layout.h - 2 * kFieldPadY, s));

    const bool showPlaceholder = field.Text().empty() && field.Composition().empty();
    TextRequest request;
    request.pixelSize = std::max(1, ToPixels(field.fontSize, s));
    request.wrap = field.multiline;
    request.align = TextAlign::Left;
    request.boxWidth = innerW;
    request.text = showPlaceholder ? field.placeholder : field.Text();
    request.color = showPlaceholder ? field.placeholderColor : field.textColor;
    const TextBlock body = m_Text.Get(request); // a copy: the next Get may evict the entry
    TextBlock composition;
    if (!field.Composition().empty()) {
        request.text = field.Composition();
        request.wrap = false;
        request.color = field.textColor;
        composition = m_Text.Get(request);
    }
    const int lineHeight = body.lineHeight > 0 ? body.lineHeight : composition.lineHeight;
    const int caretW = std::max(1, ToPixels(kCaretWidth, s));

    // Where the composition and the caret go, in unscaled pixels from the text's top left.
    int endX = showPlaceholder ? 0 : body.lastLineWidth;
    int endY = showPlaceholder ? 0 : std::max(0, body.lineCount - 1) * body.lineHeight;
    int compX = endX;
    int compY = endY;
    if (composition.texture != nullptr) {
        if (field.multiline && compX > 0 && compX + composition.width > innerW) {
            compX = 0;
            compY += lineHeight;
        }
        endX = compX + composition.width;
        endY = compY;
    }
    // Keep the end of the text, where typing happens, in view.
    float shiftX = 0.0f;
    float shiftY = 0.0f;
    if (field.multiline) {
        shiftY = static_cast<float>(std::max(0, endY + lineHeight - innerH));
    } else {
        shiftX = static_cast<float>(std::max(0, endX + caretW - innerW));
    }
    const float originX = inner.x - shiftX * sx;
    const float originY = field.multiline ? inner.y - shiftY * sy
                                          : inner.y + (inner.h - static_cast<float>(lineHeight) * sy) * 0.5f;
    const std::uint8_t alpha = Fade(255, visit.alpha);

    Placement at;
    at.sx = sx;
    at.sy = sy;
    at.align = 0;
    at.valign = 0;
    at.box = RectF{originX, originY, 0.0f, 0.0f};
    const std::uint8_t mainAlpha =
        Fade(showPlaceholder ? field.placeholderColor.a : field.textColor.a, visit.alpha);
    DrawBlock(body, at, mainAlpha, 0.0f, {});
    if (composition.texture != nullptr) {
        at.box = RectF{originX + static_cast<float>(compX) * sx, originY + static_cast<float>(compY) * sy,
                       0.0f, 0.0f};
        DrawBlock(composition, at, Fade(field.textColor.a, visit.alpha), 0.0f, {});
        // Underlined, as input methods mark text that is not committed yet.
        const float thickness = std::max(1.0f, std::round(2.0f * s * sy));
        const RectF underline{at.box.x, at.box.y + static_cast<float>(composition.height) * sy - thickness,
                              static_cast<float>(composition.width) * sx, thickness};
        m_Shapes.Fill(underline, 0.0f, field.textColor.WithAlpha(Fade(field.textColor.a, visit.alpha)));
    }
    const bool caretOn = std::fmod(frame.time, 2 * kCaretHalfPeriod) < kCaretHalfPeriod;
    if (field.IsFocused() && caretOn && alpha > 0) {
        const RectF caret{originX + static_cast<float>(endX) * sx, originY + static_cast<float>(endY) * sy,
                          static_cast<float>(caretW) * sx, static_cast<float>(lineHeight) * sy};
        m_Shapes.Fill(caret, 0.0f, field.textColor.WithAlpha(Fade(field.textColor.a, visit.alpha)));
    }
}

} // namespace pellmoor::sdl
