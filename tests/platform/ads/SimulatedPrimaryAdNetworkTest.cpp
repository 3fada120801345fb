// The simulated primary ad network: timing and outcome of loads as the settings say, callbacks never
// in the calling frame, and the ads on the top layer that the player closes.
#include "platform/ads/SimulatedPrimaryAdNetwork.h"

#include "engine/core/SceneObject.h"
#include "engine/driver/Driver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/ads/AdOverlay.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

// The unit LoadInterstitial asks for by default. An ad loaded with it carries the TestAdMark
// object, which the ad from the other unit further down does not.
constexpr const char* kSampleInterstitial = "ca-app-pub-3940256099942544/1033173712";

// Tests call Launch, then Initialise, then load and show, stepping frames in between because
// callbacks arrive only in a later frame. Launch leaves initialisation out so that a test can also
// watch a load made before it, or an initialisation that fails.
class SimulatedPrimaryAdNetworkTest : public ::testing::Test {
protected:
    void Launch(PrimaryAdSimulation settings = {}) {
        engine->RegisterScene(0, "Empty", [](Engine&) {});
        // Ends this helper only, not the test, so after a failed start the network stays null.
        ASSERT_TRUE(engine->StartWithScene(0));
        network = std::make_unique<SimulatedPrimaryAdNetwork>(*engine, std::move(settings));
    }
    void Frames(int count) { test::RunFrames(*engine, count); }
    // Ignores the status it is given and only waits it out; a test that cares about the outcome
    // calls Initialize itself.
    void Initialise() {
        network->Initialize([](const InitializationStatus&) {});
        Frames(61);
    }
    // Returns null when the load fails. The callback writes to a local variable by reference, so
    // the load has to end within the 61 frames waited here; one set to 2 s would need 120 and its
    // own wait.
    std::shared_ptr<InterstitialAd> LoadInterstitial(const std::string& unitId = kSampleInterstitial) {
        std::shared_ptr<InterstitialAd> loaded;
        network->LoadInterstitialAd(unitId, {},
                                    [&](std::shared_ptr<InterstitialAd> ad, auto) { loaded = ad; });
        Frames(61);
        return loaded;
    }
    // The one object the driver's target names, or null.
    SceneObject* Only(const std::string& target) const { return ResolveTarget(*engine, target).object; }
    // A press and release at the centre of the object, as a finger would; whether a control acted.
    bool Tap(const std::string& name) { return test::Tap(*engine, Only(name)); }

    // The engine is built from the directory's path and the network from the engine, so this order
    // has to stay. Destruction runs in reverse, and the network goes before the engine it refers
    // to.
    test::TempDir dir;
    std::unique_ptr<Engine> engine = test::MakeEngine(dir.Path());
    std::unique_ptr<SimulatedPrimaryAdNetwork> network;
};

TEST_F(SimulatedPrimaryAdNetworkTest, LoadsEndAsTheSettingsSayAndNeverInTheCallingFrame) {
    PrimaryAdSimulation settings;
    // Half a second is 30 frames at 60 frames a second, which the 29 and 1 frames below pin down
    // exactly.
    settings.initSeconds = 0.5;
    // The first two values are what this test turns on: whether the load fills and after how many
    // seconds. The interstitial fills after 2.0 s; the rewarded ad fails after 0.0 s with the text
    // given.
    settings.interstitial = {true, 2.0, "", 5.0, "ad_creative"};
    settings.rewarded = {false, 0.0, "Nothing to show.", 5.0, "ad_creative"};
    Launch(settings);

    std::optional<LoadAdError> early;
    // Made before Initialize on purpose: the load is accepted, then fails a frame later with an
    // error of its own, whatever the interstitial settings say.
    network->LoadInterstitialAd("unit", {}, [&](auto, std::optional<LoadAdError> error) { early = error; });
    EXPECT_FALSE(early) << "not in the calling frame";
    Frames(1);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->ToString(), "The ad network is not initialized.");

    std::optional<InitializationStatus> status;
    network->Initialize([&](const InitializationStatus& s) { status = s; });
    // One frame short of the half second, so the status must still be absent.
    Frames(29);
    EXPECT_FALSE(status);
    Frames(1);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->ready);

    // If the callback never ran, this value would make the difference below negative and fail the
    // check.
    double loadedAt = -1.0;
    const double asked = engine->Time();
    network->LoadInterstitialAd("unit", {}, [&](std::shared_ptr<InterstitialAd> ad, auto error) {
        EXPECT_TRUE(ad);
        EXPECT_FALSE(error);
        // Notes the engine's time at the moment of delivery, so the check does not depend on how
        // many frames the test runs afterwards.
        loadedAt = engine->Time();
    });
    std::optional<LoadAdError> failure;
    network->LoadRewardedAd("unit", {},
                            [&](std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> error) {
                                EXPECT_FALSE(ad);
                                failure = error;
                            });
    std::optional<LoadAdError> noUnit;
    // An empty unit id fails by itself in the next frame. The network is initialised by now, so
    // the error cannot be the earlier one.
    network->LoadAppOpenAd("", ScreenOrientation::Portrait, {},
                           [&](auto, std::optional<LoadAdError> error) { noUnit = error; });
    Frames(1);
    ASSERT_TRUE(failure) << "0 s still means the next frame";
    EXPECT_EQ(failure->ToString(), "Nothing to show.");
    ASSERT_TRUE(noUnit);
    EXPECT_EQ(noUnit->ToString(), "The ad unit id is empty.");
    // With the frame above this makes 121, one more than the 120 frames that 2.0 s take.
    Frames(120);
    // The tolerance absorbs rounding in the summed frame times but is far below one frame, about
    // 0.0167 s, so a load that came a frame early or late would fail.
    EXPECT_NEAR(loadedAt - asked, 2.0, 1e-6);

    const auto calls = engine->ServiceCalls().Take();
    ASSERT_FALSE(calls.empty());
    // The first recorded call is the load made before initialisation, so a call that is going to
    // fail is recorded too.
    EXPECT_EQ(calls.front().service, "primary_ads");
    EXPECT_EQ(calls.front().call, "LoadInterstitialAd");
    EXPECT_EQ(calls.front().args["unitId"], "unit");
}

// A failed initialisation still calls back, with ready false and the text from the settings. Later
// loads then end without an ad.
TEST_F(SimulatedPrimaryAdNetworkTest, AFailedInitialisationReportsAndEveryLoadFails) {
    PrimaryAdSimulation settings;
    settings.initSucceeds = false;
    settings.initError = "Offline.";
    Launch(settings);
    std::optional<InitializationStatus> status;
    network->Initialize([&](const InitializationStatus& s) { status = s; });
    Frames(61);
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->ready);
    EXPECT_EQ(status->description, "Offline.");
    EXPECT_EQ(LoadInterstitial(), nullptr);
}

TEST_F(SimulatedPrimaryAdNetworkTest, AnInterstitialCoversTheGameUntilItsCloseAppearsAndIsTapped) {
    Launch();
    Initialise();
    std::shared_ptr<InterstitialAd> ad = LoadInterstitial();
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    std::vector<std::string> events;
    // The handlers are set before Show so that "opened", which comes a frame after it, is not
    // missed.
    ad->OnAdFullScreenContentOpened = [&] { events.push_back("opened"); };
    ad->OnAdFullScreenContentClosed = [&] { events.push_back("closed"); };
    ad->OnAdClicked = [&] { events.push_back("clicked"); };

    ad->Show();
    // The ad is spent as soon as Show is called, not when it closes.
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
    // The overlay is there when Show returns; only the "opened" event waits for the next frame.
    SceneObject* overlay = Only("Ad_Interstitial");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Tag(), "AdmobAd");
    EXPECT_TRUE(overlay->IsSurviving());
    EXPECT_EQ(overlay->SortOrder(), kAdFullScreenSortOrder);
    EXPECT_NE(Only("Ad_Interstitial/TestAdMark"), nullptr) << "a sample unit serves test ads";
    EXPECT_EQ(engine->FindWithTag("AdmobAd"), overlay);
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"opened"});

    // Close exists from the start but is inactive until the countdown ends. The lookup finds
    // inactive objects too, which is why its state can be read here.
    EXPECT_FALSE(Only("Close")->ActiveSelf());
    EXPECT_TRUE(Tap("Creative"));
    Frames(1);
    EXPECT_EQ(events.back(), "clicked");
    Frames(297); // 5 s after the show
    EXPECT_TRUE(Only("Close")->ActiveSelf());
    EXPECT_TRUE(Tap("Close"));
    // The tag goes with the tap itself, while the "closed" event needs the next frame. Code that
    // looks for the tag therefore sees the ad gone before the handler hears of it.
    EXPECT_EQ(engine->FindWithTag("AdmobAd"), nullptr) << "untagged the moment it is closed";
    Frames(1);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_TRUE(engine->FindAllNamed("Ad_Interstitial").empty());

    // Shown once, it cannot be shown again.
    std::string failure;
    ad->OnAdFullScreenContentFailed = [&](const AdError& error) { failure = error.ToString(); };
    // Showing a spent ad does not throw; it reports through the failure handler a frame later and
    // puts up no overlay.
    ad->Show();
    Frames(1);
    EXPECT_EQ(failure, "The ad has already been shown.");
    EXPECT_TRUE(engine->FindAllNamed("Ad_Interstitial").empty());
}

TEST_F(SimulatedPrimaryAdNetworkTest, OwnUnitsShowNoTestMarkAndASecondAdWaitsForTheFirst) {
    Launch();
    Initialise();
    // Any unit other than the sample one would do; the point is that its ad carries no test mark.
    std::shared_ptr<InterstitialAd> first = LoadInterstitial("ca-app-pub-1111111111111111/2222222222");
    std::shared_ptr<AppOpenAd> second;
    network->LoadAppOpenAd("own/open", ScreenOrientation::Portrait, {},
                           [&](std::shared_ptr<AppOpenAd> ad, auto) { second = ad; });
    // LoadInterstitial has already used its own 61 frames, and this load was asked for after them,
    // so it needs a wait of its own.
    Frames(61);
    ASSERT_TRUE(first && second);
    first->Show();
    EXPECT_EQ(Only("Ad_Interstitial/TestAdMark"), nullptr);
    std::string failure;
    second->OnAdFullScreenContentFailed = [&](const AdError& error) { failure = error.ToString(); };
    // The second ad is loaded and unspent, so the only reason to refuse it is the first one on
    // screen. It gets a failure in the next frame and no overlay.
    second->Show();
    Frames(1);
    EXPECT_EQ(failure, "Another full screen ad is already showing.");
    EXPECT_TRUE(engine->FindAllNamed("Ad_AppOpen").empty());
}

TEST_F(SimulatedPrimaryAdNetworkTest, ARewardedAdPaysWhenItsCountdownEnds) {
    PrimaryAdSimulation settings;
    // Three seconds are 180 frames at 60 frames a second; the waits below stop just before and
    // just after that.
    settings.rewarded.showSeconds = 3.0;
    Launch(settings);
    Initialise();
    std::shared_ptr<RewardedAd> ad;
    network->LoadRewardedAd("unit", {}, [&](std::shared_ptr<RewardedAd> loaded, auto) { ad = loaded; });
    Frames(61);
    ASSERT_TRUE(ad);
    int rewards = 0;
    ad->Show([&](const Reward&) { ++rewards; });
    EXPECT_NE(Only("Ad_Rewarded"), nullptr);
    // One frame before the end there must be neither a reward nor an active Close.
    Frames(179);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(Only("Ad_Rewarded/Close")->ActiveSelf());
    // Brings the count to 181. The reward comes from the countdown alone, since Close has not been
    // tapped yet.
    Frames(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(Tap("Ad_Rewarded/Close"));
    Frames(1);
    // Closing afterwards must not pay a second time.
    EXPECT_EQ(rewards, 1);
}

TEST_F(SimulatedPrimaryAdNetworkTest, TheBannerSitsAtTheBottomCentreAndFollowsShowAndHide) {
    Launch();
    Initialise();
    std::shared_ptr<BannerView> banner =
        network->CreateBannerView("unit", AdSize::Banner(), AdPosition::Bottom);
    banner->Hide(); // before it has loaded: it arrives hidden
    banner->LoadAd({});
    Frames(61);
    SceneObject* object = Only("Ad_Banner");
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->ActiveSelf());
    // Show and Hide act at once on a loaded banner, with no frame in between, so the rectangle can
    // be read straight away.
    banner->Show();
    const std::optional<RectF> rect = engine->Ui().WorldRect(*object);
    ASSERT_TRUE(rect);
    // The same place as the fallback network's bottom banner: 40 free on each side of 640 makes
    // 720, and the lower edge lies at 1180 + 100 = 1280.
    EXPECT_EQ(*rect, (RectF{40.0f, 1180.0f, 640.0f, 100.0f}));
    EXPECT_EQ(object->Tag(), "Untagged") << "only full-screen ads hold the launch overlay";

    // The player's own close hides it until the game shows it again.
    EXPECT_TRUE(Tap("Ad_Banner/Close"));
    // The close only deactivates the object. It is not destroyed, so the same pointer serves for
    // the Show that brings it back.
    EXPECT_FALSE(object->ActiveSelf());
    banner->Show();
    EXPECT_TRUE(object->ActiveSelf());
    // After this and one more frame the object is gone from the engine, and the pointer to it must
    // not be used.
    banner->Destroy();
    Frames(1);
    EXPECT_TRUE(engine->FindAllNamed("Ad_Banner").empty());
}

TEST_F(SimulatedPrimaryAdNetworkTest, TheAppsBackgroundAndForegroundReachTheHandlers) {
    // Initialise is left out: the app state handlers work without an initialised network.
    Launch();
    std::vector<AppState> heard;
    const AppStateHandlerId id = network->AddAppStateHandler([&](AppState state) { heard.push_back(state); });
    // An ordinary frame first, which must report nothing: the list compared below holds only the
    // two changes that follow.
    Frames(1);
    FrameInput away;
    away.background = true;
    engine->Step(away);
    FrameInput back;
    back.background = false;
    engine->Step(back);
    // Both changes have been heard by the end of the second step, with no extra frame for the
    // callbacks.
    EXPECT_EQ(heard, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    network->RemoveAppStateHandler(id);
    // Another step into the background after the handler is removed; the count staying at 2 shows
    // that it is no longer called.
    engine->Step(away);
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
} // namespace pellmoor
