// Clips what lies under an object to the shape of its graphic: the Image on the same object, where
// its picture's alpha (or its rounded rect) covers, whatever its colour. Descendants draw only
// inside that shape unless their rendering material compares the stencil differently; masks nest,
// each one inside the shapes of those around it. Drawing only: presses are not masked.
//
// The stencil, as the front end keeps it: every pixel counts the masks whose shapes cover it. A
// graphic under N masks gets the reference N with the comparison Equal, so it shows where all N
// cover it; a material can ask for another comparison against the same count.
#pragma once

#include "engine/core/Component.h"

namespace pellmoor {

class Image;
class SceneObject;

class Mask final : public Component {
public:
    // Whether the mask's own graphic is drawn as well as used as the shape.
    bool showMaskGraphic = true;

    // The image whose shape masks, or null when this mask masks nothing (no image, or it is
    // disabled, or the mask itself is off).
    Image* Graphic() const;
    bool MaskEnabled() const { return Graphic() != nullptr; }
};

// How many working masks enclose `object`, not counting one on the object itself.
int MaskDepth(const SceneObject& object);

} // namespace pellmoor
