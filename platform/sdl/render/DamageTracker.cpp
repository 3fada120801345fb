// Which rectangles a frame repaints (DamageTracker.h).
#include "platform/sdl/render/DamageTracker.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/pictures/RuntimeSprites.h"

#include <utility>

namespace pellmoor::sdl {

namespace {

// Compares the frame about to be painted with the one last shown and gives the rectangles that
// need repainting. Describe lists a digest for the base and one for each visit from `first` on, so
// entry 1 is visit `first`. Plan matches that list with the shown one, takes over the footprints
// of unchanged entries and measures the rest, while MeasureAll measures every visit without
// comparing. Remember turns the new list into the shown one, so it comes last: Reaches still reads
// the new list.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    std::uint64_t x = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    return x ^ (x >> 29);
}

// The right and bottom edges are exclusive: a footprint ending at x 10 does not meet a rectangle
// starting there, and an empty one meets nothing.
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

void DamageTracker::Describe(const RenderFrame& frame, const std::vector<UiVisit>& visits,
                             const std::uint64_t* digests, std::size_t first, bool covered, int targetW,
                             int targetH) {
    m_Next.clear();
    if (!m_Enabled || digests == nullptr) {
        return; // nothing is compared: every frame is painted whole
    }
    // The base: the letterbox and the canvas beneath everything, over the whole target.
    const RectF& c = frame.canvasPixels;
    std::uint64_t base =
        Mix(static_cast<std::uint64_t>(targetW) << 32 | static_cast<std::uint32_t>(targetH), covered ? 1 : 2);
    for (float v : {c.x, c.y, c.w, c.h}) {
        // Rounded to 1024ths of a pixel: 0.5 becomes 512, and a shift too small to change the
        // rounded value does not force a full repaint.
        base = Mix(base, static_cast<std::uint64_t>(std::lround(v * 1024.0f)));
    }
    m_Next.push_back(Drawn{base, false, Footprint{0, 0, targetW, targetH, true}});
    // An object's pixels depend on the masks around it as well as on itself.
    std::vector<std::pair<const SceneObject*, std::uint64_t>> masks;
    for (std::size_t i = first; i < visits.size(); ++i) {
        const UiVisit& visit = visits[i];
        // Masks form a stack: those the visit is not inside of are dropped from the top until one
        // that holds it is found.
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
            // This digest already contains the outer mask's, so a change in one mask reaches
            // everything nested below it.
            masks.emplace_back(&visit.object, Mix(digest, 'M'));
        }
    }
}

// Nullopt means paint everything; an empty list means nothing changed.
std::optional<std::vector<SDL_Rect>> DamageTracker::Plan(const RenderFrame& frame, std::size_t first,
                                                         int targetW, int targetH, const Measure& measure) {
    if (!m_Enabled || m_Shown.empty() || !(frame.mapping == m_ShownMapping) ||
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
        // An unchanged visit keeps its old footprint and needs no measuring, but later steps still
        // read it.
        m_Next[now].footprint = b.footprint;
        return true;
    };
    const auto renew = [&](std::size_t now) {
        m_Next[now].footprint = measure(first + now - 1);
        changed(m_Next[now].footprint);
    };
    const std::size_t now = m_Next.size();
    const std::size_t before = m_Shown.size();
    if (now == before) {
        for (std::size_t i = 1; i < now; ++i) {
            if (!same(i, i)) {
                // Both the old place and the new one are damage, or a moved object would leave its
                // former picture behind.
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
        // With A B C shown and A X B C now, the head stops after A and the tail takes C and B, so
        // only X is measured. The bound on head plus tail keeps an entry from being matched from
        // both ends.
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
    // Repeats until a round changes nothing, since a rectangle that grew may now meet another one
    // or cut another stretched copy.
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
    const SDL_Rect target{0, 0, targetW, targetH};
    std::size_t area = 0;
    for (SDL_Rect& rect : rects) {
        rect = Overlap(rect, target);
        area += static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h);
    }
    // Most of the window: one full repaint costs less than the pieces.
    if (4 * area >= 3 * static_cast<std::size_t>(targetW) * static_cast<std::size_t>(targetH)) {
        // For 800 by 600 the limit is 360000 of 480000 pixels, and exactly three quarters already
        // paints whole.
        return std::nullopt;
    }
    return rects;
}

bool DamageTracker::Reaches(std::size_t visit, std::size_t first, const SDL_Rect& area) const {
    return Meets(m_Next[visit - first + 1].footprint, area);
}

void DamageTracker::MeasureAll(std::size_t first, std::size_t count, const Measure& measure) {
    // `count` is the end index, not a number of visits: with first 3 and count 10 the list must
    // hold 8 entries. At any other size, such as the empty list of a disabled tracker, nothing is
    // measured.
    for (std::size_t i = first; i < count && m_Next.size() == count - first + 1; ++i) {
        m_Next[i - first + 1].footprint = measure(i);
    }
}

void DamageTracker::Remember(const CanvasMapping& mapping) {
    m_Shown.swap(m_Next);
    m_ShownMapping = mapping;
    // An empty shown list makes Plan ask for a whole repaint on the first frame after tracking is
    // switched on again.
    if (!m_Enabled) {
        m_Shown.clear();
    }
}

} // namespace pellmoor::sdl
