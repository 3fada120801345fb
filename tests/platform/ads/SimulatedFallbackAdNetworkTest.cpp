// The simulated second ad network: placements loaded and shown by id, a show that the player skips
// or watches to the end, and the banner.
#include "platform/ads/SimulatedFallbackAdNetwork.h"

#include "engine/core/SceneObject.h"
#include "engine/driver/Driver.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

// Writes every listener call down as one line.
class Journal final : public FallbackInitializationListener,
                      public FallbackLoadListener,
                      public FallbackShowListener {
public:
    // Calls from all three listener interfaces land here in order of arrival, so comparing the
    // whole vector checks the order and the number of calls as well as their text.
    std::vector<std::string> lines;

    void OnInitializationComplete() override { lines.push_back("init complete"); }
    void OnInitializationFailed(FallbackInitializationError error, const std::string& message) override {
        lines.push_back("init failed " + std::string(FallbackName(error)) + " " + message);
    }
    void OnFallbackAdsAdLoaded(const std::string& id) override { lines.push_back("loaded " + id); }
    void OnFallbackAdsFailedToLoad(const std::string& id, FallbackLoadError error,
                                   const std::string& message) override {
        lines.push_back("load failed " + id + " " + std::string(FallbackName(error)) + " " + message);
    }
    void OnFallbackAdsShowFailure(const std::string& id, FallbackShowError error,
                                  const std::string& message) override {
        lines.push_back("show failed " + id + " " + std::string(FallbackName(error)) + " " + message);
    }
    void OnFallbackAdsShowStart(const std::string& id) override { lines.push_back("start " + id); }
    void OnFallbackAdsShowClick(const std::string& id) override { lines.push_back("click " + id); }
    void OnFallbackAdsShowComplete(const std::string& id, FallbackShowCompletionState state) override {
        lines.push_back("complete " + id + " " + std::string(FallbackName(state)));
    }
    // Gives an empty string while nothing has been heard, so a check made too early fails as a
    // mismatch instead of reading past an empty vector.
    std::string Last() const { return lines.empty() ? "" : lines.back(); }
};

// Each test launches an engine with an empty scene, hands the shared journal to the network's
// calls, steps frames by hand and then reads the journal. Time moves only through those frames, so
// the frame counts in the tests decide which callbacks can have arrived.
class SimulatedFallbackAdNetworkTest : public ::testing::Test {
protected:
    // Takes the settings before the network exists, because the network receives them in its
    // constructor. With initialise left true it returns after initialisation has ended, well or
    // badly, and the journal then already holds one line.
    void Launch(FallbackAdSimulation settings = {}, bool initialise = true) {
        engine->RegisterScene(0, "Empty", [](Engine&) {});
        // An ASSERT inside a helper ends the helper only, so after a failed start the network is
        // not built.
        ASSERT_TRUE(engine->StartWithScene(0));
        network = std::make_unique<SimulatedFallbackAdNetwork>(*engine, std::move(settings));
        if (initialise) {
            network->Initialize("1234567", true, journal);
            Frames(61);
        }
    }
    void Frames(int count) { test::RunFrames(*engine, count); }
    SceneObject* Only(const std::string& target) const { return ResolveTarget(*engine, target).object; }
    bool Tap(const std::string& target) { return test::Tap(*engine, Only(target)); }
    // Uses up 62 frames: 61 for the load to end and one for the show to report its start. The
    // journal then ends with "start" and the id, provided the placement fills and no other ad is
    // up.
    void LoadAndShow(const std::string& id) {
        network->Load(id, journal);
        Frames(61);
        network->Show(id, journal);
        Frames(1);
    }

    // The order of these members matters. The engine is made from the directory's path and the
    // network holds on to the engine, so the directory comes first; destruction runs the other way
    // and takes the network down before the engine.
    test::TempDir dir;
    std::unique_ptr<Engine> engine = test::MakeEngine(dir.Path());
    std::unique_ptr<SimulatedFallbackAdNetwork> network;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

// Covers the four ways a load can end here: filled, refused by the settings, unknown id, and a
// banner id given to the video load.
TEST_F(SimulatedFallbackAdNetworkTest, InitialisationAndLoadsEndAsTheSettingsSay) {
    FallbackAdSimulation settings;
    settings.rewarded.fills = false;
    settings.rewarded.error = FallbackLoadError::NoFill;
    settings.rewarded.message = "Empty.";
    // Zero seconds puts this failure in the very next frame, while the interstitial keeps its
    // default load time and so reports after it.
    settings.rewarded.loadSeconds = 0.0;
    Launch(settings);
    EXPECT_EQ(journal->lines, std::vector<std::string>{"init complete"});

    network->Load("Android_Interstitial", journal);
    network->Load("Android_Rewarded", journal);
    network->Load("Nowhere", journal);
    network->Load("Banner_Android", journal);
    EXPECT_EQ(journal->lines.size(), 1u) << "never in the calling frame";
    // One frame delivers the three failures in the order they were asked for. The interstitial,
    // asked for first, is still loading.
    Frames(1);
    EXPECT_EQ(journal->lines,
              (std::vector<std::string>{
                  "init complete", "load failed Android_Rewarded NoFill Empty.",
                  "load failed Nowhere InvalidArgument Placement Nowhere is not a video placement.",
                  "load failed Banner_Android InvalidArgument Placement Banner_Android is not a video "
                  "placement."}));
    // With the frame above this makes 60 frames, by which time the default load has ended.
    Frames(59);
    EXPECT_EQ(journal->Last(), "loaded Android_Interstitial");
    // The call log names the service, which keeps this network's calls apart from the primary
    // one's, recorded as "primary_ads".
    EXPECT_EQ(engine->ServiceCalls().Take().front().service, "fallback_ads");
}

// A load and a show are both refused, each through its own listener and with its own error value:
// Initialize for the load, NotInitialized for the show.
TEST_F(SimulatedFallbackAdNetworkTest, AFailedInitialisationReportsItsErrorAndNothingLoadsOrShows) {
    FallbackAdSimulation settings;
    settings.initSucceeds = false;
    settings.initError = FallbackInitializationError::InvalidArgument;
    settings.initMessage = "Unknown game.";
    Launch(settings);
    network->Load("Android_Interstitial", journal);
    network->Show("Android_Interstitial", journal);
    // Both refusals were asked for in the same frame and arrive together in the next one, in the
    // order of the calls.
    Frames(1);
    EXPECT_EQ(journal->lines,
              (std::vector<std::string>{
                  "init failed InvalidArgument Unknown game.",
                  "load failed Android_Interstitial Initialize The ad network is not initialized.",
                  "show failed Android_Interstitial NotInitialized The ad network is not initialized."}));
}

// Runs the same steps twice. Only the wait before the tap on Close differs, so the completion
// state can depend on nothing else.
TEST_F(SimulatedFallbackAdNetworkTest, ClosingBeforeTheCountdownEndsIsASkipAndAfterItACompletion) {
    for (const bool waitForTheEnd : {false, true}) {
        SCOPED_TRACE(waitForTheEnd ? "watched" : "skipped");
        engine = test::MakeEngine(dir.Path());
        // The new journal has to be in place before Launch, which passes it to Initialize. A fresh
        // one keeps the first round's lines out of the second.
        journal = std::make_shared<Journal>();
        Launch();
        LoadAndShow("Android_Interstitial");
        EXPECT_EQ(journal->Last(), "start Android_Interstitial");
        SceneObject* overlay = Only("FallbackAd_Interstitial");
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->Tag(), "Untagged") << "only the primary network's ads hold the launch overlay";
        EXPECT_NE(Only("FallbackAd_Interstitial/TestAdMark"), nullptr);
        // The primary network differs here: its Close stays inactive until the countdown has
        // ended.
        EXPECT_TRUE(Only("FallbackAd_Interstitial/Close")->ActiveSelf()) << "a skip is there from the start";
        // A click on the creative is reported but does not end the show; the steps below still
        // find the overlay and close it.
        EXPECT_TRUE(Tap("FallbackAd_Interstitial/Card/Creative"));
        Frames(1);
        EXPECT_EQ(journal->Last(), "click Android_Interstitial");
        if (waitForTheEnd) {
            // 300 frames are five seconds at 60 frames a second, enough for the countdown to run
            // out. The other round taps Close only moments after the start.
            Frames(300);
        }
        EXPECT_TRUE(Tap("FallbackAd_Interstitial/Close"));
        Frames(1);
        // The first round expects "complete Android_Interstitial Skipped", the second the same
        // line ending in "Completed".
        EXPECT_EQ(journal->Last(),
                  std::string("complete Android_Interstitial ") + (waitForTheEnd ? "Completed" : "Skipped"));
        // The overlay has left the engine by now, so the pointer taken above must not be used from
        // here on.
        EXPECT_TRUE(engine->FindAllNamed("FallbackAd_Interstitial").empty());

        // Shown once, the placement must load again before it can show again.
        network->Show("Android_Interstitial", journal);
        Frames(1);
        EXPECT_EQ(journal->Last(),
                  "show failed Android_Interstitial NotReady Placement Android_Interstitial is not ready.");
    }
}

TEST_F(SimulatedFallbackAdNetworkTest, OneShowAtATime) {
    Launch();
    // Asked for first so that it shares the 61 frames LoadAndShow waits. The refusal below is then
    // about the ad on screen and not about a placement that is not ready.
    network->Load("Android_Rewarded", journal);
    LoadAndShow("Android_Interstitial");
    network->Show("Android_Rewarded", journal);
    Frames(1);
    EXPECT_EQ(journal->Last(), "show failed Android_Rewarded AlreadyShowing Another ad is already showing.");
    // A refused show must leave no overlay behind, not even an inactive one.
    EXPECT_TRUE(engine->FindAllNamed("FallbackAd_Rewarded").empty());
}

TEST_F(SimulatedFallbackAdNetworkTest, TheBannerShowsAtItsPositionAndReportsHidingAndClicks) {
    Launch();
    std::vector<std::string> events;
    network->SetBannerPosition(FallbackBannerPosition::BottomCenter);
    network->LoadBanner("Banner_Android",
                        {[&] { events.push_back("loaded"); },
                         [&](const std::string& message) { events.push_back("error " + message); }});
    // A video placement is refused as a banner. Its error is listed first although it was asked
    // for second, because the real banner load takes longer to end.
    network->LoadBanner("Android_Interstitial",
                        {[&] { events.push_back("loaded"); },
                         [&](const std::string& message) { events.push_back("error " + message); }});
    Frames(61);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "error Placement Android_Interstitial is not a banner placement.", "loaded"}));
    // Both halves of the test write to the same vector; clearing it leaves only what the show
    // reports.
    events.clear();
    // The callbacks are given in the order click, hidden, shown, which is not the order in which
    // they are expected to fire.
    network->ShowBanner("Banner_Android",
                        {[&] { events.push_back("click"); }, [&] { events.push_back("hidden"); },
                         [&] { events.push_back("shown"); }});
    // The banner object exists as soon as ShowBanner returns, while the "shown" callback waits for
    // the next frame.
    SceneObject* banner = Only("FallbackAd_Banner");
    ASSERT_NE(banner, nullptr);
    // The numbers fit a view of 720 by 1280: 40 + 640 + 40 = 720 centres the banner, and 1180 +
    // 100 = 1280 puts its lower edge at the bottom.
    EXPECT_EQ(*engine->Ui().WorldRect(*banner), (RectF{40.0f, 1180.0f, 640.0f, 100.0f}));
    Frames(1);
    EXPECT_TRUE(Tap("FallbackAd_Banner/Creative"));
    Frames(1);
    // Hiding deactivates the object at once and keeps it, so the pointer can still be read on the
    // next line. The "hidden" callback follows a frame later.
    network->HideBanner(false);
    EXPECT_FALSE(banner->ActiveSelf());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "click", "hidden"}));
}

} // namespace
} // namespace pellmoor
