/*
 * Names sprites made at run time from a rising counter and keeps them as shared read-only objects,
 * so whoever found one can go on using it after its removal.
 */
#include "platform/pictures/RuntimeSprites.h"

namespace pellmoor {

RuntimeSprite RuntimeSprite::WholeTexture(std::shared_ptr<const Texture2D> texture, float pixelsPerUnit) {
    RuntimeSprite sprite;
    if (texture) {
        // The size has to be read before the move below empties `texture`.
        sprite.rect = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    }
    sprite.texture = std::move(texture);
    sprite.pivot = {0.5f, 0.5f};
    sprite.pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

std::string RuntimeSprites::Add(RuntimeSprite sprite) {
    if (!sprite.texture) {
        return {};
    }
    // Removal does not lower the counter, so "runtime:1" is not given out again.
    std::string name = std::string(kRuntimeSpritePrefix) + std::to_string(m_Next++);
    m_Sprites.emplace(name, std::make_shared<const RuntimeSprite>(std::move(sprite)));
    return name;
}

std::shared_ptr<const RuntimeSprite> RuntimeSprites::Find(std::string_view name) const {
    auto it = m_Sprites.find(name);
    return it == m_Sprites.end() ? nullptr : it->second;
}

void RuntimeSprites::Remove(std::string_view name) {
    if (auto it = m_Sprites.find(name); it != m_Sprites.end()) {
        m_Sprites.erase(it);
    }
}

} // namespace pellmoor
