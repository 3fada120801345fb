// The app's second ad network: a simulation driven by the platform settings ("ads"/"fallback").
// Initialisation succeeds or fails as the settings say; each placement id serves the format the
// settings give it and fills or fails after the settings' seconds of game time. A shown placement
// is drawn on the top layer as `FallbackAd_Interstitial` or `FallbackAd_Rewarded`: its `Close` is
// there from the start, and closing before the countdown has ended reports the show as skipped,
// after it as completed. The banner is `FallbackAd_Banner` at the position set (bottom centre for the
// game), 320 x 50. Test mode adds a "Test Ad" mark. Every call is recorded as service
// "fallback_ads" for the driver's `services`.
// Limits: one full-screen show at a time; a shown placement must be loaded again before its next
// show; one banner. Dependencies: the engine, AdCallbackQueue, AdOverlay, PlatformSettings.
#pragma once

#include "platform/ads/FallbackAdNetwork.h"
#include "platform/ads/PlatformSettings.h"

#include <memory>

namespace pellmoor {

class Engine;

class SimulatedFallbackAdNetwork final : public FallbackAdNetwork {
public:
    SimulatedFallbackAdNetwork(Engine& engine, FallbackAdSimulation settings);
    ~SimulatedFallbackAdNetwork() override;
    SimulatedFallbackAdNetwork(const SimulatedFallbackAdNetwork&) = delete;
    SimulatedFallbackAdNetwork& operator=(const SimulatedFallbackAdNetwork&) = delete;

    void Initialize(const std::string& gameId, bool testMode,
                    std::shared_ptr<FallbackInitializationListener> listener) override;
    void Load(const std::string& placementId, std::shared_ptr<FallbackLoadListener> listener) override;
    void Show(const std::string& placementId, std::shared_ptr<FallbackShowListener> listener) override;
    void SetBannerPosition(FallbackBannerPosition position) override;
    void LoadBanner(const std::string& placementId, FallbackBannerLoadOptions options) override;
    void ShowBanner(const std::string& placementId, FallbackBannerOptions options) override;
    void HideBanner(bool destroy) override;

    struct Core;

private:
    std::shared_ptr<Core> m_Core;
};

} // namespace pellmoor
