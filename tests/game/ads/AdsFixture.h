// Launches for the ad components: an engine with the two scripted ad networks, a scene built by the
// test, and helpers to run to a moment of game time and read the log.
#pragma once

#include "tests/support/ScriptedFallbackAdNetwork.h"
#include "tests/support/ScriptedPrimaryAdNetwork.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace pellmoor {
class AdmobManager;
class FallbackAdsManager;
} // namespace pellmoor

namespace pellmoor::test {

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Scene 0 is built by `build`, scene 1 by `second` (empty when not given); scene 0 starts.
    void Start(SceneBuilder build, SceneBuilder second = {});
    void Frames(int count) { RunFrames(*engine, count); }
    // Runs frames until game time has reached `seconds`.
    void RunTo(double seconds);
    int CountLog(std::string_view text) const;
    bool Logged(std::string_view text) const { return CountLog(text) > 0; }

    // The managers as the main menu carries them: every format on, test ads.
    static AdmobManager* PlaceAdmob(Engine& engine, bool initialise = true);
    static FallbackAdsManager* PlaceFallback(Engine& engine, bool enableBanner = false);

    // Declared before the engine so they outlive it: the managers' teardown still calls them.
    TempDir dir;
    std::unique_ptr<ScriptedPrimaryAdNetwork> primary;
    std::unique_ptr<ScriptedFallbackAdNetwork> fallback;
    std::unique_ptr<Engine> engine;
};

} // namespace pellmoor::test
