// Test labels: threads
// Built for ThreadSanitizer: the engine thread reads every receiving field each frame while the
// client's workers write them, and a raised FetchDone must always come with a complete reading.
#include "tests/game/config/RemoteConfigRig.h"
#include "tests/platform/remote_config/support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

using test::RemoteFields;

// Every field depends on the version, so a reading mixed from two versions cannot pass for either.
ConfigValues DocumentFor(int version) {
    const std::string odd = version % 2 == 1 ? "true" : "false";
    const std::string even = version % 2 == 0 ? "true" : "false";
    const std::string number = std::to_string(version);
    return {{"CrossPromotionEnabled", odd},
            {"CrossPromotionImage", "promo-" + number + ".png"},
            {"CrossPromotionURL", "app-" + number},
            {"ShowRateUsEvery", number},
            {"AdsEnabled", even},
            {"AdsEnabledES_PT", odd},
            {"ShowAdsEveryQuestion", "-" + number},
            {"EnableLoadingAd", even},
            {"AdsAtStartUp", odd},
            {"openAdsEnabled", even}};
}

RemoteFields FieldsFor(int version) {
    const bool odd = version % 2 == 1;
    const std::string number = std::to_string(version);
    return {odd, "promo-" + number + ".png", "app-" + number, version, !odd, odd, -version, !odd, odd, !odd};
}

struct Watch {
    int version = 0;
    int readings = 0;
    int frames = 0;
    int incomplete = 0;
};

// Reads as the rating prompt and the ad pacing do, every frame, then clears FetchDone as the
// ad pacing does once it has seen it.
class EveryFrameReader : public Component {
public:
    Watch* watch = nullptr;
    void OnUpdate() override {
        // FetchDone first: its acquire is what makes the fields after it complete.
        const bool done = FBRemoteConfigManager::FetchDone;
        const RemoteFields fields = RemoteFields::Read();
        ++watch->frames;
        if (done) {
            watch->incomplete += fields == FieldsFor(watch->version) ? 0 : 1;
            ++watch->readings;
            FBRemoteConfigManager::FetchDone = false;
        }
    }
};

TEST(RemoteConfigThreadTest, TheEngineThreadReadsEveryFrameWhileReadingsLand) {
    test::LoopbackServer server;
    Watch watch;
    test::RemoteConfigRig rig(true, [&](Engine& engine) {
        engine.CreateObject("Reader")->AddComponent<EveryFrameReader>()->watch = &watch;
    });
    rig.UseCurl(server.Url("/config"));
    constexpr int kReadings = 6;
    for (int version = 1; version <= kReadings; ++version) {
        server.Serve("/config", {200, test::ToJson(DocumentFor(version)), {}});
        watch.version = version;
        if (version == 1) {
            rig.Launch();
        } else {
            rig.Reload();
        }
        ASSERT_TRUE(rig.RunUntil([&] { return watch.readings == version; })) << "reading " << version;
    }
    rig.Drain();
    EXPECT_EQ(watch.incomplete, 0);
    EXPECT_EQ(RemoteFields::Read(), FieldsFor(kReadings));
    EXPECT_GT(watch.frames, kReadings);
}

} // namespace
} // namespace pellmoor
