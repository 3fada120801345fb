// Pictures made while the game runs rather than shipped as files: a texture (plain RGBA bytes, as a
// download decodes to) and sprites cut from it. RuntimeSprites keeps the sprites under names that an
// Image's `sprite` can carry ("runtime:1", "runtime:2", ...), so the window and the screenshots draw
// them like any content picture and the driver's `get` shows which one an image holds.
// Limits: main thread only; a sprite stays until it is removed (the game makes one a launch).
// Dependencies: the engine's geometry types.
#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor {

struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // rows top to bottom, 4 bytes a pixel
};

struct RuntimeSprite {
    std::shared_ptr<const Texture2D> texture;
    RectF rect;             // the part of the texture it shows, in texture pixels
    Vec2 pivot{0.5f, 0.5f}; // fractions of `rect`
    float pixelsPerUnit = 100.0f;

    // The whole texture, pivot at the centre.
    static RuntimeSprite WholeTexture(std::shared_ptr<const Texture2D> texture, float pixelsPerUnit = 100.0f);
};

inline constexpr std::string_view kRuntimeSpritePrefix = "runtime:";

inline bool IsRuntimeSpriteName(std::string_view name) {
    return name.starts_with(kRuntimeSpritePrefix);
}

class RuntimeSprites {
public:
    // The name to put in an Image's `sprite`; an empty name when the sprite has no texture.
    std::string Add(RuntimeSprite sprite);
    std::shared_ptr<const RuntimeSprite> Find(std::string_view name) const;
    void Remove(std::string_view name);
    size_t Count() const { return m_Sprites.size(); }

private:
    std::map<std::string, std::shared_ptr<const RuntimeSprite>, std::less<>> m_Sprites;
    std::uint64_t m_Next = 1;
};

} // namespace pellmoor
