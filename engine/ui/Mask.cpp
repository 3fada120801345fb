/*
 * Finds the image that gives a mask its shape, and counts the working masks above an object by
 * asking each ancestor's mask for that image.
 */
#include "engine/ui/Mask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"

namespace pellmoor {

Image* Mask::Graphic() const {
    if (!IsActiveAndEnabled()) {
        return nullptr;
    }
    Image* image = GetComponent<Image>();
    return image != nullptr && image->Enabled() ? image : nullptr;
}

int MaskDepth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* node = object.Parent(); node != nullptr; node = node->Parent()) {
        if (const Mask* mask = node->GetComponent<Mask>(); mask != nullptr && mask->MaskEnabled()) {
            // A mask without an enabled image adds nothing here.
            ++depth;
        }
    }
    return depth;
}

} // namespace pellmoor
