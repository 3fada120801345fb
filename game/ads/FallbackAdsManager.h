// The second ad network's manager: one live copy for the whole run. It initialises the network,
// keeps the interstitial video placement loaded, offers the rewarded placement and shows its own
// banner once one loads. It takes no pacing decisions: the primary manager hands it every
// interstitial request the primary network cannot serve.
// A reward is paid only when the rewarded placement itself is watched to the end; a rewarded show
// that ends any other way drops the stored reward, so a later interstitial never pays it out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "platform/ads/FallbackAdNetwork.h"

#include <functional>
#include <memory>
#include <string>

namespace pellmoor {

class FallbackAdsManager : public Component {
public:
    // The game's id at the fallback network. A placeholder: this build has no account there.
    static constexpr const char* kGameID = "0000000";

    static inline ProcessState<Handle<FallbackAdsManager>> instance{};
    // The rewarded placement has loaded and no completed show has used it since.
    static inline ProcessState<bool> isrewardedReady{false};

    std::string gameID = kGameID;
    bool TestMode = false;
    bool EnableBanner = false;

    FallbackAdsManager() = default;
    // Copies the settings; a copy starts with none of the original's state.
    FallbackAdsManager(const FallbackAdsManager& other);

    void OnCreate() override;
    void OnFirstRun() override;

    void FallbackAdsInit();
    void ShowFallbackVidAd();
    void ShowFallbackRewardedAd(std::function<void()> callback);
    void LoadBanner();
    void ShowBannerAd();
    void HideBannerAd();

    // The network's listener calls.
    void OnInitializationComplete();
    void OnInitializationFailed(FallbackInitializationError error, const std::string& message);
    void OnFallbackAdsAdLoaded(const std::string& placementId);
    void OnFallbackAdsFailedToLoad(const std::string& placementId, FallbackLoadError error,
                                   const std::string& message);
    void OnFallbackAdsShowFailure(const std::string& placementId, FallbackShowError error,
                                  const std::string& message);
    void OnFallbackAdsShowStart(const std::string& placementId);
    void OnFallbackAdsShowClick(const std::string& placementId);
    void OnFallbackAdsShowComplete(const std::string& placementId, FallbackShowCompletionState state);
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked() {}
    void OnBannerHidden() {}
    void OnBannerShown() {}

    bool HasRewardCallback() const { return static_cast<bool>(OnRewardCallback); }

private:
    // Stands in for the manager wherever the network keeps a listener: the network may outlive the
    // manager's object, and the relay then simply has nobody to tell.
    class Relay;

    FallbackAdNetwork* Network();

    std::string VideoPlacement = "Android_Interstitial";
    std::string RewardedPlacement = "Android_Rewarded";
    std::string BannerPlacement = "Banner_Android";
    std::function<void()> OnRewardCallback;
    std::shared_ptr<Relay> m_Relay;
    bool m_MissingNetworkLogged = false;
};

} // namespace pellmoor
