// Test labels: threads
// How the board lays its rows out: each grows with its comment, they stack in posting order, the
// list scrolls to either end and under the wheel or a finger, and the longest texts the fields let
// through are drawn inside their rows in every language.
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/contributions/CommentsManager.h"
#include "platform/sdl/render/SoftwareCanvas.h"
#include "tests/game/contributions/ContributionsFixture.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace pellmoor::test {
namespace {

using CommentBoardLayoutTest = ContributionsTest;

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

TEST_F(CommentBoardLayoutTest, RowsGrowWithTheirTextStackInOrderAndScrollToEitherEnd) {
    Launch();
    Enter();
    const std::vector<std::string> messages{"Short.", Repeat("a long comment ", 13),
                                            "Mid length, two lines at most here", Repeat("word ", 40),
                                            "Last one"};
    for (const std::string& message : messages) {
        Comments().SetCommentSubmitted(false);
        Post("Sam", message);
    }
    Frames(30); // the board's own pop-in has long settled
    const std::vector<SceneObject*> rows = Rows();
    ASSERT_EQ(rows.size(), messages.size());
    const SceneObject& viewportObject = *Find("CommentUIScrollRect");
    const RectF viewport = OnScreen(viewportObject);

    // At the end of the list: the last row is in view, the first has gone above it.
    RectF previous{};
    for (size_t i = 0; i < rows.size(); ++i) {
        const RectF rect = OnScreen(*rows[i]);
        if (i > 0) {
            EXPECT_GE(rect.y, previous.y + previous.h) << "row " << i << " overlaps the one before";
        }
        previous = rect;
    }
    EXPECT_GT(OnScreen(*rows[1]).h, OnScreen(*rows[0]).h * 2.0f);
    const RectF last = OnScreen(*rows.back());
    EXPECT_LE(last.y + last.h, viewport.y + viewport.h + 0.5f);
    EXPECT_GT(last.y, viewport.y);
    EXPECT_LT(OnScreen(*rows.front()).y, viewport.y);

    Comments().SetCommentScrollRectPos(1);
    EXPECT_NEAR(OnScreen(*rows.front()).y, viewport.y + 12.0f, 0.5f);
    EXPECT_GT(OnScreen(*rows.back()).y, viewport.y + viewport.h);

    // The window's wheel and drags find this list under the pointer and move it.
    const ScrollTarget target = ScrollTargetAt(*engine, viewport.Center());
    ASSERT_EQ(target.view, viewportObject.GetComponent<ScrollView>());
    ASSERT_GT(target.contentHeight, target.viewportHeight);
    target.view->ScrollByPixels(target.contentHeight - target.viewportHeight, target.contentHeight,
                                target.viewportHeight);
    EXPECT_EQ(target.view->verticalNormalizedPosition, 0.0f);
    EXPECT_NEAR(OnScreen(*rows.back()).y + OnScreen(*rows.back()).h, viewport.y + viewport.h - 12.0f, 0.5f);
}

TEST_F(CommentBoardLayoutTest, TheLongestTextsStayInsideTheirRowInEveryLanguage) {
    // Wide letters, as many as the fields take.
    const std::string name = Repeat("W", 24);
    std::string message = Repeat("WWWWWWWWW ", 20);
    message.pop_back();
    sdl::SoftwareCanvas canvas(kContentDir);
    for (const char* code : {"EN", "ES", "PT", "DE", "FR", "IT"}) {
        SCOPED_TRACE(code);
        Launch("2026-06-01 12:00:00", code);
        Enter();
        Post(name, message);
        Frames(30);
        ASSERT_EQ(Rows().size(), 1u);
        ASSERT_EQ(Text("CommentUIScrollRect/Content/Comment/CommentTxt").size(), 199u);
        ASSERT_TRUE(canvas.Render(*engine));
        const sdl::PixelImage image = canvas.Pixels();
        const RectF row = OnScreen(*Rows()[0]);
        const RectF viewport = OnScreen(*Find("CommentUIScrollRect"));
        const auto bright = [](Color c, int, int) { return c.r > 200 && c.g > 200 && c.b > 200; };
        // White text inside the row, none in the list outside it.
        EXPECT_GT(CountPixels(image, row, bright), 2000);
        const auto outside = [&](Color c, int x, int y) {
            const bool inRow =
                x >= row.x - 1 && x <= row.x + row.w + 1 && y >= row.y - 1 && y <= row.y + row.h + 1;
            return !inRow && bright(c, x, y);
        };
        EXPECT_EQ(CountPixels(image, viewport, outside), 0);
        // Each text stays in its own box: the name short of the row's right edge, the comment above
        // the row's bottom margin.
        const RectF user = OnScreen(*Find("CommentUIScrollRect/Content/Comment/UsernameTxt"));
        EXPECT_EQ(
            CountPixels(image, {user.x + user.w, user.y, row.x + row.w - user.x - user.w, user.h}, bright),
            0);
        const RectF text = OnScreen(*Find("CommentUIScrollRect/Content/Comment/CommentTxt"));
        EXPECT_EQ(
            CountPixels(image, {row.x, text.y + text.h, row.w, row.y + row.h - text.y - text.h}, bright), 0);
    }
}

} // namespace
} // namespace pellmoor::test
