// The in-play ad pacing: one interstitial request every AdCountToShow question loads, behind the
// two-second loading overlay when asked, under the switch of the current language.
#include "game/ads/TestAdShow.h"

#include "engine/core/SceneObject.h"
#include "game/localisation/LanguageManager.h"
#include "tests/game/ads/AdsFixture.h"

namespace pellmoor {
namespace {

using test::AdsTest;

class TestAdShowTest : public AdsTest {
protected:
    // The pacing and its overlay, with both ad managers; the primary network is left unstarted, so
    // every request that gets through lands at the fallback network, where it is counted.
    TestAdShow* Launch(bool withOverlay = true) {
        Start([withOverlay](Engine& e) {
            PlaceAdmob(e, false);
            PlaceFallback(e);
            SceneObject* holder = e.CreateObject("TestAdShow");
            auto* pacing = holder->AddComponent<TestAdShow>();
            if (withOverlay) {
                pacing->LoadAdObject = Handle<SceneObject>(e.CreateObject("LoadAdObject", holder));
            }
        });
        Frames(2);
        return TestAdShow::instance.Live();
    }
    int Requests() const { return fallback->CountCalls("Show"); }
    bool OverlayShown() const {
        const auto found = engine->FindAllNamed("LoadAdObject");
        return !found.empty() && found.front()->ActiveInHierarchy();
    }
    // One question load, as the game controller counts it, and the frame that follows.
    void LoadQuestion() {
        TestAdShow::AdCounter = TestAdShow::AdCounter + 1;
        Frames(1);
    }
};

TEST_F(TestAdShowTest, EveryThirdQuestionLoadAsksForOneInterstitial) {
    TestAdShow::AdsEnabled = true;
    TestAdShow::AdCountToShow = 3;
    ASSERT_NE(Launch(), nullptr);
    EXPECT_FALSE(OverlayShown()) << "hidden when it first runs";
    for (int question = 1; question <= 9; ++question) {
        LoadQuestion();
        EXPECT_EQ(Requests(), question / 3) << "after question " << question;
        EXPECT_EQ(TestAdShow::AdCounter, question % 3) << "after question " << question;
    }
}

TEST_F(TestAdShowTest, AZeroOrNegativeThresholdLetsTheCounterGrowWithoutAds) {
    for (const std::int64_t every : {0, -1}) {
        SCOPED_TRACE(every);
        SetUp();
        TestAdShow::AdsEnabled = true;
        TestAdShow::AdCountToShow = every;
        ASSERT_NE(Launch(), nullptr);
        for (int question = 0; question < 5; ++question) {
            LoadQuestion();
        }
        EXPECT_EQ(TestAdShow::AdCounter, 5);
        EXPECT_EQ(Requests(), 0);
    }
}

TEST_F(TestAdShowTest, TheLoadingOverlayStaysTwoSecondsAndOnlyThenTheAdIsAskedFor) {
    TestAdShow::AdsEnabled = true;
    TestAdShow::AdCountToShow = 1;
    TestAdShow::EnableLoadingAd = true;
    ASSERT_NE(Launch(), nullptr);
    LoadQuestion();
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(TestAdShow::AdCounter, 0);
    Frames(119);
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(Requests(), 0);
    Frames(1); // 2 s = 120 frames
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Requests(), 1);
}

TEST_F(TestAdShowTest, AnOverlayWantedButMissingOrCutShortByASceneChangeRequestsNothing) {
    for (const bool leaveScene : {false, true}) {
        SCOPED_TRACE(leaveScene ? "scene left during the wait" : "no overlay set");
        SetUp();
        TestAdShow::AdsEnabled = true;
        TestAdShow::AdCountToShow = 1;
        TestAdShow::EnableLoadingAd = true;
        ASSERT_NE(Launch(/*withOverlay=*/leaveScene), nullptr);
        LoadQuestion();
        EXPECT_EQ(TestAdShow::AdCounter, 0) << "the slot is used up either way";
        if (leaveScene) {
            Frames(30);
            engine->LoadScene(1);
        }
        Frames(200);
        EXPECT_EQ(Requests(), 0);
    }
}

// Spanish and Portuguese go by their own switch, every other code (none included) by AdsEnabled;
// the primary manager still wants AdsEnabled for every language.
TEST_F(TestAdShowTest, TheSwitchOfTheCurrentLanguageDecidesInPlayAndStarterAds) {
    struct Case {
        std::optional<std::string> code;
        bool adsEnabled;
        bool adsEnabledESPT;
        int requests; // per request path
    };
    const Case cases[] = {
        {std::nullopt, true, false, 1}, {"EN", true, false, 1}, {"PT", true, false, 0}, {"ES", true, true, 1},
        {"ES", false, true, 0},         {"pt", true, false, 1}, {"DE", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.value_or("unset") + (c.adsEnabled ? " AdsEnabled" : "") +
                     (c.adsEnabledESPT ? " AdsEnabledES_PT" : ""));
        SetUp();
        LanguageManager::LANGUAGE_NAME = c.code;
        TestAdShow::AdsEnabled = c.adsEnabled;
        TestAdShow::AdsEnabledES_PT = c.adsEnabledESPT;
        TestAdShow::AdCountToShow = 1;
        TestAdShow* pacing = Launch();
        ASSERT_NE(pacing, nullptr);
        LoadQuestion();
        EXPECT_EQ(Requests(), c.requests) << "in play";
        EXPECT_EQ(TestAdShow::AdCounter, 0);
        pacing->ShowStarterAds();
        EXPECT_EQ(Requests(), 2 * c.requests) << "starter";
        EXPECT_FALSE(OverlayShown()) << "the starter ad never waits behind the overlay";
    }
}

} // namespace
} // namespace pellmoor
