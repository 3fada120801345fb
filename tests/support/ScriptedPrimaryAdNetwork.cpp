/*
 * Plays an ad network whose loads end as queued scripts say and whose ads a test drives by hand. A
 * filled load makes an ad object for the caller and a state record that the network keeps; both
 * sides work on that record, so a test can inspect or steer an ad it does not own. Full-screen
 * events go through the callback queue, while banner changes and app state changes take effect at
 * once. Ads and banner views can outlive the network, so they test a weak flag before using their
 * pointer to it.
 */
#include "tests/support/ScriptedPrimaryAdNetwork.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace pellmoor {

namespace {

// The result is joined to a verb to make the recorded call names, such as "LoadRewardedAd" or
// "DestroyAppOpenAd", so tests that count calls depend on these spellings.
const char* FormatName(PrimaryAdFormat format) {
    switch (format) {
    case PrimaryAdFormat::AppOpen:
        return "AppOpenAd";
    case PrimaryAdFormat::Rewarded:
        return "RewardedAd";
    case PrimaryAdFormat::Interstitial:
        break;
    }
    return "InterstitialAd";
}

using AdState = ScriptedPrimaryAdNetwork::AdState;

// The behaviour common to the three full-screen formats, with `Base` as the interface to fill in.
// Objects must be owned by a shared_ptr, as Load makes them, because Present calls
// shared_from_this.
template <class Base>
class ScriptedAd : public Base, public std::enable_shared_from_this<ScriptedAd<Base>> {
public:
    ScriptedAd(ScriptedPrimaryAdNetwork* network, std::weak_ptr<bool> alive, std::shared_ptr<AdState> state,
               int serial)
        : m_Network(network), m_Alive(std::move(alive)), m_State(std::move(state)), m_Serial(serial) {}

    bool CanShowAd() const override { return m_State->canShow && !m_State->destroyed; }
    void Destroy() override {
        m_State->destroyed = true;
        // The record is marked destroyed in any case; only the note needs a living network.
        if (!m_Alive.expired()) {
            m_Network->Note(std::string("Destroy") + FormatName(m_State->format), m_State->unitId);
        }
    }
    std::optional<ResponseInfo> GetResponseInfo() const override {
        return ResponseInfo{"scripted-" + std::to_string(m_Serial), "scripted network"};
    }

protected:
    void Present(std::function<void(const Reward&)> onReward) {
        if (m_Alive.expired()) {
            return;
        }
        m_Network->Note(std::string("Show") + FormatName(m_State->format), m_State->unitId);
        // The posted callbacks hold the ad itself, so it survives until they run even if the
        // caller lets go of it right after Show. Its handlers are looked up at that point, so one
        // set after Show still counts.
        auto self = this->shared_from_this();
        if (!CanShowAd()) {
            m_Network->Queue().Post(0.0, [self] {
                if (self->OnAdFullScreenContentFailed) {
                    self->OnAdFullScreenContentFailed(AdError{"The ad cannot be shown."});
                }
            });
            return;
        }
        ++m_State->shows;
        // An ad shows once: a second Show leaves `shows` at 1 and posts the failure instead.
        m_State->canShow = false;
        // Kept in the shared record so that EarnReward can call it later, when the test decides
        // that the reward is due.
        m_State->onReward = std::move(onReward);
        // One delivery reports opened, impression and paid in that order; closing is left to the
        // test through Close.
        m_Network->Queue().Post(0.0, [self] {
            if (self->OnAdFullScreenContentOpened) {
                self->OnAdFullScreenContentOpened();
            }
            if (self->OnAdImpressionRecorded) {
                self->OnAdImpressionRecorded();
            }
            if (self->OnAdPaid) {
                self->OnAdPaid(AdValue{2500, "EUR"});
            }
        });
    }

private:
    ScriptedPrimaryAdNetwork* m_Network;
    std::weak_ptr<bool> m_Alive;
    std::shared_ptr<AdState> m_State;
    int m_Serial;
};

class ScriptedInterstitialAd final : public ScriptedAd<InterstitialAd> {
public:
    using ScriptedAd::ScriptedAd;
    // An empty reward function, which EarnReward tests for, so earning on this format does
    // nothing.
    void Show() override { Present({}); }
};

class ScriptedAppOpenAd final : public ScriptedAd<AppOpenAd> {
public:
    using ScriptedAd::ScriptedAd;
    void Show() override { Present({}); }
};

class ScriptedRewardedAd final : public ScriptedAd<RewardedAd> {
public:
    using ScriptedAd::ScriptedAd;
    void Show(std::function<void(const Reward&)> onReward) override { Present(std::move(onReward)); }
};

// Writes straight to the record it shares with the network, without the queue, so a test sees the
// new visibility or load count as soon as the call returns.
class ScriptedBannerView final : public BannerView {
public:
    ScriptedBannerView(ScriptedPrimaryAdNetwork* network, std::weak_ptr<bool> alive,
                       std::shared_ptr<ScriptedPrimaryAdNetwork::BannerState> state)
        : m_Network(network), m_Alive(std::move(alive)), m_State(std::move(state)) {}
    void LoadAd(const AdRequest& /*request*/) override {
        ++m_State->loads;
        Note("LoadBannerAd");
    }
    void Show() override {
        m_State->visible = true;
        Note("ShowBanner");
    }
    void Hide() override {
        m_State->visible = false;
        Note("HideBanner");
    }
    void Destroy() override {
        m_State->destroyed = true;
        Note("DestroyBanner");
    }

private:
    void Note(const char* name) {
        if (!m_Alive.expired()) {
            m_Network->Note(name, m_State->unitId);
        }
    }
    ScriptedPrimaryAdNetwork* m_Network;
    std::weak_ptr<bool> m_Alive;
    std::shared_ptr<ScriptedPrimaryAdNetwork::BannerState> m_State;
};

} // namespace

ScriptedPrimaryAdNetwork::ScriptedPrimaryAdNetwork(Engine& engine)
    : m_Engine(engine), m_Queue(engine, "ScriptedPrimaryAdNetwork") {}

ScriptedPrimaryAdNetwork::~ScriptedPrimaryAdNetwork() = default;

void ScriptedPrimaryAdNetwork::Note(const std::string& name, const std::string& unitId) {
    m_Calls.push_back({name, unitId, m_Engine.Time()});
}

void ScriptedPrimaryAdNetwork::QueueLoad(PrimaryAdFormat format, LoadScript script) {
    m_Scripts[format].push_back(std::move(script));
}

ScriptedPrimaryAdNetwork::LoadScript ScriptedPrimaryAdNetwork::NextScript(PrimaryAdFormat format) {
    std::deque<LoadScript>& scripts = m_Scripts[format];
    // With nothing queued, the defaults of LoadScript decide how the load ends.
    if (scripts.empty()) {
        return {};
    }
    LoadScript next = std::move(scripts.front());
    scripts.pop_front();
    return next;
}

int ScriptedPrimaryAdNetwork::CountCalls(const std::string& name) const {
    return static_cast<int>(
        std::count_if(m_Calls.begin(), m_Calls.end(), [&](const Call& c) { return c.name == name; }));
}

std::vector<std::string> ScriptedPrimaryAdNetwork::CallNames() const {
    std::vector<std::string> names;
    for (const Call& call : m_Calls) {
        names.push_back(call.name);
    }
    return names;
}

std::shared_ptr<ScriptedPrimaryAdNetwork::AdState>
ScriptedPrimaryAdNetwork::LastAd(PrimaryAdFormat format) const {
    // Searches from the newest. Only ads whose load filled are listed, and destroyed ones are
    // still found because just the format is compared; null when there is none.
    for (auto it = m_Ads.rbegin(); it != m_Ads.rend(); ++it) {
        if ((*it)->format == format) {
            return *it;
        }
    }
    return nullptr;
}

void ScriptedPrimaryAdNetwork::SendAppState(AppState state) {
    // Walks a copy, since a handler may add or remove handlers while it runs. The lookup skips one
    // removed during the round, and one added waits for the next state.
    const auto handlers = m_AppHandlers;
    for (const auto& [id, handler] : handlers) {
        if (m_AppHandlers.count(id) != 0) {
            handler(state);
        }
    }
}

void ScriptedPrimaryAdNetwork::Close(const std::shared_ptr<AdState>& ad) {
    m_Queue.Post(0.0, [ad] {
        // The record refers to its ad weakly, so if the game has dropped the ad by the time this
        // runs, nobody is told.
        if (auto owner = ad->owner.lock(); owner && owner->OnAdFullScreenContentClosed) {
            owner->OnAdFullScreenContentClosed();
        }
    });
}

void ScriptedPrimaryAdNetwork::EarnReward(const std::shared_ptr<AdState>& ad) {
    m_Queue.Post(0.0, [ad] {
        // Goes through the record and not the ad, so the reward arrives even when the ad object is
        // gone. It is independent of Close, which lets a test send the two in either order.
        if (ad->onReward) {
            ad->onReward(Reward{"reward", 1.0});
        }
    });
}

void ScriptedPrimaryAdNetwork::Click(const std::shared_ptr<AdState>& ad) {
    m_Queue.Post(0.0, [ad] {
        if (auto owner = ad->owner.lock(); owner && owner->OnAdClicked) {
            owner->OnAdClicked();
        }
    });
}

void ScriptedPrimaryAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    Note("Initialize");
    m_Queue.Post(initSeconds, [onComplete] {
        if (onComplete) {
            onComplete({true, "Ready"});
        }
    });
}

void ScriptedPrimaryAdNetwork::SetiOSAppPauseOnBackground(bool pause) {
    Note(pause ? "SetiOSAppPauseOnBackground(true)" : "SetiOSAppPauseOnBackground(false)");
}

AppStateHandlerId ScriptedPrimaryAdNetwork::AddAppStateHandler(std::function<void(AppState)> handler) {
    Note("AddAppStateHandler");
    // The counter only moves forward, so the id of a removed handler is not given to the next one.
    const AppStateHandlerId id = m_NextHandler++;
    m_AppHandlers[id] = std::move(handler);
    return id;
}

void ScriptedPrimaryAdNetwork::RemoveAppStateHandler(AppStateHandlerId id) {
    Note("RemoveAppStateHandler");
    m_AppHandlers.erase(id);
}

// `Ad` is the interface the caller receives and `Impl` the scripted class built for it. `onLoaded`
// must hold a function, as it is called untested on both outcomes.
template <class Ad, class Impl>
void ScriptedPrimaryAdNetwork::Load(PrimaryAdFormat format, const std::string& unitId,
                                    AdLoadCallback<Ad> onLoaded) {
    Note(std::string("Load") + FormatName(format), unitId);
    // Taken at the call and not at delivery, so scripts match loads in the order asked: with
    // delays of 5 s and 1 s the second load ends first but keeps its own result.
    const LoadScript script = NextScript(format);
    m_Queue.Post(script.seconds, [this, format, unitId, onLoaded, script] {
        if (!script.fills) {
            onLoaded(nullptr, LoadAdError{script.error});
            return;
        }
        auto state = std::make_shared<AdState>();
        state->format = format;
        state->unitId = unitId;
        // The serial is the number of earlier filled ads plus one: the first gets 1 and reports
        // "scripted-1", and failed loads use no number.
        auto ad = std::make_shared<Impl>(this, m_Alive, state, static_cast<int>(m_Ads.size()) + 1);
        state->owner = ad;
        // Listed before the callback runs, so LastAd already finds the ad from inside it. The
        // callback must keep the pointer it is given, or the ad ends with this delivery and only
        // its record stays.
        m_Ads.push_back(state);
        onLoaded(ad, std::nullopt);
    });
}

void ScriptedPrimaryAdNetwork::LoadAppOpenAd(const std::string& unitId, ScreenOrientation /*orientation*/,
                                             const AdRequest& /*request*/,
                                             AdLoadCallback<AppOpenAd> onLoaded) {
    Load<AppOpenAd, ScriptedAppOpenAd>(PrimaryAdFormat::AppOpen, unitId, std::move(onLoaded));
}

void ScriptedPrimaryAdNetwork::LoadInterstitialAd(const std::string& unitId, const AdRequest& /*request*/,
                                                  AdLoadCallback<InterstitialAd> onLoaded) {
    Load<InterstitialAd, ScriptedInterstitialAd>(PrimaryAdFormat::Interstitial, unitId, std::move(onLoaded));
}

void ScriptedPrimaryAdNetwork::LoadRewardedAd(const std::string& unitId, const AdRequest& /*request*/,
                                              AdLoadCallback<RewardedAd> onLoaded) {
    Load<RewardedAd, ScriptedRewardedAd>(PrimaryAdFormat::Rewarded, unitId, std::move(onLoaded));
}

std::shared_ptr<BannerView> ScriptedPrimaryAdNetwork::CreateBannerView(const std::string& unitId, AdSize size,
                                                                       AdPosition position) {
    Note("CreateBannerView", unitId);
    // A new record for each view: the network follows the newest, while an older view keeps
    // writing to its own.
    m_Banner = std::make_shared<BannerState>();
    m_Banner->unitId = unitId;
    m_Banner->size = size;
    m_Banner->position = position;
    return std::make_shared<ScriptedBannerView>(this, m_Alive, m_Banner);
}

} // namespace pellmoor
