/*
 * Runs the second network as a chain of callbacks. The first run initialises it, the finished
 * initialisation requests the video and, if enabled, the banner, and each completed show requests
 * both full-screen placements again. Listener calls arrive through a shared relay and banner
 * callbacks through captured handles, so both look the manager up anew and do nothing once it is
 * gone. The readiness flag is shared by the whole run, while the pending reward belongs to the
 * manager: a rewarded show stores it, and that show's completion or failure takes it away.
 */
#include "game/ads/FallbackAdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <utility>

namespace pellmoor {

// One object serves as all three listeners, so initialisation, load and show requests can share a
// single pointer. Each override resolves the handle and forwards to the manager method of the same
// name, so a new listener call needs both an override here and that method. The manager owns the
// relay and the relay holds only a handle back, so they do not keep each other alive.
class FallbackAdsManager::Relay final : public FallbackInitializationListener,
                                        public FallbackLoadListener,
                                        public FallbackShowListener {
public:
    explicit Relay(Handle<FallbackAdsManager> manager) : m_Manager(std::move(manager)) {}

    void OnInitializationComplete() override {
        if (FallbackAdsManager* manager = m_Manager.Get()) {
            manager->OnInitializationComplete();
        }
    }
    void OnInitializationFailed(FallbackInitializationError error, const std::string& message) override {
        if (FallbackAdsManager* manager = m_Manager.Get()) {
            manager->OnInitializationFailed(error, message);
        }
    }
    void OnFallbackAdsAdLoaded(const std::string& placementId) override {
        if (FallbackAdsManager* manager = m_Manager.Get()) {
            manager->OnFallbackAdsAdLoaded(placementId);
        }
    }
    void OnFallbackAdsFailedToLoad(const std::string& placementId, FallbackLoadError error,
                                   const std::string& message) override {
        if (FallbackAdsManager* manager = m_Manager.Get()) {
            manager->OnFallbackAdsFailedToLoad(placementId, error, message);
        }
    }
    void OnFallbackAdsShowFailure(const std::string& placementId, FallbackShowError error,
                                  const std::string& message) override {
        if (FallbackAdsManager* manager = m_Manager.Get()) {
            manager->OnFallbackAdsShowFailure(placementId, error, message);
        }
    }
    void OnFallbackAdsShowStart(const std::string& placementId) override {
        if (FallbackAdsManager* manager = m_Manager.Get()) {
            manager->OnFallbackAdsShowStart(placementId);
        }
    }
    void OnFallbackAdsShowClick(const std::string& placementId) override {
        if (FallbackAdsManager* manager = m_Manager.Get()) {
            manager->OnFallbackAdsShowClick(placementId);
        }
    }
    void OnFallbackAdsShowComplete(const std::string& placementId,
                                   FallbackShowCompletionState state) override {
        if (FallbackAdsManager* manager = m_Manager.Get()) {
            manager->OnFallbackAdsShowComplete(placementId, state);
        }
    }

private:
    Handle<FallbackAdsManager> m_Manager;
};

FallbackAdsManager::FallbackAdsManager(const FallbackAdsManager& other)
    : Component(other), gameID(other.gameID), TestMode(other.TestMode), EnableBanner(other.EnableBanner) {}

void FallbackAdsManager::OnCreate() {
    // Registers when no live manager holds the shared handle, which also covers a run whose
    // earlier manager has been destroyed. A later copy destroys its own object and leaves the
    // registered one untouched; a repeated call on the registered one changes nothing.
    FallbackAdsManager* live = instance.Live();
    if (live == nullptr) {
        instance = Handle<FallbackAdsManager>(this);
        GetEngine().MarkSurviving(&Object());
        m_Relay = std::make_shared<Relay>(Handle<FallbackAdsManager>(this));
        return;
    }
    if (live != this) {
        GetEngine().Destroy(&Object());
    }
}

void FallbackAdsManager::OnFirstRun() {
    // A copy rejected in OnCreate must not initialise the network a second time, should its first
    // run still come.
    if (instance.Live() == this) {
        FallbackAdsInit();
    }
}

// Every request to the network goes through here first, since this also makes sure m_Relay exists
// before a caller passes it on. Null means the platform has no such network and callers then skip
// their request; the warning is logged once per manager rather than at each attempt.
FallbackAdNetwork* FallbackAdsManager::Network() {
    FallbackAdNetwork* network = GetEngine().Service<FallbackAdNetwork>();
    if (network == nullptr && !m_MissingNetworkLogged) {
        m_MissingNetworkLogged = true;
        GetLog().Warning("No fallback ad network on this platform; its ads stay off");
    }
    if (!m_Relay) {
        m_Relay = std::make_shared<Relay>(Handle<FallbackAdsManager>(this));
    }
    return network;
}

void FallbackAdsManager::FallbackAdsInit() {
    if (FallbackAdNetwork* network = Network()) {
        network->Initialize(gameID, TestMode, m_Relay);
    }
}

void FallbackAdsManager::ShowFallbackVidAd() {
    if (FallbackAdNetwork* network = Network()) {
        network->Show(VideoPlacement, m_Relay);
    }
}

// The callback is not run here: it waits in OnRewardCallback until the show ends. A request made
// before the rewarded placement has loaded is only logged, and its callback is dropped without
// being called.
void FallbackAdsManager::ShowFallbackRewardedAd(std::function<void()> callback) {
    if (!isrewardedReady) {
        GetLog().Info("$#@REWARDED ADS NOT AVAILABLE");
        return;
    }
    if (FallbackAdNetwork* network = Network()) {
        network->Show(RewardedPlacement, m_Relay);
    }
    OnRewardCallback = std::move(callback);
}

// The position is set before the load, and a loaded banner is shown through OnBannerLoaded, so
// callers need no separate ShowBannerAd. The callbacks capture a handle instead of `this` because
// the load may finish after the manager is gone.
void FallbackAdsManager::LoadBanner() {
    FallbackAdNetwork* network = Network();
    if (network == nullptr) {
        return;
    }
    network->SetBannerPosition(FallbackBannerPosition::BottomCenter);
    const Handle<FallbackAdsManager> self(this);
    FallbackBannerLoadOptions options;
    options.loadCallback = [self] {
        if (FallbackAdsManager* manager = self.Get()) {
            manager->OnBannerLoaded();
        }
    };
    options.errorCallback = [self](const std::string& message) {
        if (FallbackAdsManager* manager = self.Get()) {
            manager->OnBannerError(message);
        }
    };
    network->LoadBanner(BannerPlacement, std::move(options));
}

void FallbackAdsManager::ShowBannerAd() {
    FallbackAdNetwork* network = Network();
    if (network == nullptr) {
        return;
    }
    const Handle<FallbackAdsManager> self(this);
    FallbackBannerOptions options;
    options.clickCallback = [self] {
        if (FallbackAdsManager* manager = self.Get()) {
            manager->OnBannerClicked();
        }
    };
    options.hideCallback = [self] {
        if (FallbackAdsManager* manager = self.Get()) {
            manager->OnBannerHidden();
        }
    };
    options.showCallback = [self] {
        if (FallbackAdsManager* manager = self.Get()) {
            manager->OnBannerShown();
        }
    };
    network->ShowBanner(BannerPlacement, std::move(options));
}

void FallbackAdsManager::HideBannerAd() {
    if (FallbackAdNetwork* network = Network()) {
        network->HideBanner(false);
    }
}

void FallbackAdsManager::OnInitializationComplete() {
    GetLog().Info("$#@Initialization Complete");
    if (FallbackAdNetwork* network = Network()) {
        network->Load(VideoPlacement, m_Relay);
    }
    if (EnableBanner) {
        LoadBanner();
    }
}

void FallbackAdsManager::OnInitializationFailed(FallbackInitializationError error,
                                                const std::string& message) {
    GetLog().Info("$#@Initialization Failed: " + std::string(FallbackName(error)) + " " + message);
}

void FallbackAdsManager::OnFallbackAdsAdLoaded(const std::string& placementId) {
    GetLog().Info("$#Ad Loaded: " + placementId);
    if (placementId == RewardedPlacement) {
        isrewardedReady = true;
    }
}

void FallbackAdsManager::OnFallbackAdsFailedToLoad(const std::string& placementId, FallbackLoadError error,
                                                   const std::string& message) {
    GetLog().Info("$#@Error loading Ad Unit: " + placementId + " " + std::string(FallbackName(error)) + " " +
                  message);
}

void FallbackAdsManager::OnFallbackAdsShowFailure(const std::string& placementId, FallbackShowError error,
                                                  const std::string& message) {
    GetLog().Info("$#@Error showing Ad Unit: " + placementId + " " + std::string(FallbackName(error)) + " " +
                  message);
    // The rewarded show this reward waited for has ended without being watched.
    if (placementId == RewardedPlacement) {
        OnRewardCallback = nullptr;
    }
}

void FallbackAdsManager::OnFallbackAdsShowStart(const std::string& /*placementId*/) {}

void FallbackAdsManager::OnFallbackAdsShowClick(const std::string& /*placementId*/) {}

void FallbackAdsManager::OnFallbackAdsShowComplete(const std::string& placementId,
                                                   FallbackShowCompletionState state) {
    GetLog().Info("OnFallbackAdsShowComplete: [" + std::string(FallbackName(state)) + "]");
    const bool completed = state == FallbackShowCompletionState::Completed;
    // Only a rewarded video watched to the end pays; ending it any other way forfeits the reward, so
    // it can never be paid out by some later interstitial.
    if (placementId == RewardedPlacement) {
        // Emptied before the call, so one show pays at most once and a reward that stores a new
        // callback does not have it wiped afterwards. The test of `reward` matters because calling
        // an empty function would throw. A rewarded show ending Completed runs the callback, one
        // ending otherwise discards it, and a finished interstitial video leaves it where it is.
        std::function<void()> reward = std::exchange(OnRewardCallback, nullptr);
        if (completed && reward) {
            reward();
        }
    }
    if (!completed) {
        return;
    }
    // Reached for either placement, since a completed interstitial video also renews both. The
    // flag goes down before the loads are requested, so that a load reported straight away can set
    // it again; in the reverse order that result would be lost.
    isrewardedReady = false;
    if (FallbackAdNetwork* network = Network()) {
        network->Load(RewardedPlacement, m_Relay);
        network->Load(VideoPlacement, m_Relay);
    }
}

void FallbackAdsManager::OnBannerLoaded() {
    GetLog().Info("$#@Banner loaded");
    ShowBannerAd();
}

void FallbackAdsManager::OnBannerError(const std::string& message) {
    GetLog().Info("$#@Banner Error: " + message);
}

} // namespace pellmoor
