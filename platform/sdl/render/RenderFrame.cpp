// The clip and hierarchy helpers the renderer's parts share (RenderFrame.h).
#include "platform/sdl/render/RenderFrame.h"

#include "engine/core/SceneObject.h"

namespace pellmoor::sdl {

// Cuts each requested clip to the damage rectangle and calls SDL only when the result differs from
// the remembered one; a separate parent walk answers hierarchy questions.
void TargetClip::Apply(const std::optional<RectF>& pixels) {
    std::optional<ClipRect> wanted;
    if (pixels) {
        // {0,0,100,100} with damage {80,90,50,50} gives {80,90,20,10}; disjoint ones give an empty
        // rectangle, not nullopt, which would lift the clip.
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

// Skips the comparison and keeps m_Damage, so a later Apply is still cut to it.
void TargetClip::Clear() {
    m_Clip.reset();
    SDL_RenderSetClipRect(m_Renderer, nullptr);
}

// Starts at the parent, so an object is not inside itself; a null ancestor gives false.
bool IsInside(const SceneObject& object, const SceneObject* ancestor) {
    for (const SceneObject* node = object.Parent(); node != nullptr; node = node->Parent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace pellmoor::sdl
