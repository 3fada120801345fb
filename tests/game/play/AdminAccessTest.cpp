/*
 * Checks the admin's approval buttons against a running gameplay scene. Each test starts the game
 * with a small made-up category; the approval tests enter play and click the buttons, then step
 * frames to see whether the next question loads. The question index shows where the game stands,
 * and the ad counter serves as a count of loads.
 */
#include "game/play/AdminAccess.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/ads/TestAdShow.h"
#include "tests/game/play/GameplayFixture.h"

namespace pellmoor {
namespace {

using test::GameplayTest;
using test::MakeCategory;

class AdminAccessTest : public GameplayTest {
protected:
    // Clicks the component directly, without a tap on the screen; the name must belong to an
    // object with a button.
    void Press(const char* name) { Find(name)->GetComponent<Button>()->Click(); }
};

TEST_F(AdminAccessTest, ApprovalMovesOnATenthOfASecondLaterWithThreeOrMoreQuestions) {
    Start({MakeCategory("STANDARD", 3)});
    Enter();
    for (const char* control : {"Approve", "Disapprove"}) {
        SCOPED_TRACE(control);
        Press("AdminButton");
        ASSERT_TRUE(Shown("ApprovalBtns"));
        const int index = game->GetQuestionIndex();
        const int loads = TestAdShow::AdCounter;
        Press(control);
        EXPECT_FALSE(Shown("ApprovalBtns"));
        // A tenth of a second is six frames: nothing moves during the first five, and the sixth
        // loads the question.
        test::RunFrames(*engine, 5);
        EXPECT_EQ(game->GetQuestionIndex(), index);
        test::RunFrames(*engine, 1);
        // The index wraps around the list of three, so question 2 is followed by question 0.
        EXPECT_EQ(game->GetQuestionIndex(), (index + 1) % 3);
        EXPECT_EQ(TestAdShow::AdCounter, loads + 1);
    }
}

TEST_F(AdminAccessTest, ApprovalDoesNothingWithListsOfOneOrTwo) {
    for (size_t count : {1u, 2u}) {
        SCOPED_TRACE(count);
        Start({MakeCategory("STANDARD", count)});
        Enter();
        Press("AdminButton");
        const int loads = TestAdShow::AdCounter;
        Press("Approve");
        Press("Disapprove");
        // Thirty frames are five times the usual delay, enough for a late load to show.
        test::RunFrames(*engine, 30);
        // The buttons stay up after both presses, so Disapprove was pressed in the same state as
        // Approve.
        EXPECT_TRUE(Shown("ApprovalBtns"));
        EXPECT_EQ(TestAdShow::AdCounter, loads);
    }
}

TEST_F(AdminAccessTest, AvailabilityShowsAndHidesTheButtons) {
    Start({MakeCategory("STANDARD", 3)});
    AdminAccess* access = AdminAccess::instance(*engine);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->Object().Name(), "AdminAccess") << "the placed one, not a made one";
    access->CheckAdminAvailability(true);
    EXPECT_TRUE(Shown("ApprovalBtns"));
    access->CheckAdminAvailability(false);
    EXPECT_FALSE(Shown("ApprovalBtns"));
}

} // namespace
} // namespace pellmoor
