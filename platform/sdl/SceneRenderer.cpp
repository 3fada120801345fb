// Draws the UI walk for SceneRenderer.h: images, labels, input fields, clips. Dependencies: SDL2
// and the caches of this folder.
#include "platform/sdl/SceneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/UiGeometry.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace pellmoor::sdl {

namespace {

// Field text sits this far (canvas pixels) inside the field's edges.
constexpr float kFieldPadX = 16.0f;
constexpr float kFieldPadY = 10.0f;
constexpr float kCaretWidth = 3.0f;
constexpr double kCaretHalfPeriod = 0.5;

// Rounds to the nearest pixel and turns negative lengths into 0; callers that need at least one
// pixel raise the result themselves.
int ToPixels(float canvas, float scale) {
    return std::max(0, static_cast<int>(std::lround(canvas * scale)));
}

// The factor is clamped first, so an alpha of 200 gives 100 at 0.5 and stays 200 at 1.7 instead of
// wrapping round.
std::uint8_t Fade(std::uint8_t alpha, float factor) {
    return static_cast<std::uint8_t>(
        std::clamp(std::lround(alpha * std::clamp(factor, 0.0f, 1.0f)), 0L, 255L));
}

// Rectangles that only touch have no intersection. For {0, 0, 100, 50} and {80, 20, 60, 60} the
// result is {80, 20, 20, 30}.
std::optional<RectF> Intersect(const RectF& a, const RectF& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    return RectF{x0, y0, x1 - x0, y1 - y0};
}

// The free space is negative when the content is larger than its box: -20 centred gives -10, so it
// sticks out equally on both sides.
float AlignOffset(float free, int align) {
    return align == 0 ? 0.0f : align == 1 ? free * 0.5f : free;
}

} // namespace

// What stays the same for one Draw call. It holds references to Draw's arguments, so it must not
// be kept beyond that call.
struct SceneRenderer::Frame {
    Engine& engine;
    const CanvasMapping& mapping;
    RectF canvasPixels;
    double time;
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::string& contentDir, Log& log)
    : m_Renderer(renderer), m_Fonts(log), m_Text(renderer, m_Fonts),
      m_Images(renderer, contentDir + "/images"), m_Shapes(renderer) {}

// The fonts stay open: they are not textures, and the text cache can use them to draw its strings
// again.
void SceneRenderer::DropTextures() {
    m_Text.Clear();
    m_Images.Clear();
    m_Shapes.Clear();
}

// Edges are rounded rather than sizes, so neighbouring clips that share an edge still meet. With x
// 10.4 and width 20.4 the edges become 10 and 31, a width of 21. An empty optional means no
// clipping.
void SceneRenderer::ApplyClip(const std::optional<RectF>& pixels) {
    std::optional<ClipRect> wanted;
    if (pixels) {
        const int x0 = static_cast<int>(std::lround(pixels->x));
        const int y0 = static_cast<int>(std::lround(pixels->y));
        const int x1 = static_cast<int>(std::lround(pixels->x + pixels->w));
        const int y1 = static_cast<int>(std::lround(pixels->y + pixels->h));
        wanted = ClipRect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    // m_Clip mirrors the renderer's clip to skip repeated calls, so code that sets the renderer's
    // clip directly has to bring m_Clip in line, as Draw does.
    if (wanted == m_Clip) {
        return;
    }
    m_Clip = wanted;
    const SDL_Rect rect = wanted ? SDL_Rect{wanted->x, wanted->y, wanted->w, wanted->h} : SDL_Rect{};
    SDL_RenderSetClipRect(m_Renderer, wanted ? &rect : nullptr);
}

void SceneRenderer::Draw(Engine& engine, const CanvasMapping& mapping) {
    // Resetting both together makes the mirror true again, and no clip left on the renderer can
    // cut into the canvas fill below.
    m_Clip.reset();
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, 255);
    SDL_RenderClear(m_Renderer);
    const Frame frame{engine, mapping, mapping.CanvasInPixels(), engine.Time()};
    const SDL_FRect canvas{frame.canvasPixels.x, frame.canvasPixels.y, frame.canvasPixels.w,
                           frame.canvasPixels.h};
    SDL_SetRenderDrawColor(m_Renderer, kCanvasColor.r, kCanvasColor.g, kCanvasColor.b, 255);
    SDL_RenderFillRectF(m_Renderer, &canvas);

    engine.Ui().ForEachVisible([&](const UiVisit& visit) { DrawObject(frame, visit); });
    m_Clip.reset();
    SDL_RenderSetClipRect(m_Renderer, nullptr);
}

// Draws the image first, then the label, then the field, so an object's image serves as the
// background of its own text.
void SceneRenderer::DrawObject(const Frame& frame, const UiVisit& visit) {
    if (visit.alpha <= 0.0f) {
        return;
    }
    const Image* image = visit.object.GetComponent<Image>();
    const Label* label = visit.object.GetComponent<Label>();
    const InputField* field = visit.object.GetComponent<InputField>();
    if (image == nullptr && label == nullptr && field == nullptr) {
        return;
    }
    // Starting from the canvas keeps objects that reach past it out of the letterbox bars. The
    // optional is still set when it is dereferenced below, since an empty intersection returns
    // first.
    std::optional<RectF> clip = frame.canvasPixels;
    if (visit.clip) {
        // A rotated object is not skipped by its rectangle, because that is the unrotated one and
        // its turned corners may still reach into the clip.
        clip = Intersect(*clip, frame.mapping.ToPixels(*visit.clip));
        // Scrolled out of its viewport: nothing of it can show, so nothing is rasterised for it.
        if (!clip || (visit.rotation == 0.0f && !Intersect(*clip, frame.mapping.ToPixels(visit.rect)))) {
            return;
        }
    }
    ApplyClip(clip);
    if (image != nullptr && image->IsActiveAndEnabled()) {
        DrawImage(frame, visit, *image);
    }
    if (label != nullptr && label->IsActiveAndEnabled()) {
        DrawLabel(frame, visit, *label);
    }
    // The field comes last because it narrows the clip to its padding, which would otherwise cut
    // the image and label too.
    if (field != nullptr && field->IsActiveAndEnabled()) {
        DrawInputField(frame, visit, *field, *clip);
    }
}

// Without a sprite name, or when the cache has no texture for it, control falls through to a plain
// filled shape.
void SceneRenderer::DrawImage(const Frame& frame, const UiVisit& visit, const Image& image) {
    const RectF box = frame.mapping.ToPixels(visit.rect);
    const std::uint8_t alpha = Fade(image.color.a, visit.alpha);
    if (alpha == 0) {
        return;
    }
    if (!image.sprite.empty()) {
        // The sprite is requested at its layout size, not its animated size, so an SVG is not
        // rasterised anew for each step of a scale animation. A 100 wide layout at scale 1.5 asks
        // for 150 pixels, and at an animated width of 120 that texture is stretched to 180.
        const RectF layout = LayoutRect(visit.object);
        const float s = frame.mapping.Scale();
        const int wantW = ToPixels(layout.w, s);
        const int wantH = ToPixels(layout.h, s);
        const Sprite sprite = m_Images.Get(image.sprite, wantW, wantH, frame.engine.GetLog());
        if (sprite.texture != nullptr) {
            SDL_FRect dst{box.x, box.y, box.w, box.h};
            if (image.preserveAspect && sprite.width > 0 && sprite.height > 0) {
                // The smaller ratio makes the whole sprite fit: 50 x 50 in a box of 200 x 100
                // gives min(4, 2) = 2, so it is drawn at 100 x 100, 50 pixels in from the left.
                const float fit = std::min(box.w / static_cast<float>(sprite.width),
                                           box.h / static_cast<float>(sprite.height));
                dst.w = static_cast<float>(sprite.width) * fit;
                dst.h = static_cast<float>(sprite.height) * fit;
                dst.x = box.x + (box.w - dst.w) * 0.5f;
                dst.y = box.y + (box.h - dst.h) * 0.5f;
            }
            // Tint and alpha stay on the texture, which other objects may share through the cache,
            // so both are set before every copy.
            SDL_SetTextureColorMod(sprite.texture, image.color.r, image.color.g, image.color.b);
            SDL_SetTextureAlphaMod(sprite.texture, alpha);
            SDL_RenderCopyExF(m_Renderer, sprite.texture, nullptr, &dst, visit.rotation, nullptr,
                              SDL_FLIP_NONE);
            return;
        }
    }
    const RectF layout = LayoutRect(visit.object);
    // One factor stands for both axes, the smaller one: a layout of 100 x 50 shown at 120 x 55
    // gives 1.1. A side without length counts as 1.
    const float animScale = std::min(layout.w > 0.0f ? visit.rect.w / layout.w : 1.0f,
                                     layout.h > 0.0f ? visit.rect.h / layout.h : 1.0f);
    m_Shapes.Fill(box, image.cornerRadius * frame.mapping.Scale(), image.color.WithAlpha(alpha),
                  visit.rotation, animScale);
}

namespace {

struct Placement {
    RectF box;       // target pixels, where the block aligns
    float sx = 1.0f; // animation scale on top of the layout size
    float sy = 1.0f;
    int align = 1; // 0 start, 1 centre, 2 end
    int valign = 1;
};

// Scales the block, aligns it in the box and turns it about the pivot, which is given in target
// pixels.
void DrawBlock(SDL_Renderer* renderer, const TextBlock& block, const Placement& at, std::uint8_t alpha,
               float rotation, const Vec2& pivot) {
    if (block.texture == nullptr || alpha == 0) {
        return;
    }
    const float w = static_cast<float>(block.width) * at.sx;
    const float h = static_cast<float>(block.height) * at.sy;
    float x = at.box.x + AlignOffset(at.box.w - w, at.align);
    float y = at.box.y + AlignOffset(at.box.h - h, at.valign);
    if (std::fabs(at.sx - 1.0f) < 1e-3f && std::fabs(at.sy - 1.0f) < 1e-3f) {
        // Unscaled text lands on whole pixels, so it is copied texel for texel and stays crisp.
        x = std::round(x);
        y = std::round(y);
    }
    const SDL_FRect dst{x, y, w, h};
    // SDL wants the centre relative to the destination's corner, so it is worked out after the
    // rounding. A label thus turns about the middle of its box, wherever its text is aligned.
    const SDL_FPoint centre{pivot.x - x, pivot.y - y};
    SDL_SetTextureAlphaMod(block.texture, alpha);
    SDL_RenderCopyExF(renderer, block.texture, nullptr, &dst, rotation, &centre, SDL_FLIP_NONE);
}

} // namespace

// Text is requested at its layout size and stretched by the animation scale when drawn, so line
// breaks and font size do not jump during an animation.
void SceneRenderer::DrawLabel(const Frame& frame, const UiVisit& visit, const Label& label) {
    if (label.text.empty()) {
        return;
    }
    const float s = frame.mapping.Scale();
    const RectF layout = LayoutRect(visit.object);
    TextRequest request;
    request.text = label.text;
    request.pixelSize = std::max(1, ToPixels(label.fontSize, s));
    // 0 stands for no minimum, so a tiny minimum that rounds down to 0 is raised to 1. Only with a
    // minimum does the box height enter the request.
    request.minPixelSize = label.minFontSize > 0.0f ? std::max(1, ToPixels(label.minFontSize, s)) : 0;
    request.bold = label.bold;
    request.color = label.color;
    request.boxWidth = ToPixels(layout.w, s);
    request.boxHeight = request.minPixelSize > 0 ? ToPixels(layout.h, s) : 0;
    request.wrap = label.wrap;
    request.align = label.align;
    const TextBlock& block = m_Text.Get(request);

    Placement at;
    at.box = frame.mapping.ToPixels(visit.rect);
    at.sx = layout.w > 0.0f ? visit.rect.w / layout.w : 1.0f;
    at.sy = layout.h > 0.0f ? visit.rect.h / layout.h : 1.0f;
    at.align = label.align == TextAlign::Left ? 0 : label.align == TextAlign::Center ? 1 : 2;
    at.valign = label.valign == TextVAlign::Top ? 0 : label.valign == TextVAlign::Middle ? 1 : 2;
    DrawBlock(m_Renderer, block, at, Fade(label.color.a, visit.alpha), visit.rotation, at.box.Center());
}

// Lays out the committed text, places the input method's composition after it, finds where the
// caret belongs and shifts everything to keep that spot visible. Positions are worked out in
// unscaled pixels and multiplied by sx and sy only when drawn.
void SceneRenderer::DrawInputField(const Frame& frame, const UiVisit& visit, const InputField& field,
                                   const RectF& clip) {
    const float s = frame.mapping.Scale();
    const RectF layout = LayoutRect(visit.object);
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
    ApplyClip(inside);
    const int innerW = std::max(1, ToPixels(layout.w - 2 * kFieldPadX, s));
    const int innerH = std::max(1, ToPixels(layout.h - 2 * kFieldPadY, s));

    // A composition hides the placeholder even though nothing has been committed yet.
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
    // While the first characters are still being composed the body is empty and may have no line
    // height, so the composition's is used.
    const int lineHeight = body.lineHeight > 0 ? body.lineHeight : composition.lineHeight;
    const int caretW = std::max(1, ToPixels(kCaretWidth, s));

    // Where the composition and the caret go, in unscaled pixels from the text's top left.
    int endX = showPlaceholder ? 0 : body.lastLineWidth;
    int endY = showPlaceholder ? 0 : std::max(0, body.lineCount - 1) * body.lineHeight;
    int compX = endX;
    int compY = endY;
    if (composition.texture != nullptr) {
        // The composition moves to the next line as a whole: with innerW 200, 80 pixels starting
        // at 150 would end at 230. One already at the line's start stays, since moving it would
        // gain no width.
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
        // With lines of 20, the last at 80 and a height of 60, the text moves up by 40 and the
        // last line ends at the bottom edge.
        shiftY = static_cast<float>(std::max(0, endY + lineHeight - innerH));
    } else {
        // The caret's width is counted so that it stays inside the clip: an end at 210 with a
        // caret of 3 in a width of 200 shifts by 13.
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
    // With start alignment an empty box acts as a point: the block's top left corner lands there,
    // whatever its size.
    at.box = RectF{originX, originY, 0.0f, 0.0f};
    const std::uint8_t mainAlpha =
        Fade(showPlaceholder ? field.placeholderColor.a : field.textColor.a, visit.alpha);
    DrawBlock(m_Renderer, body, at, mainAlpha, 0.0f, {});
    if (composition.texture != nullptr) {
        at.box = RectF{originX + static_cast<float>(compX) * sx, originY + static_cast<float>(compY) * sy,
                       0.0f, 0.0f};
        DrawBlock(m_Renderer, composition, at, Fade(field.textColor.a, visit.alpha), 0.0f, {});
        // Underlined, as input methods mark text that is not committed yet.
        const float thickness = std::max(1.0f, std::round(2.0f * s * sy));
        const RectF underline{at.box.x, at.box.y + static_cast<float>(composition.height) * sy - thickness,
                              static_cast<float>(composition.width) * sx, thickness};
        m_Shapes.Fill(underline, 0.0f, field.textColor.WithAlpha(Fade(field.textColor.a, visit.alpha)));
    }
    // Engine time drives the blinking: the caret shows at 0.3 s, is hidden at 0.7 s and shows
    // again at 1.2 s.
    const bool caretOn = std::fmod(frame.time, 2 * kCaretHalfPeriod) < kCaretHalfPeriod;
    if (field.IsFocused() && caretOn && alpha > 0) {
        const RectF caret{originX + static_cast<float>(endX) * sx, originY + static_cast<float>(endY) * sy,
                          static_cast<float>(caretW) * sx, static_cast<float>(lineHeight) * sy};
        m_Shapes.Fill(caret, 0.0f, field.textColor.WithAlpha(Fade(field.textColor.a, visit.alpha)));
    }
}

} // namespace pellmoor::sdl
