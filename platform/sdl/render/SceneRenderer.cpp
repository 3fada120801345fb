// Draws the UI walk for SceneRenderer.h: images, labels, input fields, clips. Dependencies: SDL2
// and the caches of this folder.
// Sections: geometry helpers (pixels, fades, intersections, alignment); clips; the frame (Draw);
// mask layers (targets, painting into a layer, pushing and popping masks); prefetching the first
// pictures; covering the canvas; objects and images; labels (placing and drawing text blocks).
#include "platform/sdl/render/SceneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/pictures/RuntimeSprites.h"
#include "platform/sdl/render/FrameSignature.h"

#include <SDL.h>
#include <algorithm>
#include <array>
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

int ToPixels(float canvas, float scale) {
    return std::max(0, static_cast<int>(std::lround(canvas * scale)));
}

std::uint8_t Fade(std::uint8_t alpha, float factor) {
    return static_cast<std::uint8_t>(
        std::clamp(std::lround(alpha * std::clamp(factor, 0.0f, 1.0f)), 0L, 255L));
}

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

float AlignOffset(float free, int align) {
    return align == 0 ? 0.0f : align == 1 ? free * 0.5f : free;
}

// Where an image can put pixels: its box, grown by the anti-aliasing pad of a shape, or for a turned
// image the square its turning sweeps.
RectF ImageBounds(const RectF& box, float rotation) {
    constexpr float kPad = 3.0f;
    if (rotation == 0.0f) {
        return {box.x - kPad, box.y - kPad, box.w + 2 * kPad, box.h + 2 * kPad};
    }
    const float side = std::hypot(box.w, box.h) + 2 * kPad;
    const Vec2 c = box.Center();
    return {c.x - side * 0.5f, c.y - side * 0.5f, side, side};
}

bool IsInside(const SceneObject& object, const SceneObject* ancestor) {
    for (const SceneObject* node = object.Parent(); node != nullptr; node = node->Parent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

void DestroyLayers(SDL_Texture*& layer, SDL_Texture*& composite) {
    for (SDL_Texture** texture : {&layer, &composite}) {
        if (*texture != nullptr) {
            SDL_DestroyTexture(*texture);
            *texture = nullptr;
        }
    }
}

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

struct SceneRenderer::Frame {
    Engine& engine;
    const CanvasMapping& mapping;
    RectF canvasPixels;
    double time;
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::string& contentDir, Log& log)
    : m_Renderer(renderer), m_Fonts(log), m_Text(renderer, m_Fonts),
      m_Images(renderer, contentDir + "/images"), m_Shapes(renderer) {}

SceneRenderer::~SceneRenderer() {
    DropTextures();
}

void SceneRenderer::DropTextures() {
    m_Text.Clear();
    m_Images.Clear();
    m_Shapes.Clear();
    DestroyLayers(m_Layer, m_Composite);
    Invalidate();
}

namespace {

// Whole pixels as the clip rect takes them.
SDL_Rect RoundedClip(const RectF& pixels) {
    const int x0 = static_cast<int>(std::lround(pixels.x));
    const int y0 = static_cast<int>(std::lround(pixels.y));
    const int x1 = static_cast<int>(std::lround(pixels.x + pixels.w));
    const int y1 = static_cast<int>(std::lround(pixels.y + pixels.h));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

SDL_Rect Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (SDL_IntersectRect(&a, &b, &out) == SDL_FALSE) {
        return {0, 0, 0, 0};
    }
    return out;
}

SDL_Rect RoundedOut(const RectF& pixels) {
    const int x0 = static_cast<int>(std::floor(pixels.x));
    const int y0 = static_cast<int>(std::floor(pixels.y));
    const int x1 = static_cast<int>(std::ceil(pixels.x + pixels.w));
    const int y1 = static_cast<int>(std::ceil(pixels.y + pixels.h));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

} // namespace

void SceneRenderer::ApplyClip(const std::optional<RectF>& pixels) {
    std::optional<ClipRect> wanted;
    if (pixels) {
        const SDL_Rect r = m_Damage ? Overlap(RoundedClip(*pixels), *m_Damage) : RoundedClip(*pixels);
        wanted = ClipRect{r.x, r.y, r.w, r.h};
    } else if (m_Damage) {
        wanted = ClipRect{m_Damage->x, m_Damage->y, m_Damage->w, m_Damage->h};
    }
    if (wanted == m_Clip) {
        return;
    }
    m_Clip = wanted;
    const SDL_Rect rect = wanted ? SDL_Rect{wanted->x, wanted->y, wanted->w, wanted->h} : SDL_Rect{};
    SDL_RenderSetClipRect(m_Renderer, wanted ? &rect : nullptr);
}

namespace {

std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    std::uint64_t x = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    return x ^ (x >> 29);
}

bool Meets(const Footprint& f, const SDL_Rect& r) {
    return !f.Empty() && f.x0 < r.x + r.w && r.x < f.x1 && f.y0 < r.y + r.h && r.y < f.y1;
}

bool Holds(const SDL_Rect& r, const Footprint& f) {
    return f.x0 >= r.x && f.y0 >= r.y && f.x1 <= r.x + r.w && f.y1 <= r.y + r.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    SDL_UnionRect(&a, &b, &out);
    return out;
}

} // namespace

void SceneRenderer::Draw(Engine& engine, const CanvasMapping& mapping, const FrameWalk* walk) {
    m_Clip.reset();
    m_Damage.reset();
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    const Frame frame{engine, mapping, mapping.CanvasInPixels(), engine.Time()};
    // Downloaded pictures are drawn by name like content images.
    m_Images.SetRuntimeSprites(engine.Service<RuntimeSprites>());
    SDL_GetRendererOutputSize(m_Renderer, &m_TargetW, &m_TargetH);
    // Text textures for about two screens' area: what a screen and the next one need, rather than
    // every question's text of a long session held until the process ends.
    constexpr std::size_t kMinTextBytes = 2u << 20;
    m_Text.SetMaxBytes(std::max(kMinTextBytes, 2 * static_cast<std::size_t>(std::max(m_TargetW, 0)) *
                                                   static_cast<std::size_t>(std::max(m_TargetH, 0)) * 4));

    // A software renderer pays for every layer of full-screen paint, and a screen's backdrop covers
    // the canvas colour (a panel's backdrop the screen behind it) pixel for pixel. Painting starts
    // at the last such cover, which leaves the picture exactly as it was.
    if (walk == nullptr || walk->digests.size() != walk->visits.size()) {
        m_Walk.visits.clear();
        m_Walk.digests.clear();
        engine.Ui().ForEachVisible([&](const UiVisit& visit) { m_Walk.visits.push_back(visit); });
        if (m_DamageRepaint) {
            for (const UiVisit& visit : m_Walk.visits) {
                m_Walk.digests.push_back(VisitDigest(visit, frame.time));
            }
        }
        walk = &m_Walk;
    }
    const std::vector<UiVisit>& visits = walk->visits;
    std::size_t first = 0;
    const RectF& c = frame.canvasPixels;
    const bool wholePixels =
        c.x == std::floor(c.x) && c.y == std::floor(c.y) && c.w == std::floor(c.w) && c.h == std::floor(c.h);
    for (std::size_t i = visits.size(); m_Culling && wholePixels && i-- > 0;) {
        if (CoversCanvas(frame, visits[i])) {
            first = i;
            break;
        }
    }
    m_LastCulled = first;
    // What lies under the cover decodes on workers meanwhile, so lifting it (the launch overlay over
    // the menu) costs no picture decode in that frame.
    for (std::size_t i = 0; i < first; ++i) {
        PrefetchSprite(mapping, visits[i]);
    }
    const bool covered =
        first > 0 || (m_Culling && wholePixels && !visits.empty() && CoversCanvas(frame, visits[0]));
    // A screen sliding in or out over the top or the bottom of the canvas hides a band of what lies
    // beneath it, which is then painted only where it still shows. The widest band wins: the
    // strips along a sliding screen's edges are such bands too.
    std::size_t bandCover = first;
    SDL_Rect uncovered{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w),
                       static_cast<int>(c.h)};
    for (std::size_t i = first + 1; m_Culling && wholePixels && i < visits.size(); ++i) {
        const std::optional<SDL_Rect> open = LeftUncovered(frame, visits[i]);
        if (open && open->h < uncovered.h) {
            bandCover = i;
            uncovered = *open;
        }
    }
    m_LastBandCulled = bandCover != first;

    DescribeDrawn(frame, visits, walk->digests.empty() ? nullptr : walk->digests.data(), first, covered);
    const std::optional<std::vector<SDL_Rect>> damage = Damage(frame, visits, first);
    const auto paint = [&](const std::optional<SDL_Rect>& area) {
        m_Damage = area;
        PaintBase(frame, covered);
        for (std::size_t i = first; i < visits.size(); ++i) {
            const bool beneath = i < bandCover;
            m_Damage = beneath ? std::optional<SDL_Rect>(area ? Overlap(*area, uncovered) : uncovered) : area;
            PopMasksOutside(visits[i].object);
            const bool shows = !beneath || (m_Damage->w > 0 && m_Damage->h > 0);
            if (shows && (!area || Meets(m_Next[i - first + 1].footprint, *area))) {
                DrawObject(frame, visits[i]);
            }
            PushMask(frame, visits[i]);
        }
        m_Damage = area;
        for (MaskPlane& open : m_Masks) {
            m_SparePlanes.push_back(std::move(open.coverage));
        }
        m_Masks.clear();
    };
    if (damage) {
        m_LastRepainted = 0;
        for (const SDL_Rect& area : *damage) {
            paint(area);
            m_LastRepainted += static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h);
        }
    } else {
        paint(std::nullopt);
        m_LastRepainted = static_cast<std::size_t>(std::max(m_TargetW, 0)) *
                          static_cast<std::size_t>(std::max(m_TargetH, 0));
        // The next frame compares itself with this one, so it needs to know where each object is.
        for (std::size_t i = first; i < visits.size() && m_Next.size() == visits.size() - first + 1; ++i) {
            Drawn& drawn = m_Next[i - first + 1];
            drawn.footprint = Probe(frame, visits[i]);
        }
    }
    m_Damage.reset();
    ReleaseIdleLayers();
    m_Shown.swap(m_Next);
    m_ShownMapping = mapping;
    if (!m_DamageRepaint) {
        m_Shown.clear();
    }
    m_Clip.reset();
    SDL_RenderSetClipRect(m_Renderer, nullptr);
}

void SceneRenderer::DescribeDrawn(const Frame& frame, const std::vector<UiVisit>& visits,
                                  const std::uint64_t* digests, std::size_t first, bool covered) {
    m_Next.clear();
    if (!m_DamageRepaint || digests == nullptr) {
        return; // nothing is compared: every frame is painted whole
    }
    // The base: the letterbox and the canvas beneath everything, over the whole target.
    const RectF& c = frame.canvasPixels;
    std::uint64_t base = Mix(
        static_cast<std::uint64_t>(m_TargetW) << 32 | static_cast<std::uint32_t>(m_TargetH), covered ? 1 : 2);
    for (float v : {c.x, c.y, c.w, c.h}) {
        base = Mix(base, static_cast<std::uint64_t>(std::lround(v * 1024.0f)));
    }
    m_Next.push_back(Drawn{base, false, Footprint{0, 0, m_TargetW, m_TargetH, true}});
    // An object's pixels depend on the masks around it as well as on itself.
    std::vector<std::pair<const SceneObject*, std::uint64_t>> masks;
    for (std::size_t i = first; i < visits.size(); ++i) {
        const UiVisit& visit = visits[i];
        while (!masks.empty() && !IsInside(visit.object, masks.back().first)) {
            masks.pop_back();
        }
        const std::uint64_t digest = Mix(Mix(digests[i], masks.empty() ? 0 : masks.back().second),
                                         static_cast<std::uint64_t>(MaskDepth(visit.object)));
        const Image* image = visit.object.GetComponent<Image>();
        // A downloaded picture can change under the same name.
        const bool always = image != nullptr && IsRuntimeSpriteName(image->sprite);
        m_Next.push_back(Drawn{digest, always, Footprint{}});
        const auto* mask = visit.object.GetComponent<Mask>();
        if (mask != nullptr && mask->Graphic() != nullptr) {
            masks.emplace_back(&visit.object, Mix(digest, 'M'));
        }
    }
}

std::optional<std::vector<SDL_Rect>>
SceneRenderer::Damage(const Frame& frame, const std::vector<UiVisit>& visits, std::size_t first) {
    if (!m_DamageRepaint || m_Shown.empty() || !(frame.mapping == m_ShownMapping) ||
        m_Shown[0].digest != m_Next[0].digest) {
        return std::nullopt;
    }
    std::vector<SDL_Rect> rects;
    const auto changed = [&](const Footprint& f) {
        if (!f.Empty()) {
            rects.push_back(SDL_Rect{f.x0, f.y0, f.x1 - f.x0, f.y1 - f.y0});
        }
    };
    const auto same = [&](std::size_t now, std::size_t before) {
        const Drawn& a = m_Next[now];
        const Drawn& b = m_Shown[before];
        if (a.always || b.always || a.digest != b.digest) {
            return false;
        }
        m_Next[now].footprint = b.footprint;
        return true;
    };
    const auto renew = [&](std::size_t now) {
        m_Next[now].footprint = Probe(frame, visits[first + now - 1]);
        changed(m_Next[now].footprint);
    };
    // Every pixel outside the old and new places of what changed sees the same draws, in the same
    // order, as last time, so it already holds its new value.
    const std::size_t now = m_Next.size();
    const std::size_t before = m_Shown.size();
    if (now == before) {
        for (std::size_t i = 1; i < now; ++i) {
            if (!same(i, i)) {
                changed(m_Shown[i].footprint);
                renew(i);
            }
        }
    } else {
        // Something came or went: what lies between the common start and the common end changed.
        const std::size_t shorter = std::min(now, before);
        std::size_t head = 1;
        while (head < shorter && same(head, head)) {
            ++head;
        }
        std::size_t tail = 0;
        while (head + tail < shorter && same(now - 1 - tail, before - 1 - tail)) {
            ++tail;
        }
        for (std::size_t i = head; i < before - tail; ++i) {
            changed(m_Shown[i].footprint);
        }
        for (std::size_t i = head; i < now - tail; ++i) {
            renew(i);
        }
    }
    // A stretched copy cut by a damage rectangle could sample other texels than it does whole, so
    // a rectangle that meets one grows to hold all of it; overlapping rectangles become one.
    constexpr std::size_t kMaxRects = 8;
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t a = 0; a < rects.size(); ++a) {
            for (std::size_t b = a + 1; b < rects.size();) {
                if (SDL_HasIntersection(&rects[a], &rects[b]) == SDL_TRUE) {
                    rects[a] = Union(rects[a], rects[b]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
                    grew = true;
                } else {
                    ++b;
                }
            }
        }
        if (rects.size() > kMaxRects) {
            SDL_Rect all = rects.front();
            for (const SDL_Rect& rect : rects) {
                all = Union(all, rect);
            }
            rects.assign(1, all);
            grew = true;
        }
        for (SDL_Rect& rect : rects) {
            for (std::size_t i = 1; i < now; ++i) {
                const Footprint& f = m_Next[i].footprint;
                if (!f.exact && Meets(f, rect) && !Holds(rect, f)) {
                    rect = Union(rect, SDL_Rect{f.x0, f.y0, f.x1 - f.x0, f.y1 - f.y0});
                    grew = true;
                }
            }
        }
    }
    const SDL_Rect target{0, 0, m_TargetW, m_TargetH};
    std::size_t area = 0;
    for (SDL_Rect& rect : rects) {
        rect = Overlap(rect, target);
        area += static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h);
    }
    // Most of the window: one full repaint costs less than the pieces.
    if (4 * area >= 3 * static_cast<std::size_t>(m_TargetW) * static_cast<std::size_t>(m_TargetH)) {
        return std::nullopt;
    }
    return rects;
}

Footprint SceneRenderer::Probe(const Frame& frame, const UiVisit& visit) {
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

void SceneRenderer::PaintBase(const Frame& frame, bool covered) {
    ApplyClip(std::nullopt); // the damage rectangle, if any
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, 255);
    const RectF& c = frame.canvasPixels;
    if (!covered) {
        if (m_Damage) {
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

void SceneRenderer::SetTarget(SDL_Texture* target) {
    SDL_SetRenderTarget(m_Renderer, target);
    // Each target keeps its own clip in SDL; start every switch from none so the cache stays true.
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    m_Clip.reset();
}

void SceneRenderer::ReleaseIdleLayers() {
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
    DestroyLayers(m_Layer, m_Composite);
    std::vector<std::uint32_t>().swap(m_Pixels);
    m_SparePlanes.clear();
    m_FramesWithoutLayers = 0;
}

bool SceneRenderer::EnsureLayers(Log& log) {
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
    DestroyLayers(m_Layer, m_Composite);
    m_Layer = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_TargetW,
                                m_TargetH);
    m_Composite = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    m_TargetW, std::min(m_TargetH, kLayerBandRows));
    if (m_Layer == nullptr || m_Composite == nullptr) {
        log.Warning(std::string("Masks cannot be drawn (") + SDL_GetError() +
                    "); what they hold and what they cut out stays hidden");
        m_LayersFailed = true;
        DestroyLayers(m_Layer, m_Composite);
        return false;
    }
    SDL_SetTextureBlendMode(m_Composite, SDL_BLENDMODE_BLEND);
    m_LayersCreated += 2;
    return true;
}

template <class Paint>
void SceneRenderer::PaintIntoLayer(const SDL_Rect& area, const RectF& clip, const Paint& draw) {
    SetTarget(m_Layer);
    SDL_RenderSetClipRect(m_Renderer, &area);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(m_Renderer, &area);
    m_Clip.reset();
    const SDL_Rect inside = Overlap(RoundedClip(clip), area);
    ApplyClip(RectF{static_cast<float>(inside.x), static_cast<float>(inside.y), static_cast<float>(inside.w),
                    static_cast<float>(inside.h)});
    draw();
}

template <class Use>
bool SceneRenderer::ReadLayerInBands(const SDL_Rect& area, const Use& use) {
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

template <class Paint>
void SceneRenderer::DrawTested(const Frame& frame, const StencilTest& test, const RectF& clip,
                               const std::optional<RectF>& bounds, const Paint& draw) {
    if (m_Probe != nullptr) {
        draw(); // where it would land, whichever share of it the masks let through
        return;
    }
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
        draw();
        return;
    }
    if (!any || !EnsureLayers(frame.engine.GetLog())) {
        return;
    }
    SDL_Rect area = Overlap(RoundedClip(clip), SDL_Rect{0, 0, m_TargetW, m_TargetH});
    if (bounds) {
        area = Overlap(area, RoundedOut(*bounds));
    }
    if (m_Damage) {
        area = Overlap(area, *m_Damage);
    }
    if (area.w <= 0 || area.h <= 0) {
        ApplyClip(clip);
        return;
    }
    PaintIntoLayer(area, clip, draw);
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
    ApplyClip(clip);
}

void SceneRenderer::PopMasksOutside(const SceneObject& object) {
    while (!m_Masks.empty() && !IsInside(object, m_Masks.back().object)) {
        m_SparePlanes.push_back(std::move(m_Masks.back().coverage));
        m_Masks.pop_back();
    }
}

void SceneRenderer::PushMask(const Frame& frame, const UiVisit& visit) {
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
        // The shape is where the graphic would cover at full strength, whatever its colour or fade.
        const auto paintShape = [&] { DrawImage(frame, visit, *graphic, Color{255, 255, 255, 255}); };
        // Outside the damage rectangle nothing reads the plane; inside it, the plane is made whole,
        // exactly as a full repaint makes it.
        const std::optional<SDL_Rect> damage = std::exchange(m_Damage, std::nullopt);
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
        m_Damage = damage;
        m_Clip.reset();
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        ApplyClip(clip);
    }
    m_Masks.push_back(MaskPlane{&visit.object, std::move(plane)});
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

// Whether this object paints every pixel of the canvas with no see-through (below).
bool SceneRenderer::CoversCanvas(const Frame& frame, const UiVisit& visit) {
    return visit.rect.x <= 0.0f && visit.rect.y <= 0.0f && visit.rect.x + visit.rect.w >= kCanvasWidth &&
           visit.rect.y + visit.rect.h >= kCanvasHeight && PaintsItsRectOpaque(frame, visit);
}

std::optional<SDL_Rect> SceneRenderer::LeftUncovered(const Frame& frame, const UiVisit& visit) {
    const RectF& r = visit.rect;
    const bool fromTop = r.y <= 0.0f;
    const bool fromBottom = r.y + r.h >= kCanvasHeight;
    if (r.x > 0.0f || r.x + r.w < kCanvasWidth || fromTop == fromBottom ||
        !PaintsItsRectOpaque(frame, visit)) {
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

bool SceneRenderer::PaintsItsRectOpaque(const Frame& frame, const UiVisit& visit) {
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
    return m_Images.Get(image->sprite, ToPixels(layout.w, s), ToPixels(layout.h, s), frame.engine.GetLog())
        .opaque;
}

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
    std::optional<RectF> clip = frame.canvasPixels;
    if (visit.clip) {
        clip = Intersect(*clip, frame.mapping.ToPixels(*visit.clip));
        // Scrolled out of its viewport: nothing of it can show, so nothing is rasterised for it.
        if (!clip || (visit.rotation == 0.0f && !Intersect(*clip, frame.mapping.ToPixels(visit.rect)))) {
            return;
        }
    }
    ApplyClip(clip);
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

void SceneRenderer::DrawImage(const Frame& frame, const UiVisit& visit, const Image& image, Color paint) {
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

void SceneRenderer::DrawLabel(const Frame& frame, const UiVisit& visit, const Label& label) {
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

void SceneRenderer::DrawInputField(const Frame& frame, const UiVisit& visit, const InputField& field,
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
    ApplyClip(inside);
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
