// The primary ad network's manager against the scripted networks: the timed load sequence, the
// choice between the two networks, app-open ads on return to the foreground, rewarded ads and the
// banner.
#include "game/ads/AdmobManager.h"

#include "engine/core/SceneObject.h"
#include "game/ads/FallbackAdsManager.h"
#include "game/ads/TestAdShow.h"
#include "tests/game/ads/AdsFixture.h"

#include <cmath>

namespace pellmoor {
namespace {

using test::AdsTest;
using Format = PrimaryAdFormat;

// Counts and times come from the call record of the scripted networks, so a test can tell which
// network was asked, when and how often. The manager's availability flags are static and are read
// through the class, not the instance.
class AdmobManagerTest : public AdsTest {
protected:
    // Both managers, as the menu holds them; initialisation completes in frame 1 (at 1/60 s).
    AdmobManager* Launch(bool initialise = true) {
        Start([initialise](Engine& e) {
            PlaceAdmob(e, initialise);
            PlaceFallback(e);
        });
        Frames(1);
        return AdmobManager::Instance.Live();
    }
    // Gives the time of the first call with this name, so a later reload does not change the
    // answer. With no such call the result is -1, which is far from the expected times and fails
    // the comparison.
    double CallTime(const std::string& name) const {
        for (const auto& call : primary->Calls()) {
            if (call.name == name) {
                return call.time;
            }
        }
        return -1.0;
    }
    // Interstitial requests the fallback network was asked to serve.
    int FallbackShows() const { return fallback->CountCalls("Show", "Android_Interstitial"); }
    int PrimaryShows() const { return primary->CountCalls("ShowInterstitialAd"); }
};

TEST_F(AdmobManagerTest, TheLoadSequenceRunsThreeToSixSecondsAfterInitialisation) {
    TestAdShow::AdsEnabled = true;
    AdmobManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->Object().IsSurviving());
    EXPECT_TRUE(Logged("$#@Initializing"));
    EXPECT_TRUE(Logged("$#@INITIALIZED COMPLETE"));
    // Launch has already run the frame that completes initialisation, so this is the zero point
    // for the delays of 3 to 6 seconds below.
    const double initialised = engine->Time();
    RunTo(10.0);

    const std::vector<std::pair<std::string, double>> expected{{"LoadAppOpenAd", 3.0},
                                                               {"LoadRewardedAd", 4.0},
                                                               {"LoadInterstitialAd", 5.0},
                                                               {"CreateBannerView", 6.0}};
    for (const auto& [call, after] : expected) {
        EXPECT_NEAR(CallTime(call), initialised + after, 1e-6) << call;
        EXPECT_EQ(primary->CountCalls(call), 1) << call;
    }
    EXPECT_EQ(primary->CountCalls("LoadBannerAd"), 1);
    EXPECT_EQ(primary->CountCalls("SetiOSAppPauseOnBackground(true)"), 1);
    EXPECT_EQ(primary->AppStateHandlers(), 1u);
    for (const char* line : {"Loading the app open ad.", "!@#$ REQUESTING REWARDED VIDEO ADS",
                             "Loading the rewarded ad.", "Loading the interstitial ad."}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    EXPECT_TRUE(
        Logged("Interstitial ad loaded with response : {ResponseId: scripted-3, Source: scripted network}"));
    EXPECT_TRUE(AdmobManager::IsAdmobAvailable);
    EXPECT_TRUE(AdmobManager::RewardAdAvailable);
    EXPECT_TRUE(ads->IsOpenAdAvailable());
    const auto banner = primary->Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->size.width, 320);
    EXPECT_EQ(banner->size.height, 50);
    EXPECT_EQ(banner->position, AdPosition::Bottom);
}

TEST_F(AdmobManagerTest, RemoteSwitchStillOffAtSixSecondsMeansNoBannerForTheRun) {
    AdmobManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    RunTo(7.0);
    // The banner step comes 6 s after initialisation and finds the switch off; turning it on at 7
    // s does not bring the step back. The three ad loads do not depend on the switch and still
    // happen once each.
    TestAdShow::AdsEnabled = true;
    RunTo(30.0);
    EXPECT_EQ(primary->CountCalls("CreateBannerView"), 0);
    EXPECT_FALSE(ads->HasBannerView());
    for (const char* call : {"LoadAppOpenAd", "LoadRewardedAd", "LoadInterstitialAd"}) {
        EXPECT_EQ(primary->CountCalls(call), 1) << call;
    }
    // Without a view both calls must do nothing, so neither reaches the network.
    ads->ShowBanner();
    ads->HideBanner();
    EXPECT_EQ(primary->CountCalls("ShowBanner") + primary->CountCalls("HideBanner"), 0);
}

TEST_F(AdmobManagerTest, WithoutItsOwnSwitchTheNetworkIsNeverStarted) {
    TestAdShow::AdsEnabled = true;
    AdmobManager* ads = Launch(false);
    ASSERT_NE(ads, nullptr);
    RunTo(10.0);
    // The app state handler is registered even when initialisation is switched off; no load
    // follows in ten seconds.
    EXPECT_EQ(primary->CallNames(), std::vector<std::string>{"AddAppStateHandler"});
    ads->ShowInterstitialAd();
    EXPECT_EQ(FallbackShows(), 1) << "nothing primary is ever ready";
}

TEST_F(AdmobManagerTest, EachFormatLoadsItsSampleUnitOrItsOwnUnit) {
    for (const bool testAds : {true, false}) {
        SCOPED_TRACE(testAds ? "test ads" : "own units");
        // The fixture is set up again for each pass because the loop below examines the whole call
        // record: calls left from the test-ads pass would carry the sample units and fail the
        // second pass.
        SetUp();
        TestAdShow::AdsEnabled = true;
        Start([testAds](Engine& e) {
            AdmobManager* ads = PlaceAdmob(e);
            // The units are set while the scene is built, well before the first load at about 3 s
            // reads them. The iOS unit differs from the Android one, so choosing the wrong
            // platform's field would show up as a mismatch.
            ads->ShowTestAds = testAds;
            ads->adMobAppInterstitialAndroid = "own/interstitial";
            ads->adMobAppRewardAndroid = "own/rewarded";
            ads->adMobBannerAndroid = "own/banner";
            ads->adMobOpenAdAndroid = "own/open";
            ads->adMobAppInterstitialIOS = "ios/interstitial";
        });
        RunTo(8.0);
        // Each entry pairs the sample unit with the manager's own unit; the pass picks the first
        // or the second.
        const std::map<std::string, std::pair<std::string, std::string>> units{
            {"LoadInterstitialAd", {AdmobManager::TestInsterstitialID, "own/interstitial"}},
            {"LoadRewardedAd", {AdmobManager::TestRewardedVideoID, "own/rewarded"}},
            {"CreateBannerView", {AdmobManager::TestBannerID, "own/banner"}},
            {"LoadAppOpenAd", {AdmobManager::TestOpenAdID, "own/open"}}};
        for (const auto& call : primary->Calls()) {
            if (const auto unit = units.find(call.name); unit != units.end()) {
                EXPECT_EQ(call.unitId, testAds ? unit->second.first : unit->second.second) << call.name;
            }
        }
    }
}

TEST_F(AdmobManagerTest, AFailedFirstInterstitialLoadSendsEveryRequestToTheFallback) {
    TestAdShow::AdsEnabled = true;
    // Queued before the launch so that the first interstitial load, about 5 s in, takes this
    // result.
    primary->QueueLoad(Format::Interstitial, {false, "No fill.", 0.0});
    AdmobManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    RunTo(10.0);
    EXPECT_TRUE(Logged("interstitial ad failed to load an ad with error : No fill."));
    // The requests are 5 s apart, longer than the 3 s reload delay that follows a primary show.
    // The load count staying at 1 therefore shows that requests served by the fallback schedule no
    // reload.
    for (int i = 0; i < 3; ++i) {
        ads->ShowInterstitialAd();
        RunTo(engine->Time() + 5.0);
    }
    EXPECT_EQ(FallbackShows(), 3);
    EXPECT_EQ(PrimaryShows(), 0);
    EXPECT_EQ(primary->CountCalls("LoadInterstitialAd"), 1) << "never loaded again";
}

TEST_F(AdmobManagerTest, AfterAPrimaryShowTheFallbackServesUntilTheReloadHasLanded) {
    TestAdShow::AdsEnabled = true;
    AdmobManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    RunTo(10.0);
    // Only the next load takes this result, so it has to be queued after the first interstitial
    // has landed and before the show that leads to the reload.
    primary->QueueLoad(Format::Interstitial, {true, "", 1.0}); // the reload takes a second
    const double shown = engine->Time();
    ads->ShowInterstitialAd();
    EXPECT_TRUE(Logged("Showing interstitial ad."));
    EXPECT_EQ(PrimaryShows(), 1);
    EXPECT_FALSE(AdmobManager::IsAdmobAvailable);

    // The flag drops as soon as the ad is shown, and the reload is not requested until 3 s later,
    // so at 2 s there is nothing primary to offer.
    RunTo(shown + 2.0);
    ads->ShowInterstitialAd();
    EXPECT_EQ(FallbackShows(), 1);

    RunTo(shown + 3.0 + 0.5); // reloading: still the fallback's
    double reloadAt = -1.0;
    for (const auto& call : primary->Calls()) {
        // The strict comparison skips the load of the launch sequence, leaving the one that
        // followed the show.
        if (call.name == "LoadInterstitialAd" && call.time > shown) {
            reloadAt = call.time;
        }
    }
    EXPECT_NEAR(reloadAt, shown + 3.0, 1e-6);
    ads->ShowInterstitialAd();
    EXPECT_EQ(FallbackShows(), 2);

    // Requested at 3 s and taking 1 s, the reload lands at 4 s; the extra frame lets its result be
    // delivered before the next request.
    RunTo(shown + 4.0 + 1.0 / 60.0);
    ads->ShowInterstitialAd();
    EXPECT_EQ(PrimaryShows(), 2);
    EXPECT_EQ(FallbackShows(), 2);
}

TEST_F(AdmobManagerTest, AnAvailableButUnshowableInterstitialSchedulesAReloadAndAsksNobodyElse) {
    TestAdShow::AdsEnabled = true;
    AdmobManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    RunTo(10.0);
    // The ad stays loaded but refuses to show. The manager goes by its availability flag when
    // choosing a network, so the request stays with the primary, nothing is displayed, and the
    // flag remains true while a reload is due in 3 s.
    primary->LastAd(Format::Interstitial)->canShow = false;
    ads->ShowInterstitialAd();
    EXPECT_TRUE(Logged("Interstitial ad is not ready yet."));
    EXPECT_EQ(FallbackShows(), 0);
    EXPECT_TRUE(AdmobManager::IsAdmobAvailable);
    RunTo(engine->Time() + 3.0);
    EXPECT_EQ(primary->CountCalls("LoadInterstitialAd"), 2);
    EXPECT_EQ(primary->CountCalls("DestroyInterstitialAd"), 1) << "the old one goes before the new load";
}

TEST_F(AdmobManagerTest, TheRemoteSwitchOffSilencesInterstitialAndAppOpenRequests) {
    AdmobManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    RunTo(10.0);
    // By 10 s the ads have been loaded despite the switch, so the silence comes from the switch
    // and not from missing ads.
    ads->ShowInterstitialAd();
    ads->ShowAppOpenAd();
    primary->SendAppState(AppState::Background);
    primary->SendAppState(AppState::Foreground);
    EXPECT_EQ(PrimaryShows() + FallbackShows() + primary->CountCalls("ShowAppOpenAd"), 0);
    // This message belongs to the path that finds no ad ready; its absence shows that the request
    // ended at the switch before readiness was considered.
    EXPECT_FALSE(Logged("App open ad is not ready yet."));
}

TEST_F(AdmobManagerTest, ReturningToTheForegroundShowsTheAppOpenAdAndItsCloseLoadsTheNext) {
    TestAdShow::AdsEnabled = true;
    AdmobManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    RunTo(10.0);
    primary->SendAppState(AppState::Background);
    EXPECT_TRUE(Logged("App State changed to : Background"));
    EXPECT_EQ(primary->CountCalls("ShowAppOpenAd"), 0);
    primary->SendAppState(AppState::Foreground);
    EXPECT_TRUE(Logged("App State changed to : Foreground"));
    EXPECT_TRUE(Logged("Showing app open ad."));
    EXPECT_EQ(primary->CountCalls("ShowAppOpenAd"), 1);
    // The state change and the show are handled at once, but the ad's own events are only checked
    // after a frame has run.
    Frames(1);
    for (const char* line : {"App open ad full screen content opened.", "App open ad recorded an impression.",
                             "App open ad paid 2500 EUR."}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    primary->Click(primary->LastAd(Format::AppOpen));
    Frames(1);
    EXPECT_TRUE(Logged("App open ad was clicked."));

    // A second return while the first is still up shows nothing more.
    primary->SendAppState(AppState::Foreground);
    EXPECT_EQ(primary->CountCalls("ShowAppOpenAd"), 1);

    primary->Close(primary->LastAd(Format::AppOpen));
    Frames(1);
    EXPECT_TRUE(Logged("App open ad full screen content closed."));
    // Closing destroys the shown ad and requests its successor within the same frame. One more
    // frame delivers the load, after which a return to the foreground can show again.
    EXPECT_EQ(primary->CountCalls("LoadAppOpenAd"), 2);
    EXPECT_EQ(primary->CountCalls("DestroyAppOpenAd"), 1);
    Frames(1);
    EXPECT_TRUE(ads->IsOpenAdAvailable());
    primary->SendAppState(AppState::Foreground);
    EXPECT_EQ(primary->CountCalls("ShowAppOpenAd"), 2);
}

TEST_F(AdmobManagerTest, LoadFailuresAreLoggedAsErrorsAndLeaveTheFormatEmpty) {
    TestAdShow::AdsEnabled = true;
    primary->QueueLoad(Format::AppOpen, {false, "Network error.", 0.0});
    primary->QueueLoad(Format::Rewarded, {false, "Timed out.", 0.0});
    AdmobManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    RunTo(10.0);
    // Finds the first line with exactly this text and tests its level. A line logged at another
    // level fails just like a missing one.
    auto errorLogged = [&](const std::string& text) {
        for (const LogLine& line : engine->GetLog().All()) {
            if (line.text == text) {
                return line.level == LogLevel::Error;
            }
        }
        return false;
    };
    EXPECT_TRUE(errorLogged("app open ad failed to load an ad with error : Network error."));
    EXPECT_TRUE(errorLogged("Rewarded ad failed to load an ad with error : Timed out."));
    EXPECT_FALSE(ads->IsOpenAdAvailable());
    EXPECT_FALSE(AdmobManager::RewardAdAvailable);
    ads->ShowAppOpenAd();
    EXPECT_TRUE(errorLogged("App open ad is not ready yet."));
    // Twenty more seconds give a retry ample time to appear in the call counts.
    RunTo(30.0);
    EXPECT_EQ(primary->CountCalls("LoadAppOpenAd"), 1) << "no retry";
    EXPECT_EQ(primary->CountCalls("LoadRewardedAd"), 1) << "no retry";
}

TEST_F(AdmobManagerTest, TheRewardRunsTheCallbackStoredAtThatMomentThenLoadsTheNext) {
    // The rewarded load starts about 4 s in, so with a 5 s delay it lands near 9 s: too late for
    // the request at 5.5 s, in time for the one at 12 s. The remote switch is not turned on here,
    // and rewarded ads work without it.
    primary->QueueLoad(Format::Rewarded, {true, "", 5.0}); // still loading at the first request
    AdmobManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    RunTo(5.5);
    int first = 0;
    int second = 0;
    ads->ShowRewardedAd([&] { ++first; });
    EXPECT_EQ(primary->CountCalls("ShowRewardedAd"), 0);
    EXPECT_TRUE(ads->HasRewardCallback()) << "kept although nothing could be shown";

    RunTo(12.0);
    ASSERT_TRUE(AdmobManager::RewardAdAvailable);
    // There is a single callback slot, so this request replaces the one kept from before. When the
    // reward arrives only the second counter moves, and the slot is emptied so the same reward
    // cannot be paid again by a later ad.
    ads->ShowRewardedAd([&] { ++second; });
    EXPECT_EQ(primary->CountCalls("ShowRewardedAd"), 1);
    primary->EarnReward(primary->LastAd(Format::Rewarded));
    Frames(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(ads->HasRewardCallback());
    EXPECT_FALSE(AdmobManager::RewardAdAvailable);
    EXPECT_EQ(primary->CountCalls("LoadRewardedAd"), 2);
}

TEST_F(AdmobManagerTest, BannerCallsReachTheViewOnlyOnceItExists) {
    TestAdShow::AdsEnabled = true;
    AdmobManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    ads->ShowBanner();
    ads->HideBanner();
    EXPECT_EQ(primary->CountCalls("ShowBanner") + primary->CountCalls("HideBanner"), 0);
    RunTo(8.0);
    ASSERT_TRUE(ads->HasBannerView());
    ads->HideBanner();
    EXPECT_FALSE(primary->Banner()->visible);
    ads->ShowBanner();
    EXPECT_TRUE(primary->Banner()->visible);

    // Passing true makes the routine hide the banner repeatedly. It has to be started through
    // StartRoutine, which lets it advance as frames run.
    ads->StartRoutine(ads->ChangeBannerStatus(true));
    const double started = engine->Time();
    RunTo(started + 0.7);
    // One hide came from the direct call above; the routine adds three, at 0.2, 0.4 and 0.6 s.
    EXPECT_EQ(primary->CountCalls("HideBanner"), 4);
    for (const auto& call : primary->Calls()) {
        // The direct hide was made at the very time stored in started, with no frame between, so
        // the strict comparison leaves it out. Dividing by 0.2 turns each remaining time into a
        // step number that must be whole, such as 0.4 s giving 2.
        if (call.name == "HideBanner" && call.time > started) {
            const double step = (call.time - started) / 0.2;
            EXPECT_NEAR(step, std::round(step), 1e-6) << "every 0.2 s";
        }
    }
}

TEST_F(AdmobManagerTest, OneLiveManagerWhoseTeardownLetsGoOfTheNetwork) {
    TestAdShow::AdsEnabled = true;
    // Both scenes place a manager, so loading the second one creates a rival to the survivor. The
    // newcomer must be gone within two frames without initialising the network again or leaving a
    // second app state handler.
    Start([](Engine& e) { PlaceAdmob(e); }, [](Engine& e) { PlaceAdmob(e); });
    Frames(1);
    AdmobManager* first = AdmobManager::Instance.Live();
    ASSERT_NE(first, nullptr);
    // Waiting until 7 s means an interstitial is loaded and held, which gives the teardown
    // something to destroy.
    RunTo(7.0);
    engine->LoadScene(1);
    Frames(2);
    EXPECT_EQ(AdmobManager::Instance.Live(), first);
    EXPECT_EQ(engine->FindAllNamed("AdmobManager").size(), 1u);
    EXPECT_EQ(primary->CountCalls("Initialize"), 1);
    EXPECT_EQ(primary->AppStateHandlers(), 1u);

    // The scripted network is still readable after the engine has shut down, so the released
    // handler and the destroyed ad can be checked from its side.
    engine->Shutdown();
    EXPECT_EQ(primary->AppStateHandlers(), 0u);
    EXPECT_EQ(primary->CountCalls("DestroyInterstitialAd"), 1);
}

} // namespace
} // namespace pellmoor
