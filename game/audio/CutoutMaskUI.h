// An image drawn inverted against the mask around it: where a masked image shows only inside the
// mask's shape, this one shows only outside it, so the shape is cut out of the image as a hole (a
// spotlight in a dimmed screen). Its picture, colour and mask are the image's own settings.
// With no mask around it there is no shape to be outside of, and it draws nothing.
#pragma once

#include "engine/ui/Widgets.h"

namespace pellmoor {

class CutoutMaskUI : public Image {
public:
    // The image's own rendering material, copied afresh on every read with the stencil comparison
    // turned to "not equal". No copy is kept, so the result always follows the mask as it is now.
    std::shared_ptr<const Material> MaterialForRendering() const override;
};

} // namespace pellmoor
