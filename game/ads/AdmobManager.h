// The primary ad network's manager: one live copy for the whole run. It initialises the network,
// loads one ad of each format in a fixed, spaced-out order, shows app-open ads (also whenever the
// app returns to the foreground), interstitials, rewarded ads and the bottom banner. Its interstitial
// show is where the game picks a network: while no fresh primary interstitial is loaded, the request
// goes to the fallback manager. Whether anything may be shown is the remote AdsEnabled switch, read
// at each request; when to ask is the ad pacing's business.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "platform/ads/PrimaryAdNetwork.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace pellmoor {

class AdmobManager : public Component {
public:
    // The network publisher's sample units, which always serve test ads.
    static constexpr const char* TestInsterstitialID = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* TestBannerID = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* TestRewardedVideoID = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* TestOpenAdID = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* IOSTestInsterstitialID = "ca-app-pub-3940256099942544/4411468910";
    static constexpr const char* IOSTestBannerID = "ca-app-pub-3940256099942544/2934735716";
    static constexpr const char* IOSTestRewardedVideoID = "ca-app-pub-3940256099942544/1712485313";
    static constexpr const char* IOSTestOpenAdID = "ca-app-pub-3940256099942544/5575463023";

    static inline ProcessState<Handle<AdmobManager>> Instance{};
    // A primary interstitial has loaded and has not been shown since; while false, interstitial
    // requests go to the fallback network.
    static inline ProcessState<bool> IsAdmobAvailable{false};
    static inline ProcessState<bool> RewardAdAvailable{false};

    // Design-time settings.
    std::string adMobAppInterstitialAndroid;
    std::string adMobAppInterstitialIOS;
    std::string adMobAppRewardAndroid;
    std::string adMobAppRewardIOS;
    std::string adMobBannerAndroid;
    std::string adMobBannerIOS;
    std::string adMobOpenAdAndroid;
    std::string adMobOpenAdIOS;
    bool ShowTestAds = false;
    // Initialise the network at all; not the remote switch of the same name.
    bool AdsEnabled = false;
    bool ShouldShowBanner = false;
    bool RewardedAdEnabled = false;
    bool OpenAdEnabled = false;

    AdmobManager() = default;
    // Copies the settings; a copy starts with none of the original's ads or subscriptions.
    AdmobManager(const AdmobManager& other);

    void OnCreate() override;
    void OnTeardown() override;

    bool IsOpenAdAvailable() const;
    void Loaded();
    Routine AdLoadDelay();
    AdRequest CreateAdRequest() const;
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void OnAppStateChanged(AppState state);
    void RequestRewardBasedVideo();
    void ShowRewardedAd(std::function<void()> callback);
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    Routine DelayLoadInterstitial();
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    Routine ChangeBannerStatus(bool hide);
    void RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad);

    bool HasBannerView() const { return static_cast<bool>(bannerView); }
    bool HasRewardCallback() const { return static_cast<bool>(_RewardVideoCallback); }

private:
    PrimaryAdNetwork* Network();
    std::string InterstitialUnit() const;
    std::string RewardedUnit() const;
    std::string BannerUnit() const;
    std::string OpenAdUnit() const;

    std::shared_ptr<InterstitialAd> _interstitial;
    std::shared_ptr<RewardedAd> _rewardBasedVideo;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<AppOpenAd> appOpenAd;
    std::function<void()> _RewardVideoCallback;
    bool _live = false;
    // Recorded for each app-open ad; nothing reads it, since readiness is the network's own test.
    std::chrono::system_clock::time_point _expireTime{};
    AppStateHandlerId m_AppStateHandler = 0;
    bool m_MissingNetworkLogged = false;
};

} // namespace pellmoor
