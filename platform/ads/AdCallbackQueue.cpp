#include "platform/ads/AdCallbackQueue.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <vector>

namespace pellmoor {

struct AdCallbackQueue::State {
    struct Entry {
        double due = 0.0;
        std::uint64_t postedFrame = 0;
        std::uint64_t order = 0;
        std::function<void()> callback;
    };

    explicit State(Engine& owner, std::string name) : engine(owner), pumpName(std::move(name)) {}

    void RunDue() {
        const std::uint64_t frame = engine.FrameCount();
        const double now = engine.Time();
        // Taken out first: a callback may post more, which must wait for a later frame anyway.
        std::vector<Entry> due;
        auto ready = [&](const Entry& entry) { return entry.postedFrame < frame && now >= entry.due - 1e-9; };
        for (auto it = entries.begin(); it != entries.end();) {
            if (ready(*it)) {
                due.push_back(std::move(*it));
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (Entry& entry : due) {
            entry.callback();
        }
    }

    Engine& engine;
    std::string pumpName;
    Handle<SceneObject> pump;
    std::vector<Entry> entries;
    std::uint64_t nextOrder = 0;
    std::function<void(bool)> appState;
};

namespace {

// Runs the queue in the update step and passes the app's background and foreground on. It only
// watches the queue: a network torn down before the engine leaves it with nothing to do.
class AdCallbackPump final : public Component {
public:
    std::weak_ptr<AdCallbackQueue::State> state;

    void OnUpdate() override {
        if (auto live = state.lock()) {
            live->RunDue();
        }
    }
    void OnAppBackground(bool inBackground) override {
        auto live = state.lock();
        if (live && live->appState) {
            // A copy, so a listener that replaces itself does not pull the rug from under its call.
            auto listener = live->appState;
            listener(inBackground);
        }
    }
};

} // namespace

AdCallbackQueue::AdCallbackQueue(Engine& engine, std::string pumpName)
    : m_State(std::make_shared<State>(engine, std::move(pumpName))) {}

AdCallbackQueue::~AdCallbackQueue() = default;

Engine& AdCallbackQueue::GetEngine() const {
    return m_State->engine;
}

void AdCallbackQueue::EnsurePump() {
    if (m_State->pump) {
        return;
    }
    Engine& engine = m_State->engine;
    SceneObject* object = engine.CreateObject(m_State->pumpName);
    engine.MarkSurviving(object);
    object->AddComponent<AdCallbackPump>()->state = m_State;
    m_State->pump = Handle<SceneObject>(object);
}

void AdCallbackQueue::Post(double delaySeconds, std::function<void()> callback) {
    EnsurePump();
    State& state = *m_State;
    state.entries.push_back({state.engine.Time() + std::max(0.0, delaySeconds), state.engine.FrameCount(),
                             state.nextOrder++, std::move(callback)});
}

void AdCallbackQueue::SetAppStateListener(std::function<void(bool inBackground)> listener) {
    EnsurePump();
    m_State->appState = std::move(listener);
}

size_t AdCallbackQueue::PendingCount() const {
    return m_State->entries.size();
}

} // namespace pellmoor
