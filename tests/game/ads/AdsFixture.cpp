/*
 * Builds a launch for an ad test and drives it. SetUp makes the engine and hands it both scripted
 * networks before a scene exists, Start then registers two scenes and begins scene 0, and RunTo
 * steps frames until a game time is reached. A test may call SetUp again for a fresh launch within
 * the same body. CountLog compares whole log lines, not parts of them.
 */
#include "tests/game/ads/AdsFixture.h"

#include "engine/core/SceneObject.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/FallbackAdsManager.h"

namespace pellmoor::test {

void AdsTest::SetUp() {
    // The old launch ends before the new one starts, as on a phone; its networks go after it.
    engine.reset();
    engine = MakeEngine(dir.Path());
    primary = std::make_unique<ScriptedPrimaryAdNetwork>(*engine);
    fallback = std::make_unique<ScriptedFallbackAdNetwork>(*engine);
    engine->Provide<PrimaryAdNetwork>(primary.get());
    engine->Provide<FallbackAdNetwork>(fallback.get());
}

void AdsTest::Start(SceneBuilder build, SceneBuilder second) {
    engine->RegisterScene(0, "First", std::move(build));
    engine->RegisterScene(
        1, "Second", second ? std::move(second) : [](Engine&) {});
    ASSERT_TRUE(engine->StartWithScene(0));
}

void AdsTest::RunTo(double seconds) {
    // The tolerance absorbs rounding in the summed frame times: a clock at 16.9999999999 counts as
    // 17, where a bare comparison would run one frame too many.
    while (engine->Time() < seconds - 1e-9) {
        engine->Step({});
    }
}

int AdsTest::CountLog(std::string_view text) const {
    int count = 0;
    for (const LogLine& line : engine->GetLog().All()) {
        count += line.text == text ? 1 : 0;
    }
    return count;
}

AdmobManager* AdsTest::PlaceAdmob(Engine& engine, bool initialise) {
    auto* ads = engine.CreateObject("AdmobManager")->AddComponent<AdmobManager>();
    ads->AdsEnabled = initialise;
    ads->ShowTestAds = true;
    ads->ShouldShowBanner = true;
    ads->RewardedAdEnabled = true;
    ads->OpenAdEnabled = true;
    return ads;
}

FallbackAdsManager* AdsTest::PlaceFallback(Engine& engine, bool enableBanner) {
    auto* ads = engine.CreateObject("FallbackAdsManager")->AddComponent<FallbackAdsManager>();
    ads->TestMode = true;
    ads->EnableBanner = enableBanner;
    return ads;
}

} // namespace pellmoor::test
