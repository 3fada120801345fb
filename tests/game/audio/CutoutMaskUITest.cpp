// The cut-out image's rendering material: a fresh copy of what the image would draw with, the
// stencil comparison turned to "not equal" and nothing else changed.
#include "game/audio/CutoutMaskUI.h"

#include "engine/core/Engine.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor::test {
namespace {

using namespace shader_property;

TEST(CutoutMaskUITest, EachReadIsAFreshInvertedCopyThatFollowsTheMask) {
    TempDir dir;
    auto engine = MakeEngine(dir.Path());
    SceneObject* maskObject = engine->CreateObject("Mask");
    maskObject->AddComponent<Image>();
    auto* mask = maskObject->AddComponent<Mask>();
    auto* cutout = engine->CreateObject("Cutout", maskObject)->AddComponent<CutoutMaskUI>();
    auto own = std::make_shared<Material>("UI/Tinted");
    own->SetFloat("_Glow", 0.25f);
    cutout->material = own;

    const auto first = cutout->MaterialForRendering();
    const auto second = cutout->MaterialForRendering();
    EXPECT_NE(first.get(), second.get()) << "a new material on every read";
    EXPECT_NE(first.get(), own.get());
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(first->GetInt(kStencilComp), static_cast<int>(CompareFunction::NotEqual));
    EXPECT_EQ(first->GetInt(kStencil), 1) << "the mask's reference is kept";
    EXPECT_EQ(first->Shader(), "UI/Tinted");
    EXPECT_FLOAT_EQ(first->GetFloat("_Glow"), 0.25f);
    EXPECT_FALSE(own->HasProperty(kStencilComp)) << "the image's own material is never touched";

    // Only the comparison differs from what a plain image in the same place draws with.
    auto expected = std::make_shared<Material>(*cutout->Image::MaterialForRendering());
    expected->SetInt(kStencilComp, static_cast<int>(CompareFunction::NotEqual));
    EXPECT_EQ(*first, *expected);

    mask->SetEnabled(false);
    const auto unmasked = cutout->MaterialForRendering();
    EXPECT_EQ(unmasked->GetInt(kStencil), 0) << "the copy follows the mask as it is now";
    EXPECT_EQ(unmasked->GetInt(kStencilComp), static_cast<int>(CompareFunction::NotEqual));
}

} // namespace
} // namespace pellmoor::test
