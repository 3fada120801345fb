// Test labels: threads
// The ads as the real main menu carries them, with the scripted networks: the launch overlay, the
// starter sequence run twice, and the long-lived managers across a trip to play and back.
#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/driver/Driver.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/FallbackAdsManager.h"
#include "game/ads/TestAdShow.h"
#include "game/content/Content.h"
#include "game/play/StartupAdSequencer.h"
#include "platform/device/Device.h"
#include "tests/game/ads/AdsFixture.h"

namespace pellmoor {
namespace {

// Runs the game's own content and scenes instead of a scene built by the test, so Launch takes the
// place of Start. The networks come from SetUp, and a test that wants other services or switches
// sets them between SetUp and Launch.
class MainMenuAdsTest : public test::AdsTest {
protected:
    void Launch() {
        // Content and device are replaced on a repeated Launch, so SetUp must have ended the
        // previous engine first.
        ContentResult loaded = LoadContent(std::string(PELLMOOR_SOURCE_DIR) + "/content");
        ASSERT_TRUE(loaded.content) << loaded.error;
        content = std::move(*loaded.content);
        device = std::make_unique<HostDevice>(*engine, "en-US", ParseLocalDateTime("2026-06-01 12:00:00"));
        engine->Provide<Device>(device.get());
        RegisterGame(*engine, content);
        ASSERT_TRUE(engine->StartWithScene(0));
    }
    SceneObject* Find(const std::string& target) const { return ResolveTarget(*engine, target).object; }
    // A target that does not resolve counts as not shown, so a false result alone does not tell a
    // hidden object from an absent one.
    bool Shown(const std::string& target) const {
        SceneObject* object = Find(target);
        return object != nullptr && object->ActiveInHierarchy();
    }
    std::string MenuClip() const {
        SceneObject* menu = Find("MainMenuAnim");
        Animation* animation = menu ? menu->GetComponent<Animation>() : nullptr;
        return animation ? animation->CurrentClip() : "";
    }

    GameContent content;
    std::unique_ptr<HostDevice> device;
};

TEST_F(MainMenuAdsTest, TheMenuHoldsItsLaunchOverlayOnlyWhenThereIsAnAdNetwork) {
    for (const bool networks : {true, false}) {
        SCOPED_TRACE(networks ? "with the networks" : "without");
        SetUp();
        // SetUp has just provided both networks, so the second pass takes them away again before
        // Launch starts the scene.
        if (!networks) {
            engine->Provide<PrimaryAdNetwork>(nullptr);
            engine->Provide<FallbackAdNetwork>(nullptr);
        }
        Launch();
        Frames(1);
        EXPECT_EQ(Shown("StartupAdSequencer/LoadingUI"), networks);
        EXPECT_FALSE(Shown("TestAdShow/LoadAdObject"));
        if (networks) {
            EXPECT_TRUE(Shown("LoadingUI/Title"));
            // Seven of the overlay's fourteen seconds have passed, so the fill must be 7 / 14 =
            // 0.5 of the bar; comparing the two widths keeps the check independent of the bar's
            // actual size.
            RunTo(7.0);
            const std::optional<RectF> fill = engine->Ui().WorldRect(*Find("LoadingUI/ProgressBar/Fill"));
            const std::optional<RectF> bar = engine->Ui().WorldRect(*Find("LoadingUI/ProgressBar"));
            ASSERT_TRUE(fill && bar);
            EXPECT_NEAR(fill->w / bar->w, 0.5, 0.01) << "half way through the wait";
        }
        // Without networks only one frame has run so far, so that pass covers nearly the whole
        // wait here.
        RunTo(14.0);
        EXPECT_FALSE(Shown("StartupAdSequencer/LoadingUI"));
    }
}

TEST_F(MainMenuAdsTest, TheStarterSequenceShowsTheBannerEachTimeAndTheEntranceOnce) {
    TestAdShow::AdsEnabled = true; // as if the remote values had come
    Launch();
    RunTo(14.5);
    ASSERT_NE(primary->Banner(), nullptr);
    StartupAdSequencer* sequencer = StartupAdSequencer::instance.Live();
    ASSERT_NE(sequencer, nullptr);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Hiding the banner first means that a visible banner later in the pass comes from this
        // run and not the one before.
        AdmobManager::Instance.Get()->HideBanner();
        sequencer->RunStarterSequence();
        // The starter interstitial is asked for at once, each time.
        EXPECT_EQ(primary->CountCalls("ShowInterstitialAd") + fallback->CountCalls("Show"), run);
        EXPECT_FALSE(primary->Banner()->visible) << "not before the screen is covered";
        Frames(30);
        EXPECT_TRUE(primary->Banner()->visible);
        EXPECT_TRUE(StartupAdSequencer::FirstStartDone);
        EXPECT_EQ(MenuClip(), run == 1 ? "MainMenuEntrance" : "") << "the entrance only after the first";
        // Three more seconds let the entrance clip end, since the second pass expects no current
        // clip half a second into its own run.
        RunTo(engine->Time() + 3.0);
    }
}

TEST_F(MainMenuAdsTest, TheManagersLiveOnceAcrossPlayAndBackAndThePacingIsInBothScenes) {
    Launch();
    Frames(2);
    AdmobManager* primaryManager = AdmobManager::Instance.Live();
    FallbackAdsManager* fallbackManager = FallbackAdsManager::instance.Live();
    StartupAdSequencer* sequencer = StartupAdSequencer::instance.Live();
    ASSERT_TRUE(primaryManager && fallbackManager && sequencer);
    // Scene 0 is already running, so this goes to play and back. Loading scene 0 again builds the
    // menu a second time, and the pointer and count checks show that the first managers survive
    // and no copies stay.
    for (const int scene : {1, 0}) {
        engine->LoadScene(scene);
        Frames(3);
        EXPECT_EQ(AdmobManager::Instance.Live(), primaryManager);
        EXPECT_EQ(FallbackAdsManager::instance.Live(), fallbackManager);
        EXPECT_EQ(StartupAdSequencer::instance.Live(), sequencer);
        EXPECT_EQ(engine->FindAllNamed("AdmobManager").size(), 1u);
        EXPECT_EQ(engine->FindAllNamed("LoadingUI").size(), 1u);
        TestAdShow* pacing = TestAdShow::instance.Live();
        ASSERT_NE(pacing, nullptr);
        // Unlike the managers, the pacing belongs to its scene: the live one must be that of the
        // scene just loaded.
        EXPECT_EQ(pacing->Object().SceneIndex(), scene);
        ASSERT_NE(pacing->LoadAdObject.Get(), nullptr);
        EXPECT_FALSE(pacing->LoadAdObject->ActiveSelf());
    }
    EXPECT_EQ(primary->CountCalls("Initialize"), 1);
    EXPECT_EQ(fallback->CountCalls("Initialize"), 1);
}

} // namespace
} // namespace pellmoor
