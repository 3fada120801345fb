// Materials as values, the stencil comparisons, and the rendering material an image gets from the
// masks around it.
#include "engine/ui/Material.h"

#include "engine/core/Engine.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Widgets.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor::test {
namespace {

using namespace shader_property;

// Conversion between the two kinds happens on reading, so 0.5 stored as a float comes back as
// integer 0 while the stored value stays as it was set.
TEST(MaterialTest, PropertiesHoldOneKindAndCopiesAreIndependent) {
    Material base("UI/Default");
    base.SetInt("_Stencil", 3);
    base.SetFloat("_Glow", 0.5f);
    EXPECT_EQ(base.GetInt("_Stencil"), 3);
    EXPECT_FLOAT_EQ(base.GetFloat("_Stencil"), 3.0f) << "an integer reads as a float";
    EXPECT_EQ(base.GetInt("_Glow"), 0) << "a float reads as an integer towards zero";
    // The second argument is what a read returns when the name is absent; it is not stored, so the
    // property still does not exist afterwards.
    EXPECT_EQ(base.GetInt("_Missing", 7), 7);
    EXPECT_FALSE(base.HasProperty("_Missing"));

    base.SetFloat("_Stencil", 2.75f); // the other kind replaces it
    EXPECT_FLOAT_EQ(base.GetFloat("_Stencil"), 2.75f);
    EXPECT_EQ(base.GetInt("_Stencil"), 2);
    // 1e30 lies far outside the range of an int, where a plain cast would be undefined, so the
    // read gives the caller's default of -1 instead.
    base.SetFloat("_Huge", 1e30f);
    EXPECT_EQ(base.GetInt("_Huge", -1), -1) << "no integer at all";

    // Equality goes by contents: the copy matches until it gains a property of its own, and that
    // addition must not reach the base.
    Material copy = base;
    EXPECT_EQ(copy, base);
    copy.SetInt("_StencilComp", 6);
    EXPECT_NE(copy, base);
    EXPECT_FALSE(base.HasProperty("_StencilComp"));
}

// The arguments after the comparison are the reference, the stored value and the read mask. Less
// therefore means reference < stored: 2 passes against 3 but not against 1 or 2.
TEST(MaterialTest, StencilComparisonsPutTheReferenceOnTheLeft) {
    struct Case {
        CompareFunction comparison;
        bool below, equal, above; // reference 2 against stored 1, 2, 3
    };
    using F = CompareFunction;
    for (const Case c : {Case{F::Disabled, true, true, true}, Case{F::Never, false, false, false},
                         Case{F::Less, false, false, true}, Case{F::Equal, false, true, false},
                         Case{F::LessEqual, false, true, true}, Case{F::Greater, true, false, false},
                         Case{F::NotEqual, true, false, true}, Case{F::GreaterEqual, true, true, false},
                         Case{F::Always, true, true, true}}) {
        const int n = static_cast<int>(c.comparison);
        EXPECT_EQ(StencilPasses(n, 2, 1, 255), c.below) << n;
        EXPECT_EQ(StencilPasses(n, 2, 2, 255), c.equal) << n;
        EXPECT_EQ(StencilPasses(n, 2, 3, 255), c.above) << n;
    }
    // With mask 1, reference 3 becomes 1 and stored 1 stays 1, so they are equal; masking only the
    // stored side would compare 3 with 1 and fail.
    EXPECT_TRUE(StencilPasses(static_cast<int>(CompareFunction::Equal), 3, 1, 1)) << "both sides read masked";
    EXPECT_TRUE(StencilPasses(42, 1, 0, 255)) << "an unknown comparison passes";
}

// The chain is Outer (mask), Plain, Inner (mask), Deep, so Deep has two masks above it and its
// reference value is 2.
TEST(MaterialTest, AnImageInsideMasksTestsEqualAgainstHowManyEncloseIt) {
    TempDir dir;
    auto engine = MakeEngine(dir.Path());
    SceneObject* outer = engine->CreateObject("Outer");
    outer->AddComponent<Image>();
    auto* outerMask = outer->AddComponent<Mask>();
    SceneObject* plain = engine->CreateObject("Plain", outer); // no mask here: not counted
    SceneObject* inner = engine->CreateObject("Inner", plain);
    auto* innerGraphic = inner->AddComponent<Image>();
    inner->AddComponent<Mask>();
    auto* deep = engine->CreateObject("Deep", inner)->AddComponent<Image>();
    auto own = std::make_shared<Material>("UI/Tinted");
    own->SetFloat("_Glow", 1.5f);
    deep->material = own;

    EXPECT_EQ(MaskDepth(*outer), 0) << "a mask does not enclose its own graphic";
    EXPECT_EQ(MaskDepth(*inner), 1);
    EXPECT_EQ(MaskDepth(deep->Object()), 2);
    const auto drawn = deep->MaterialForRendering();
    EXPECT_EQ(drawn->GetInt(kStencil), 2);
    EXPECT_EQ(drawn->GetInt(kStencilComp), static_cast<int>(CompareFunction::Equal));
    EXPECT_EQ(drawn->GetInt(kStencilReadMask), 255);
    EXPECT_EQ(drawn->Shader(), "UI/Tinted");
    EXPECT_FLOAT_EQ(drawn->GetFloat("_Glow"), 1.5f);
    // The stencil values belong to the derived material only. The image's own one is held by
    // shared pointer, so writing a depth into it would show up for every other holder.
    EXPECT_FALSE(own->HasProperty(kStencil));

    // A mask that is off, or has no working graphic, masks nothing.
    outerMask->SetEnabled(false);
    // Each mask is put out of action in a different way, Outer's by its own switch and Inner's
    // through its graphic, which takes the depth from 2 to 0.
    innerGraphic->SetEnabled(false);
    EXPECT_EQ(MaskDepth(deep->Object()), 0);
    EXPECT_EQ(deep->MaterialForRendering().get(), own.get()) << "unmasked: its own material as it is";
    deep->material.reset();
    EXPECT_EQ(deep->MaterialForRendering().get(), DefaultUiMaterial().get());
    EXPECT_EQ(DefaultUiMaterial()->GetInt(kStencilComp), static_cast<int>(CompareFunction::Always));
}

} // namespace
} // namespace pellmoor::test
