// The ads around launch: the start-up ad 12 seconds after the remote values, and the launch overlay
// held for 14 seconds and for as long as a primary full-screen ad is up.
#include "game/play/StartupAdSequencer.h"

#include "engine/core/SceneObject.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/TestAdShow.h"
#include "game/config/FBRemoteConfigManager.h"
#include "game/localisation/LanguageManager.h"
#include "tests/game/ads/AdsFixture.h"

namespace pellmoor {
namespace {

using test::AdsTest;
// One frame of game time, used to look at the last frame before a deadline and the first one after
// an event.
constexpr double kFrame = 1.0 / 60.0;

class StartupAdSequencerTest : public AdsTest {
protected:
    // Puts both ad managers, the pacing and the sequencer with its overlay into scene 0. Launch
    // itself steps no frame, so a test runs at least one before it expects the overlay to be up.
    StartupAdSequencer* Launch(bool featureEnabled = true) {
        Start([featureEnabled](Engine& e) {
            PlaceAdmob(e);
            PlaceFallback(e);
            e.CreateObject("TestAdShow")->AddComponent<TestAdShow>();
            SceneObject* holder = e.CreateObject("StartupAdSequencer");
            auto* sequencer = holder->AddComponent<StartupAdSequencer>();
            sequencer->FeatureEnabled = featureEnabled;
            SceneObject* overlay = e.CreateObject("LoadingUI", holder);
            // Hidden at first, so that a visible overlay proves the sequencer turned it on.
            overlay->SetActive(false);
            sequencer->LoadingUI = Handle<SceneObject>(overlay);
        });
        return StartupAdSequencer::instance.Live();
    }
    // The remote configuration has just finished a reading.
    static void RemoteValuesArrive() {
        TestAdShow::AdsEnabled = true;
        FBRemoteConfigManager::FetchDone = true;
    }
    // When each full-screen request reached a network, by name.
    std::vector<std::pair<std::string, double>> Requests() const {
        // The result is grouped by network, the primary one first, and is not sorted by time
        // across the two.
        std::vector<std::pair<std::string, double>> found;
        for (const auto& call : primary->Calls()) {
            if (call.name == "ShowInterstitialAd" || call.name == "ShowAppOpenAd") {
                found.emplace_back(call.name, call.time);
            }
        }
        for (const auto& call : fallback->Calls()) {
            if (call.name == "Show") {
                found.emplace_back("fallback", call.time);
            }
        }
        return found;
    }
    // front() needs an object of that name to exist; a hidden one is found too and gives false.
    bool OverlayShown() const { return engine->FindAllNamed("LoadingUI").front()->ActiveInHierarchy(); }
};

TEST_F(StartupAdSequencerTest, TheStartUpInterstitialComesTwelveSecondsAfterTheValuesAndAgainOnTheNextFetch) {
    // Portuguese with only AdsEnabled: the start-up ad does not look at the language's switch.
    LanguageManager::LANGUAGE_NAME = std::string("PT");
    ASSERT_NE(Launch(), nullptr);
    // Values at 5 s put the request at 5 + 12 = 17 s; the look one frame earlier shows that it
    // does not come sooner.
    RunTo(5.0);
    RemoteValuesArrive();
    RunTo(17.0 - kFrame);
    EXPECT_TRUE(Requests().empty());
    RunTo(17.0);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].first, "ShowInterstitialAd");
    EXPECT_NEAR(Requests()[0].second, 17.0, 1e-6);
    EXPECT_FALSE(FBRemoteConfigManager::FetchDone);

    RunTo(25.0);
    EXPECT_EQ(Requests().size(), 1u) << "once";
    // The twelve seconds are not waited for again: once they have passed, the next finished
    // reading gets its ad in the following frame, at 25 + 1/60 s.
    FBRemoteConfigManager::FetchDone = true; // a second completed reading
    Frames(1);
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_NEAR(Requests()[1].second, 25.0 + kFrame, 1e-6);
}

TEST_F(StartupAdSequencerTest, TheAppOpenChoiceShowsAnAppOpenAdOrNothing) {
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "app-open ad loaded" : "none loaded");
        SetUp();
        TestAdShow::openAdsEnabled = true;
        // Queued before Launch so that the manager's first app-open load takes the failure.
        if (!loaded) {
            primary->QueueLoad(PrimaryAdFormat::AppOpen, {false, "No fill.", 0.0});
        }
        ASSERT_NE(Launch(), nullptr);
        RunTo(1.0);
        RemoteValuesArrive();
        // The ad is due at 1 + 12 = 13 s; the extra second would catch an interstitial sent as a
        // replacement.
        RunTo(14.0);
        const auto requests = Requests();
        if (loaded) {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].first, "ShowAppOpenAd");
            EXPECT_NEAR(requests[0].second, 13.0, 1e-6);
        } else {
            EXPECT_TRUE(requests.empty()) << "no interstitial in its place";
            EXPECT_TRUE(Logged("App open ad is not ready yet."));
        }
        // The flag is cleared even when no ad could be shown, so a failed try uses up the reading.
        EXPECT_FALSE(FBRemoteConfigManager::FetchDone);
    }
}

TEST_F(StartupAdSequencerTest, WithoutRemoteValuesNothingIsShownAtAll) {
    ASSERT_NE(Launch(), nullptr);
    RunTo(60.0);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(StartupAdSequencerTest, TheLaunchOverlayHoldsFourteenSecondsAndWhileAPrimaryAdIsUp) {
    StartupAdSequencer* sequencer = Launch();
    ASSERT_NE(sequencer, nullptr);
    Frames(1);
    EXPECT_TRUE(OverlayShown());
    RunTo(7.0);
    EXPECT_NEAR(sequencer->LaunchProgress(), 0.5, 1e-6);
    // A bare object with the tag plays the part of the primary ad, without any request to a
    // network.
    SceneObject* ad = engine->CreateObject("Ad_Interstitial");
    ad->SetTag("AdmobAd");
    // 20 / 14 is about 1.43, but progress stops at 1 while the ad holds the overlay six seconds
    // past its time.
    RunTo(20.0);
    EXPECT_TRUE(OverlayShown()) << "held while the ad is up";
    EXPECT_DOUBLE_EQ(sequencer->LaunchProgress(), 1.0);
    engine->Destroy(ad);
    Frames(1);
    EXPECT_FALSE(OverlayShown()) << "released in the first frame without it";

    // Shown again later, it is hidden again in the next frame.
    engine->FindAllNamed("LoadingUI").front()->SetActive(true);
    Frames(1);
    EXPECT_FALSE(OverlayShown());
}

TEST_F(StartupAdSequencerTest, TheLaunchOverlayGoesAtFourteenSecondsOrIsNeverShown) {
    for (const bool featureEnabled : {true, false}) {
        SCOPED_TRACE(featureEnabled ? "feature on" : "feature off");
        SetUp();
        ASSERT_NE(Launch(featureEnabled), nullptr);
        // Values at 1 s make the ad due at 13 s, before the final look at 14 s, so the request can
        // be counted with the feature on or off.
        RunTo(1.0);
        RemoteValuesArrive();
        RunTo(14.0 - kFrame);
        EXPECT_EQ(OverlayShown(), featureEnabled);
        RunTo(14.0);
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ(Requests().size(), 1u) << "the start-up ad runs either way";
    }
}

} // namespace
} // namespace pellmoor
