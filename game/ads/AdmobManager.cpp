/*
 * Keeps one surviving manager that loads, shows and replaces app open, rewarded, interstitial and
 * banner ads through the engine's PrimaryAdNetwork service. The first instance to be created
 * claims Instance, starts network initialization if AdsEnabled is set and listens for app state
 * changes; the initialized callback then starts a staggered load sequence. Loaded ads are held in
 * members until a show request or a return to the foreground uses them. Network callbacks capture
 * a Handle and look the manager up again before touching it, since an answer can arrive after the
 * object is gone.
 */
#include "game/ads/AdmobManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/ads/FallbackAdsManager.h"
#include "game/ads/TestAdShow.h"

namespace pellmoor {

namespace {

std::string ResponseText(const std::optional<ResponseInfo>& response) {
    return response ? response->ToString() : std::string();
}

// A load counts as failed when the ad is null even if no error came with it, so a missing error
// has to give an empty text instead of being dereferenced.
std::string ErrorText(const std::optional<LoadAdError>& error) {
    return error ? error->ToString() : std::string();
}

} // namespace

// Copies the configured unit ids and switches but leaves out loaded ads, the stored callback, the
// live flag and the app state handler. Those belong to the source: sharing them would let a copy's
// teardown destroy the source's interstitial or unregister its handler.
AdmobManager::AdmobManager(const AdmobManager& other)
    : Component(other), adMobAppInterstitialAndroid(other.adMobAppInterstitialAndroid),
      adMobAppInterstitialIOS(other.adMobAppInterstitialIOS),
      adMobAppRewardAndroid(other.adMobAppRewardAndroid), adMobAppRewardIOS(other.adMobAppRewardIOS),
      adMobBannerAndroid(other.adMobBannerAndroid), adMobBannerIOS(other.adMobBannerIOS),
      adMobOpenAdAndroid(other.adMobOpenAdAndroid), adMobOpenAdIOS(other.adMobOpenAdIOS),
      ShowTestAds(other.ShowTestAds), AdsEnabled(other.AdsEnabled), ShouldShowBanner(other.ShouldShowBanner),
      RewardedAdEnabled(other.RewardedAdEnabled), OpenAdEnabled(other.OpenAdEnabled) {}

// Looks the service up on every call and may return null, so callers must check. The flag keeps
// the warning to one per manager, however many ad requests follow.
PrimaryAdNetwork* AdmobManager::Network() {
    PrimaryAdNetwork* network = GetEngine().Service<PrimaryAdNetwork>();
    if (network == nullptr && !m_MissingNetworkLogged) {
        m_MissingNetworkLogged = true;
        GetLog().Warning("No primary ad network on this platform; its ads stay off");
    }
    return network;
}

// ShowTestAds is read at each request, so changing it affects the next load and leaves an ad
// already held as it is. The three selectors below work the same way.
std::string AdmobManager::InterstitialUnit() const {
    return ShowTestAds ? TestInsterstitialID : adMobAppInterstitialAndroid;
}

std::string AdmobManager::RewardedUnit() const {
    return ShowTestAds ? TestRewardedVideoID : adMobAppRewardAndroid;
}

std::string AdmobManager::BannerUnit() const {
    return ShowTestAds ? TestBannerID : adMobBannerAndroid;
}

std::string AdmobManager::OpenAdUnit() const {
    return ShowTestAds ? TestOpenAdID : adMobOpenAdAndroid;
}

void AdmobManager::OnCreate() {
    // With no live instance this object takes the role. Another instance found here means this one
    // is a duplicate, for example from loading its scene again, and its whole object is destroyed.
    // If the live one is this object, nothing happens.
    AdmobManager* live = Instance.Live();
    if (live == nullptr) {
        _live = true;
        GetEngine().MarkSurviving(&Object());
        // Set before loading starts, so that code reached from the network calls below already
        // finds this manager as the live one.
        Instance = Handle<AdmobManager>(this);
        if (AdsEnabled) {
            Loaded();
        }
        // Registered even when AdsEnabled is off; a foreground event then finds no open ad unless
        // something else has loaded one.
        if (PrimaryAdNetwork* network = Network()) {
            const Handle<AdmobManager> self(this);
            m_AppStateHandler = network->AddAppStateHandler([self](AppState state) {
                if (AdmobManager* manager = self.Get()) {
                    manager->OnAppStateChanged(state);
                }
            });
        }
        return;
    }
    if (live != this) {
        GetEngine().Destroy(&Object());
    }
}

void AdmobManager::OnTeardown() {
    // A duplicate never set _live and registered nothing, so it leaves before touching the network
    // service.
    if (!_live) {
        return;
    }
    if (_interstitial) {
        _interstitial->Destroy();
    }
    // Asks the engine directly instead of through Network(), so teardown on a platform without ads
    // adds no warning. A handler id of 0 means none is registered, and resetting it prevents a
    // second removal.
    PrimaryAdNetwork* network = GetEngine().Service<PrimaryAdNetwork>();
    if (network != nullptr && m_AppStateHandler != 0) {
        network->RemoveAppStateHandler(m_AppStateHandler);
        m_AppStateHandler = 0;
    }
}

bool AdmobManager::IsOpenAdAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd();
}

void AdmobManager::Loaded() {
    GetLog().Info("$#@Initializing");
    PrimaryAdNetwork* network = Network();
    if (network == nullptr) {
        return;
    }
    const Handle<AdmobManager> self(this);
    // Ad requests wait for this callback because the network has to finish initializing first.
    // Without a network the method has already returned, and the load sequence never starts.
    network->Initialize([self](const InitializationStatus& /*status*/) {
        if (AdmobManager* manager = self.Get()) {
            manager->GetLog().Info("$#@INITIALIZED COMPLETE");
            manager->StartRoutine(manager->AdLoadDelay());
        }
    });
    network->SetiOSAppPauseOnBackground(true);
}

// Spreads the requests out: counted from initialization, the open ad is due after 3 seconds,
// rewarded after 4, interstitial after 5 and banner after 6. Each switch is read when its turn
// comes, and a disabled ad still uses up its wait, so later times don't shift.
Routine AdmobManager::AdLoadDelay() {
    co_await WaitSeconds(3.0);
    if (OpenAdEnabled) {
        LoadAppOpenAd();
    }
    co_await WaitSeconds(1.0);
    if (RewardedAdEnabled) {
        RequestRewardBasedVideo();
    }
    co_await WaitSeconds(1.0);
    LoadInterstitialAd();
    co_await WaitSeconds(1.0);
    if (ShouldShowBanner) {
        RequestBanner();
    }
}

AdRequest AdmobManager::CreateAdRequest() const {
    return AdRequest{};
}

void AdmobManager::LoadAppOpenAd() {
    const std::string unitId = OpenAdUnit();
    // The old ad is released before the new request, so IsOpenAdAvailable() is false until the
    // load succeeds. A failed load leaves the slot empty and is not retried here.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    GetLog().Info("Loading the app open ad.");
    PrimaryAdNetwork* network = Network();
    if (network == nullptr) {
        return;
    }
    const Handle<AdmobManager> self(this);
    network->LoadAppOpenAd(
        unitId, ScreenOrientation::Portrait, CreateAdRequest(),
        [self](std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error) {
            AdmobManager* manager = self.Get();
            if (manager == nullptr) {
                return;
            }
            if (!ad || error) {
                manager->GetLog().Error("app open ad failed to load an ad with error : " + ErrorText(error));
                return;
            }
            manager->GetLog().Info("App open ad loaded with response : " +
                                   ResponseText(ad->GetResponseInfo()));
            manager->_expireTime = std::chrono::system_clock::now() + std::chrono::hours(4);
            manager->appOpenAd = ad;
            manager->RegisterEventHandlers(ad);
        });
}

void AdmobManager::ShowAppOpenAd() {
    // This switch is TestAdShow's own, separate from the AdsEnabled member that decides whether
    // loading starts; both matter for an ad to appear.
    if (!TestAdShow::AdsEnabled) {
        return;
    }
    if (!IsOpenAdAvailable()) {
        GetLog().Error("App open ad is not ready yet.");
        return;
    }
    GetLog().Info("Showing app open ad.");
    appOpenAd->Show();
}

void AdmobManager::OnAppStateChanged(AppState state) {
    GetLog().Info("App State changed to : " + std::string(AppStateName(state)));
    // Availability is tested here as well as in ShowAppOpenAd(), so coming to the foreground
    // without a ready ad stays silent instead of logging an error.
    if (state == AppState::Foreground && IsOpenAdAvailable()) {
        ShowAppOpenAd();
    }
}

void AdmobManager::RequestRewardBasedVideo() {
    const std::string unitId = RewardedUnit();
    GetLog().Info("!@#$ REQUESTING REWARDED VIDEO ADS");
    if (_rewardBasedVideo) {
        _rewardBasedVideo->Destroy();
        _rewardBasedVideo.reset();
    }
    GetLog().Info("Loading the rewarded ad.");
    PrimaryAdNetwork* network = Network();
    if (network == nullptr) {
        return;
    }
    const Handle<AdmobManager> self(this);
    network->LoadRewardedAd(
        unitId, CreateAdRequest(), [self](std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> error) {
            AdmobManager* manager = self.Get();
            if (manager == nullptr) {
                return;
            }
            if (!ad || error) {
                manager->GetLog().Error("Rewarded ad failed to load an ad with error : " + ErrorText(error));
                return;
            }
            manager->GetLog().Info("Rewarded ad loaded with response : " +
                                   ResponseText(ad->GetResponseInfo()));
            // RewardAdAvailable is shared by the class, not held per manager, so other code can
            // read it without an instance. It turns true on a successful load and false when a
            // reward is earned.
            RewardAdAvailable = true;
            manager->_rewardBasedVideo = ad;
        });
}

void AdmobManager::ShowRewardedAd(std::function<void()> callback) {
    // Stored before the readiness check, so a request replaces the previous callback even when no
    // ad can be shown. The reward handler reads this member instead of capturing the argument.
    _RewardVideoCallback = std::move(callback);
    if (!_rewardBasedVideo || !_rewardBasedVideo->CanShowAd()) {
        return;
    }
    const Handle<AdmobManager> self(this);
    _rewardBasedVideo->Show([self](const Reward& /*reward*/) {
        AdmobManager* manager = self.Get();
        if (manager == nullptr) {
            return;
        }
        RewardAdAvailable = false;
        // The callback stored now, which may be newer than the one this show started with.
        if (std::function<void()> callback = std::exchange(manager->_RewardVideoCallback, nullptr)) {
            callback();
        }
        // Requested after the callback has run, because the request destroys the held ad and
        // empties its slot.
        manager->RequestRewardBasedVideo();
    });
}

void AdmobManager::LoadInterstitialAd() {
    const std::string unitId = InterstitialUnit();
    if (_interstitial) {
        _interstitial->Destroy();
        _interstitial.reset();
    }
    GetLog().Info("Loading the interstitial ad.");
    PrimaryAdNetwork* network = Network();
    if (network == nullptr) {
        return;
    }
    const Handle<AdmobManager> self(this);
    network->LoadInterstitialAd(unitId, CreateAdRequest(),
                                [self](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error) {
                                    AdmobManager* manager = self.Get();
                                    if (manager == nullptr) {
                                        return;
                                    }
                                    if (!ad || error) {
                                        manager->GetLog().Error(
                                            "interstitial ad failed to load an ad with error : " +
                                            ErrorText(error));
                                        return;
                                    }
                                    IsAdmobAvailable = true;
                                    manager->GetLog().Info("Interstitial ad loaded with response : " +
                                                           ResponseText(ad->GetResponseInfo()));
                                    manager->_interstitial = ad;
                                });
}

void AdmobManager::ShowInterstitialAd() {
    if (!TestAdShow::AdsEnabled) {
        return;
    }
    // The flag records that a load succeeded since the last show. While it is false, requests go
    // to the fallback manager, and with none alive they are dropped.
    if (!IsAdmobAvailable) {
        if (FallbackAdsManager* fallback = FallbackAdsManager::instance.Live()) {
            fallback->ShowFallbackVidAd();
        } else {
            GetLog().Warning("No fallback ad manager; this interstitial request is dropped");
        }
        return;
    }
    // Scheduled whether or not the show below succeeds, so an ad that can no longer be shown is
    // also replaced. For a show at second 0, the flag goes false at once, the new request leaves
    // at second 3, and requests in between use the fallback.
    StartRoutine(DelayLoadInterstitial());
    if (_interstitial && _interstitial->CanShowAd()) {
        IsAdmobAvailable = false;
        GetLog().Info("Showing interstitial ad.");
        _interstitial->Show();
    } else {
        GetLog().Error("Interstitial ad is not ready yet.");
    }
}

Routine AdmobManager::DelayLoadInterstitial() {
    co_await WaitSeconds(3.0);
    LoadInterstitialAd();
}

void AdmobManager::RequestBanner() {
    if (!TestAdShow::AdsEnabled) {
        return;
    }
    // Checked before the old view is destroyed, so a missing network leaves an existing banner
    // untouched.
    PrimaryAdNetwork* network = Network();
    if (network == nullptr) {
        return;
    }
    if (bannerView) {
        // Only the load sequence asks, once; a second view would leave the first on screen for good.
        bannerView->Destroy();
    }
    bannerView = network->CreateBannerView(BannerUnit(), AdSize::Banner(), AdPosition::Bottom);
    bannerView->LoadAd(CreateAdRequest());
}

void AdmobManager::ShowBanner() {
    if (bannerView) {
        bannerView->Show();
    }
}

void AdmobManager::HideBanner() {
    if (bannerView) {
        bannerView->Hide();
    }
}

// Applies the same state three times, about 0.2, 0.4 and 0.6 seconds after the start. The view is
// tested after every wait, so a banner created in between is still caught by a later pass.
Routine AdmobManager::ChangeBannerStatus(bool hide) {
    for (int i = 0; i < 3; ++i) {
        co_await WaitSeconds(0.2);
        if (bannerView) {
            if (hide) {
                bannerView->Hide();
            } else {
                bannerView->Show();
            }
        }
    }
}

// The handlers capture the manager's handle and not the ad: the ad stores them, so holding its
// shared pointer there would keep it alive through itself. Closing the ad requests the next one,
// while a failure to open is just logged.
void AdmobManager::RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad) {
    const Handle<AdmobManager> self(this);
    auto log = [self](LogLevel level, std::string text) {
        if (AdmobManager* manager = self.Get()) {
            manager->GetLog().Write(level, text);
        }
    };
    ad->OnAdPaid = [log](const AdValue& value) {
        log(LogLevel::Info,
            "App open ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
    };
    ad->OnAdImpressionRecorded = [log] { log(LogLevel::Info, "App open ad recorded an impression."); };
    ad->OnAdClicked = [log] { log(LogLevel::Info, "App open ad was clicked."); };
    ad->OnAdFullScreenContentOpened = [log] {
        log(LogLevel::Info, "App open ad full screen content opened.");
    };
    ad->OnAdFullScreenContentClosed = [self] {
        if (AdmobManager* manager = self.Get()) {
            manager->GetLog().Info("App open ad full screen content closed.");
            manager->LoadAppOpenAd();
        }
    };
    ad->OnAdFullScreenContentFailed = [log](const AdError& error) {
        log(LogLevel::Error,
            "App open ad failed to open full screen content with error : " + error.ToString());
    };
}

} // namespace pellmoor
