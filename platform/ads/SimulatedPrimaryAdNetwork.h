// The app's primary ad network: a simulation driven by the platform settings ("ads"/"primary"),
// so the game can be played and tested with ads in it. Initialisation and each format's loads
// succeed or fail as the settings say, after the settings' seconds of game time; shown ads are drawn
// on the top layer as `Ad_Interstitial`, `Ad_AppOpen` and `Ad_Rewarded` (tagged "AdmobAd" while
// shown) and `Ad_Banner` (bottom centre). A full-screen ad runs for its show seconds before its
// `Close` appears; a rewarded ad earns its reward when that countdown ends. Ads on sample units show
// a "Test Ad" mark. The app's background and foreground reach the app-state handlers.
// Every call is recorded as service "primary_ads" for the driver's `services`.
// Limits: one full-screen ad at a time (a second show fails to open); a loaded ad never expires;
// before initialisation has succeeded every load fails. Dependencies: the engine, AdCallbackQueue,
// AdOverlay, PlatformSettings.
#pragma once

#include "platform/ads/PlatformSettings.h"
#include "platform/ads/PrimaryAdNetwork.h"

#include <memory>

namespace pellmoor {

class Engine;

class SimulatedPrimaryAdNetwork final : public PrimaryAdNetwork {
public:
    SimulatedPrimaryAdNetwork(Engine& engine, PrimaryAdSimulation settings);
    ~SimulatedPrimaryAdNetwork() override;
    SimulatedPrimaryAdNetwork(const SimulatedPrimaryAdNetwork&) = delete;
    SimulatedPrimaryAdNetwork& operator=(const SimulatedPrimaryAdNetwork&) = delete;

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void SetiOSAppPauseOnBackground(bool pause) override;
    AppStateHandlerId AddAppStateHandler(std::function<void(AppState)> handler) override;
    void RemoveAppStateHandler(AppStateHandlerId id) override;
    void LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                       AdLoadCallback<AppOpenAd> onLoaded) override;
    void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                            AdLoadCallback<InterstitialAd> onLoaded) override;
    void LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                        AdLoadCallback<RewardedAd> onLoaded) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;

    struct Core;

private:
    std::shared_ptr<Core> m_Core;
};

} // namespace pellmoor
