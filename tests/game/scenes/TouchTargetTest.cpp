// Test labels: threads
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "platform/ads/AdOverlay.h"
#include "platform/review/ReviewDialog.h"
#include "platform/share/SimulatedShareSheet.h"
#include "tests/game/play/SceneFlowFixture.h"

#include <string>
#include <vector>

namespace pellmoor {
namespace {

using test::SceneFlowTest;

// A finger needs 44 points on a 360-point phone: 88 canvas units each way.
constexpr float kLeast = 88.0f;

// Every button and field in the tree, shown or not, at its resting size (entry motions only pass).
void Collect(const SceneObject& object, const RectF& parent, const std::string& path,
             std::vector<std::string>& controls, std::vector<std::string>& tooSmall) {
    const RectF rect = object.Layout().Resolve(parent);
    const std::string here = path + "/" + object.Name();
    if (object.GetComponent<Button>() != nullptr || object.GetComponent<InputField>() != nullptr) {
        controls.push_back(here);
        if (rect.w + 0.01f < kLeast || rect.h + 0.01f < kLeast) {
            tooSmall.push_back(here + " " + std::to_string(rect.w) + " x " + std::to_string(rect.h));
        }
    }
    for (const auto& child : object.Children()) {
        Collect(*child, rect, here, controls, tooSmall);
    }
}

class TouchTargetTest : public SceneFlowTest {
protected:
    std::vector<std::string> controls;
    std::vector<std::string> tooSmall;

    void CollectAll() {
        for (const auto& root : engine->Roots()) {
            Collect(*root, {0, 0, kCanvasWidth, kCanvasHeight}, "", controls, tooSmall);
        }
    }
    bool Has(const std::string& name) const {
        for (const std::string& path : controls) {
            if (path.ends_with("/" + name)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(TouchTargetTest, EveryControlOfBothScenesAndTheStandInsTakesAFinger) {
    struct Case {
        int scene;
        std::vector<const char*> expected; // a few that must be among the controls looked at
    };
    const Case cases[] = {
        {0,
         {"StartGame", "BackButton", "LanguageClose", "Language_German", "QuitNo", "RateButton",
          "CrossPromotionClose", "ShareSheet/Sheet/Close", "NotNow", "Star1", "Ad_Banner/Close"}},
        {1,
         {"PauseButton", "AdminButton", "CommentsButton", "SuggestButton", "SkipBtn", "NextButton",
          "ResumeButton", "ExitButton", "CommentsClose", "SubmitCommentClose", "CloseBtn", "Category_FOOD",
          "Approve", "Ad_Interstitial/Close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        Launch("en", c.scene);
        SimulatedShareSheet sheet(*engine, nullptr);
        ShareRequest request(sheet);
        request.SetTitle("Pellmoor");
        request.SetText("text");
        request.Share();
        ShowReviewDialog(*engine, {"Pellmoor", "Rate", "Not now", "Thanks"}, [] {});
        FullScreenAdLook ad;
        ad.name = "Ad_Interstitial";
        ad.creative = "ad_creative";
        ad.closableEarly = true;
        ShowFullScreenAd(*engine, ad, {});
        BannerLook banner;
        banner.name = "Ad_Banner";
        banner.testAd = true;
        MakeBannerAd(*engine, banner, {});
        controls.clear();
        tooSmall.clear();
        CollectAll();
        EXPECT_TRUE(tooSmall.empty()) << ::testing::PrintToString(tooSmall);
        for (const char* name : c.expected) {
            EXPECT_TRUE(Has(name)) << name;
        }
    }
}

} // namespace
} // namespace pellmoor
