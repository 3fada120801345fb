// A primary ad network for tests: every call is written down (with the game time it came at), loads
// end as the test scripted them, and what a player would do to a shown ad (close it, earn its reward)
// or what the OS does (background, foreground) the test does by hand. Nothing is drawn.
// Callbacks still arrive as the real contract says: on the engine thread, in a later frame than the
// call, through the same delivery queue as the simulation.
// Limits: an unscripted load fills after 0 s (the next frame); initialisation completes after
// `initSeconds`. Dependencies: the engine, AdCallbackQueue.
#pragma once

#include "platform/ads/AdCallbackQueue.h"
#include "platform/ads/PrimaryAdNetwork.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pellmoor {

class Engine;

enum class PrimaryAdFormat { AppOpen, Interstitial, Rewarded };

class ScriptedPrimaryAdNetwork final : public PrimaryAdNetwork {
public:
    struct Call {
        std::string name;
        std::string unitId;
        double time = 0.0;
    };
    struct LoadScript {
        bool fills = true;
        std::string error = "No ad to show.";
        double seconds = 0.0;
    };
    // One ad object the network handed out, as the test sees it.
    struct AdState {
        PrimaryAdFormat format = PrimaryAdFormat::Interstitial;
        std::string unitId;
        bool canShow = true; // the test may take it away; a show takes it away too
        int shows = 0;
        bool destroyed = false;
        std::function<void(const Reward&)> onReward;
        std::weak_ptr<FullScreenAd> owner; // the object itself, while the game holds it
    };
    struct BannerState {
        std::string unitId;
        AdSize size;
        AdPosition position = AdPosition::Bottom;
        int loads = 0;
        bool visible = true;
        bool destroyed = false;
    };

    explicit ScriptedPrimaryAdNetwork(Engine& engine);
    ~ScriptedPrimaryAdNetwork() override;

    // Scripting
    double initSeconds = 0.0;
    void QueueLoad(PrimaryAdFormat format, LoadScript script);

    // What happened
    const std::vector<Call>& Calls() const { return m_Calls; }
    int CountCalls(const std::string& name) const;
    std::vector<std::string> CallNames() const;
    // The most recent ad of that format handed out, or null.
    std::shared_ptr<AdState> LastAd(PrimaryAdFormat format) const;
    std::shared_ptr<BannerState> Banner() const { return m_Banner; }
    size_t AppStateHandlers() const { return m_AppHandlers.size(); }

    // What the player or the OS does
    void SendAppState(AppState state);
    // The shown ad's player closes it: the closed event follows in the next frame.
    void Close(const std::shared_ptr<AdState>& ad);
    // The rewarded ad's player has watched long enough.
    void EarnReward(const std::shared_ptr<AdState>& ad);
    void Click(const std::shared_ptr<AdState>& ad);

    // PrimaryAdNetwork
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

    // Used by the ad objects it hands out.
    void Note(const std::string& name, const std::string& unitId = {});
    AdCallbackQueue& Queue() { return m_Queue; }

private:
    LoadScript NextScript(PrimaryAdFormat format);
    template <class Ad, class Impl>
    void Load(PrimaryAdFormat format, const std::string& unitId, AdLoadCallback<Ad> onLoaded);

    Engine& m_Engine;
    AdCallbackQueue m_Queue;
    std::vector<Call> m_Calls;
    std::map<PrimaryAdFormat, std::deque<LoadScript>> m_Scripts;
    std::vector<std::shared_ptr<AdState>> m_Ads;
    std::shared_ptr<BannerState> m_Banner;
    std::map<AppStateHandlerId, std::function<void(AppState)>> m_AppHandlers;
    AppStateHandlerId m_NextHandler = 1;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace pellmoor
