// Delivery of ad network callbacks on the engine thread. Both stand-in networks (and their scripted
// test twins) post every callback here instead of calling the game back at once: the game relies on
// callbacks arriving on the main thread, and never inside the call that caused them, so a callback
// can start routines and change state without surprising the caller halfway through its own work.
// Limits: a callback runs in the update step of the first frame after the one it was posted in
// whose game time has reached the delay (the engine's wait rule, S − 1e-9); callbacks that fall due
// in one frame run in due order, then posting order. The queue drives itself with a small surviving
// scene object made on first use; it also hands the app's background and foreground to whoever
// listens, as a phone's OS tells an SDK. Dependencies: the engine only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace pellmoor {

class Engine;

class AdCallbackQueue {
public:
    // `pumpName` names the scene object that runs the queue each frame.
    AdCallbackQueue(Engine& engine, std::string pumpName);
    ~AdCallbackQueue();
    AdCallbackQueue(const AdCallbackQueue&) = delete;
    AdCallbackQueue& operator=(const AdCallbackQueue&) = delete;

    void Post(double delaySeconds, std::function<void()> callback);
    // Called with true when the app goes to the background, false when it comes back; at once,
    // in the frame's event step, like the OS notification it stands for.
    void SetAppStateListener(std::function<void(bool inBackground)> listener);
    size_t PendingCount() const;
    Engine& GetEngine() const;

    struct State;

private:
    void EnsurePump();
    std::shared_ptr<State> m_State;
};

} // namespace pellmoor
