/*
 * Changes the comparison on a private copy, so the material the base image hands back is never
 * modified.
 */
#include "game/audio/CutoutMaskUI.h"

#include "engine/ui/Material.h"

namespace pellmoor {

std::shared_ptr<const Material> CutoutMaskUI::MaterialForRendering() const {
    auto inverted = std::make_shared<Material>(*Image::MaterialForRendering());
    inverted->SetInt(shader_property::kStencilComp, static_cast<int>(CompareFunction::NotEqual));
    return inverted;
}

} // namespace pellmoor
