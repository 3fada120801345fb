// Filled rectangles with rounded, anti-aliased corners for any SDL_Renderer. An upright shape is
// whole-pixel bands filled as plain rects plus four corners copied from quarter-disc coverage masks
// kept per radius (and colour on the software renderer; faded by alpha modulation). Masks rather than
// triangles because SDL's software renderer snaps triangle vertices to whole pixels, which leaves curves
// stair-stepped, and a texture copy is as cheap there as anywhere. A rotated shape is one mask of the whole
// rect, turned as it is copied. Masks are made at the shape's unanimated size and stretched while an
// animation scales it, so a pop-in creates no texture per frame. Dependencies: SDL2. Coordinates are target
// pixels; masks belong to the renderer given.
#pragma once

#include "engine/core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace pellmoor::sdl {

// Where a draw puts pixels, in whole target pixels inside the clip it is drawn under, and whether it
// puts the same pixels there whatever further clip cuts it. A copy at its texture's own size and a
// fill do; a stretched or turned copy may not, since SDL works out which texels land where from the
// part left after clipping.
struct Footprint {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool exact = true;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    // Adds the whole pixels that [x0, x1) x [y0, y1) touches, grown by one on every side against
    // the renderer's rounding, cut by the renderer's clip rect.
    void Add(SDL_Renderer* renderer, float x0, float y0, float x1, float y1, bool exactThere);
};

class ShapePainter {
public:
    static constexpr std::size_t kMaxMasks = 256;
    static constexpr std::size_t kMaxBytes = 16u << 20;

    explicit ShapePainter(SDL_Renderer* renderer);
    ~ShapePainter();
    ShapePainter(const ShapePainter&) = delete;
    ShapePainter& operator=(const ShapePainter&) = delete;

    // `rect` is where the shape is drawn; `radius` its corner radius at its unanimated size, and
    // `animScale` how much an animation has grown or shrunk it since.
    void Fill(const RectF& rect, float radius, Color color, float rotationDegrees = 0.0f,
              float animScale = 1.0f);
    // Makes the corners an unturned Fill of this rect at rest would take, ahead of it, while the
    // cache is at most half full; whether any mask was made.
    bool Prepare(const RectF& rect, float radius, Color color);
    void Clear();
    std::size_t Created() const { return m_Created; }
    // Whether it paints through SDL's software renderer.
    bool Software() const { return m_Software; }
    // Whether translucent fills may blend the window's pixels directly (on by default); off, SDL
    // blends them. Tests compare the two.
    void SetDirectBlending(bool on) { m_DirectBlending = on; }
    std::size_t DirectBlends() const { return m_DirectBlends; }
    // While set, Fill draws nothing and adds where it would have drawn to `probe`.
    void SetProbe(Footprint* probe) { m_Probe = probe; }

private:
    // Width, height, radius and colour; width 0 and a corner index for the corners, which come
    // tinted on the software renderer because colour modulation sends it down a slow generic
    // blitter, and white, modulated as they are copied, on a GPU (CornerTint).
    using Key = std::tuple<int, int, int, std::uint32_t>;
    SDL_Texture* Mask(int width, int height, int radius, Color tint);
    Color CornerTint(Color color) const;
    void FillOpaque(const SDL_FRect* rects, int count);
    void FillBlended(const SDL_FRect* rects, int count, Color color);
    SDL_Surface* WindowPixels() const;
    bool BlendsLikeSdl(Color color);

    SDL_Renderer* m_Renderer;
    bool m_Software = false;
    bool m_DirectBlending = true;
    Footprint* m_Probe = nullptr;
    std::size_t m_DirectBlends = 0;
    struct Entry {
        SDL_Texture* texture;
        std::size_t bytes;
        std::list<Key>::iterator order;
    };
    std::map<Key, Entry> m_Masks;
    std::size_t m_Bytes = 0;
    std::list<Key> m_Order; // most recent first
    std::size_t m_Created = 0;
    std::map<std::uint32_t, bool> m_BlendChecked; // RGBA -> whether our blend gives SDL's pixels
};

} // namespace pellmoor::sdl
