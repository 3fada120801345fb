// Test labels: threads
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/Widgets.h"
#include "tests/game/play/SceneFlowFixture.h"

namespace pellmoor {
namespace {

using test::SceneFlowTest;

// The category list runs past the screen's foot: it says so, and it scrolls from anywhere over it.
TEST_F(SceneFlowTest, TheCategoryListShowsItScrollsAndScrollsFromItsGaps) {
    Launch("en", 1);
    auto* view = Find("CategoryScroll")->GetComponent<ScrollView>();
    // Between the first two cards and between the first two rows.
    for (const Vec2 gap : {Vec2{360.0f, 450.0f}, Vec2{200.0f, 320.0f + 272.0f}}) {
        EXPECT_EQ(ScrollTargetAt(*engine, gap).view, view) << gap.x << ", " << gap.y;
    }
    Frames(1);
    EXPECT_TRUE(Shown("ScrollHint/Fade"));
    const float thumbAtTop = Find("Thumb")->Layout().offsetMin.y;
    view->verticalNormalizedPosition = 0.0f;
    Frames(1);
    EXPECT_FALSE(Shown("ScrollHint/Fade")) << "at the end nothing more lies below";
    EXPECT_GT(Find("Thumb")->Layout().offsetMin.y, thumbAtTop);
}

} // namespace
} // namespace pellmoor
