// The fallback ad network's manager against the scripted network: initialisation, the reload rule
// after a completed show, and the reward that only a rewarded video watched to the end pays.
#include "game/ads/FallbackAdsManager.h"

#include "engine/core/SceneObject.h"
#include "tests/game/ads/AdsFixture.h"

namespace pellmoor {
namespace {

using test::AdsTest;
using State = FallbackShowCompletionState;

class FallbackAdsManagerTest : public AdsTest {
protected:
    FallbackAdsManager* Launch(bool enableBanner = false) {
        Start([enableBanner](Engine& e) { PlaceFallback(e, enableBanner); });
        Frames(3); // first run initialises; the next frames bring initialisation and the first load
        return FallbackAdsManager::instance.Live();
    }
    // A show of the interstitial video that the player ends in `state`.
    void WatchVideo(FallbackAdsManager& ads, State state) {
        ads.ShowFallbackVidAd();
        Frames(1);
        fallback->FinishShow(state);
        Frames(2);
    }
};

TEST_F(FallbackAdsManagerTest, InitialisationLoadsTheVideoAndTheBannerOnlyWhenEnabled) {
    for (const bool enableBanner : {false, true}) {
        SCOPED_TRACE(enableBanner ? "banner enabled" : "banner disabled");
        SetUp();
        FallbackAdsManager* ads = Launch(enableBanner);
        ASSERT_NE(ads, nullptr);
        EXPECT_TRUE(ads->Object().IsSurviving());
        EXPECT_EQ(fallback->GameId(), FallbackAdsManager::kGameID);
        EXPECT_TRUE(fallback->TestMode());
        EXPECT_TRUE(Logged("$#@Initialization Complete"));
        EXPECT_EQ(fallback->CountCalls("Load"), 1);
        EXPECT_EQ(fallback->CountCalls("Load", "Android_Interstitial"), 1);
        EXPECT_TRUE(Logged("$#Ad Loaded: Android_Interstitial"));
        // The video loading says nothing about the rewarded placement.
        EXPECT_FALSE(FallbackAdsManager::isrewardedReady);

        EXPECT_EQ(fallback->CountCalls("LoadBanner", "Banner_Android"), enableBanner ? 1 : 0);
        EXPECT_EQ(fallback->BannerShown(), enableBanner);
        EXPECT_EQ(Logged("$#@Banner loaded"), enableBanner);
        if (enableBanner) {
            EXPECT_EQ(fallback->BannerPosition(), FallbackBannerPosition::BottomCenter);
        }
    }
}

TEST_F(FallbackAdsManagerTest, FailedInitialisationIsLoggedOnceAndEveryShowFails) {
    fallback->initSucceeds = false;
    fallback->initError = FallbackInitializationError::AdBlockerDetected;
    fallback->initMessage = "Requests are blocked.";
    FallbackAdsManager* ads = Launch(true);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(CountLog("$#@Initialization Failed: AdBlockerDetected Requests are blocked."), 1);
    EXPECT_EQ(fallback->CountCalls("Load"), 0);
    EXPECT_EQ(fallback->CountCalls("LoadBanner"), 0);

    ads->ShowFallbackVidAd();
    Frames(1);
    EXPECT_TRUE(Logged("$#@Error showing Ad Unit: Android_Interstitial NotInitialized Not initialized."));
    EXPECT_EQ(CountLog("$#@Initialization Failed: AdBlockerDetected Requests are blocked."), 1);
}

TEST_F(FallbackAdsManagerTest, AWatchedVideoReloadsBothPlacementsAndReadiesTheRewarded) {
    FallbackAdsManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    WatchVideo(*ads, State::Completed);
    EXPECT_TRUE(Logged("OnFallbackAdsShowComplete: [Completed]"));
    EXPECT_EQ(fallback->CountCalls("Load", "Android_Rewarded"), 1);
    EXPECT_EQ(fallback->CountCalls("Load", "Android_Interstitial"), 2);
    EXPECT_TRUE(Logged("$#Ad Loaded: Android_Rewarded"));
    EXPECT_TRUE(FallbackAdsManager::isrewardedReady);

    // And the reloaded video serves the next request.
    ads->ShowFallbackVidAd();
    EXPECT_EQ(fallback->Showing(), "Android_Interstitial");
}

TEST_F(FallbackAdsManagerTest, ASkippedVideoReloadsNothingSoTheNextRequestFails) {
    FallbackAdsManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    WatchVideo(*ads, State::Skipped);
    EXPECT_TRUE(Logged("OnFallbackAdsShowComplete: [Skipped]"));
    EXPECT_EQ(fallback->CountCalls("Load"), 1);

    ads->ShowFallbackVidAd();
    Frames(1);
    EXPECT_TRUE(Logged("$#@Error showing Ad Unit: Android_Interstitial NotReady "
                       "Placement Android_Interstitial is not ready."));
}

TEST_F(FallbackAdsManagerTest, ALoadFailureIsLoggedWithThePlacementTheErrorAndTheMessage) {
    fallback->QueueLoad("Android_Interstitial", {false, FallbackLoadError::Timeout, "Took too long.", 0.0});
    Launch();
    EXPECT_TRUE(Logged("$#@Error loading Ad Unit: Android_Interstitial Timeout Took too long."));
}

TEST_F(FallbackAdsManagerTest, RewardedRightAfterTheStartIsNotAvailable) {
    FallbackAdsManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    bool rewarded = false;
    ads->ShowFallbackRewardedAd([&] { rewarded = true; });
    EXPECT_TRUE(Logged("$#@REWARDED ADS NOT AVAILABLE"));
    EXPECT_EQ(fallback->CountCalls("Show"), 0);
    EXPECT_FALSE(ads->HasRewardCallback());
    Frames(2);
    EXPECT_FALSE(rewarded);
}

// The reward is paid by its own placement watched to the end, and by nothing else: a skipped or
// failed rewarded show forfeits it, so a later completed interstitial never pays it out.
TEST_F(FallbackAdsManagerTest, OnlyTheRewardedVideoWatchedToTheEndPays) {
    struct Case {
        const char* name;
        State rewardedEnd;
        bool failRewarded; // the rewarded show fails instead of starting
        int paid;
    };
    for (const Case& c :
         {Case{"watched", State::Completed, false, 1}, Case{"skipped", State::Skipped, false, 0},
          Case{"neither", State::Unknown, false, 0}, Case{"failed", State::Completed, true, 0}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        FallbackAdsManager* ads = Launch();
        ASSERT_NE(ads, nullptr);
        if (c.failRewarded) {
            // Ready as far as the manager knows, but the network has nothing loaded: the show fails.
            FallbackAdsManager::isrewardedReady = true;
        } else {
            WatchVideo(*ads, State::Completed); // the first completed show loads the rewarded placement
            ASSERT_TRUE(FallbackAdsManager::isrewardedReady);
        }

        int paid = 0;
        ads->ShowFallbackRewardedAd([&] { ++paid; });
        EXPECT_TRUE(ads->HasRewardCallback());
        Frames(1);
        if (!c.failRewarded) {
            ASSERT_EQ(fallback->Showing(), "Android_Rewarded");
            fallback->FinishShow(c.rewardedEnd);
        }
        Frames(2);
        EXPECT_EQ(paid, c.paid);
        EXPECT_FALSE(ads->HasRewardCallback()) << "the show is over either way";

        // A later interstitial watched to the end pays nothing more.
        WatchVideo(*ads, State::Completed);
        EXPECT_EQ(paid, c.paid);
    }
}

TEST_F(FallbackAdsManagerTest, AnInterstitialWatchedWhileARewardWaitsLeavesTheReward) {
    FallbackAdsManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    WatchVideo(*ads, State::Completed);
    int paid = 0;
    ads->ShowFallbackRewardedAd([&] { ++paid; });
    Frames(1);
    // The interstitial completing (delivered by a network that reports it while the rewarded one runs)
    // is not the rewarded video's end.
    ads->OnFallbackAdsShowComplete("Android_Interstitial", State::Completed);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(ads->HasRewardCallback());
    EXPECT_FALSE(FallbackAdsManager::isrewardedReady) << "the completion rule itself is unchanged";
    fallback->FinishShow(State::Completed);
    Frames(2);
    EXPECT_EQ(paid, 1);
}

TEST_F(FallbackAdsManagerTest, ACopyInALaterSceneRemovesItselfAndTheFirstKeepsServing) {
    Start([](Engine& e) { PlaceFallback(e); }, [](Engine& e) { PlaceFallback(e); });
    Frames(2);
    FallbackAdsManager* first = FallbackAdsManager::instance.Live();
    ASSERT_NE(first, nullptr);
    engine->LoadScene(1);
    Frames(3);
    EXPECT_EQ(FallbackAdsManager::instance.Live(), first);
    EXPECT_EQ(engine->FindAllNamed("FallbackAdsManager").size(), 1u);
    EXPECT_EQ(fallback->CountCalls("Initialize"), 1);
}

} // namespace
} // namespace pellmoor
