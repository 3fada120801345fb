/*
 * Stands in for an ad network by recording each request and posting its outcome to a callback
 * queue, so that listeners do not run inside the call that caused them. Initialisation moves
 * m_Init to ready or failed, a filled load marks its placement ready, and a show uses that up and
 * stays under way until FinishShow. Full-screen shows and the banner keep separate state, and both
 * need a successful initialisation before they can load.
 */
#include "tests/support/ScriptedFallbackAdNetwork.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <utility>

namespace pellmoor {

ScriptedFallbackAdNetwork::ScriptedFallbackAdNetwork(Engine& engine)
    : m_Engine(engine), m_Queue(engine, "ScriptedFallbackAdNetwork") {}

ScriptedFallbackAdNetwork::~ScriptedFallbackAdNetwork() = default;

void ScriptedFallbackAdNetwork::Note(const std::string& name, const std::string& placementId) {
    m_Calls.push_back({name, placementId, m_Engine.Time()});
}

void ScriptedFallbackAdNetwork::QueueLoad(const std::string& placementId, LoadScript script) {
    // Scripts are kept per placement and used in the order they were queued, one for each Load.
    m_Scripts[placementId].push_back(std::move(script));
}

int ScriptedFallbackAdNetwork::CountCalls(const std::string& name, const std::string& placementId) const {
    return static_cast<int>(std::count_if(m_Calls.begin(), m_Calls.end(), [&](const Call& call) {
        // An empty placement matches every call of that name, whichever placement it was for.
        return call.name == name && (placementId.empty() || call.placementId == placementId);
    }));
}

bool ScriptedFallbackAdNetwork::IsReady(const std::string& placementId) const {
    const auto found = m_Ready.find(placementId);
    return found != m_Ready.end() && found->second;
}

void ScriptedFallbackAdNetwork::FinishShow(FallbackShowCompletionState state) {
    if (m_Showing.empty()) {
        return;
    }
    // The show is cleared before the completion is posted, so the listener can start another show
    // without being told that one is already showing, and a second FinishShow does nothing.
    auto listener = std::exchange(m_ShowListener, nullptr);
    const std::string placementId = std::exchange(m_Showing, {});
    m_Queue.Post(0.0, [listener, placementId, state] {
        if (listener) {
            listener->OnFallbackAdsShowComplete(placementId, state);
        }
    });
}

void ScriptedFallbackAdNetwork::ClickShow() {
    if (m_Showing.empty()) {
        return;
    }
    // Copies the listener instead of taking it, since a click leaves the show running: it can be
    // clicked again and still has to be finished.
    m_Queue.Post(0.0, [listener = m_ShowListener, placementId = m_Showing] {
        if (listener) {
            listener->OnFallbackAdsShowClick(placementId);
        }
    });
}

void ScriptedFallbackAdNetwork::Initialize(const std::string& gameId, bool testMode,
                                           std::shared_ptr<FallbackInitializationListener> listener) {
    Note("Initialize");
    m_GameId = gameId;
    m_TestMode = testMode;
    m_Init = Init::Initializing;
    // The delay is read now but the outcome only when the callback runs, so a test can still
    // change `initSucceeds` in between.
    m_Queue.Post(initSeconds, [this, listener] {
        m_Init = initSucceeds ? Init::Ready : Init::Failed;
        if (!listener) {
            return;
        }
        if (initSucceeds) {
            listener->OnInitializationComplete();
        } else {
            listener->OnInitializationFailed(initError, initMessage);
        }
    });
}

void ScriptedFallbackAdNetwork::Load(const std::string& placementId,
                                     std::shared_ptr<FallbackLoadListener> listener) {
    Note("Load", placementId);
    LoadScript script;
    if (auto& scripts = m_Scripts[placementId]; !scripts.empty()) {
        script = std::move(scripts.front());
        scripts.pop_front();
    }
    // Judged at the time of the call: a load asked for during initialisation fails even if that
    // ends before the answer arrives. The queued script has been used up by then.
    if (m_Init != Init::Ready) {
        script = {false, FallbackLoadError::Initialize, "Not initialized.", 0.0};
    }
    m_Queue.Post(script.seconds, [this, listener, placementId, script] {
        if (script.fills) {
            // Marked ready before the listener hears of it, so that it can call Show straight from
            // its callback.
            m_Ready[placementId] = true;
        }
        if (!listener) {
            return;
        }
        if (script.fills) {
            listener->OnFallbackAdsAdLoaded(placementId);
        } else {
            listener->OnFallbackAdsFailedToLoad(placementId, script.error, script.message);
        }
    });
}

void ScriptedFallbackAdNetwork::Show(const std::string& placementId,
                                     std::shared_ptr<FallbackShowListener> listener) {
    Note("Show", placementId);
    auto fail = [&](FallbackShowError error, std::string message) {
        // Captures by value, because the callback runs after Show has returned and its arguments
        // are gone.
        m_Queue.Post(0.0, [listener, placementId, error, message] {
            if (listener) {
                listener->OnFallbackAdsShowFailure(placementId, error, message);
            }
        });
    };
    if (m_Init != Init::Ready) {
        fail(FallbackShowError::NotInitialized, "Not initialized.");
        return;
    }
    // Readiness is checked before a running show: while A is showing, an unloaded B gets NotReady,
    // and only a loaded B gets AlreadyShowing, which leaves B ready for later.
    if (!IsReady(placementId)) {
        fail(FallbackShowError::NotReady, "Placement " + placementId + " is not ready.");
        return;
    }
    if (!m_Showing.empty()) {
        fail(FallbackShowError::AlreadyShowing, "Another ad is already showing.");
        return;
    }
    // One load pays for one show; the placement needs another filled load before it can be shown
    // again.
    m_Ready[placementId] = false;
    m_Showing = placementId;
    m_ShowListener = listener;
    m_Queue.Post(0.0, [listener, placementId] {
        if (listener) {
            listener->OnFallbackAdsShowStart(placementId);
        }
    });
}

void ScriptedFallbackAdNetwork::SetBannerPosition(FallbackBannerPosition position) {
    Note("SetBannerPosition");
    m_BannerPosition = position;
}

void ScriptedFallbackAdNetwork::LoadBanner(const std::string& placementId,
                                           FallbackBannerLoadOptions options) {
    Note("LoadBanner", placementId);
    // Settled at the call, so changing `bannerFills` afterwards affects only later loads.
    const bool fills = bannerFills && m_Init == Init::Ready;
    m_Queue.Post(0.0, [this, placementId, options, fills] {
        if (!fills) {
            if (options.errorCallback) {
                options.errorCallback(m_Init == Init::Ready ? "No fill." : "Not initialized.");
            }
            return;
        }
        // One name is held, so loading a second placement replaces the first, and ShowBanner then
        // ignores the first.
        m_BannerLoaded = placementId;
        if (options.loadCallback) {
            options.loadCallback();
        }
    });
}

void ScriptedFallbackAdNetwork::ShowBanner(const std::string& placementId, FallbackBannerOptions options) {
    Note("ShowBanner", placementId);
    if (m_BannerLoaded != placementId) {
        return;
    }
    m_BannerShown = true;
    m_BannerOptions = std::move(options);
    if (m_BannerOptions.showCallback) {
        m_Queue.Post(0.0, m_BannerOptions.showCallback);
    }
}

void ScriptedFallbackAdNetwork::HideBanner(bool destroy) {
    Note(destroy ? "HideBanner(destroy)" : "HideBanner");
    // The hide callback follows only a real change from shown to hidden, so hiding twice reports
    // once. Destroying also forgets the load, and the banner must be loaded again before it can
    // show.
    const bool wasShown = std::exchange(m_BannerShown, false);
    if (destroy) {
        m_BannerLoaded.clear();
    }
    if (wasShown && m_BannerOptions.hideCallback) {
        m_Queue.Post(0.0, m_BannerOptions.hideCallback);
    }
}

} // namespace pellmoor
