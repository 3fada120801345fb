// Running work later on the page's own event loop, the one thread a page has: what the desktop
// hands to worker threads (task continuations of the remote parameters) runs here between frames,
// never inside one, so the game sees the same order of events as on the desktop.
// Limits: first in, first out; after Shutdown nothing more is taken and what waits is dropped.
// Dependencies: the page (emscripten).
#pragma once

#include "platform/remote_config/Task.h"

#include <functional>
#include <memory>

namespace pellmoor::browser {

class EventLoopExecutor final : public Executor {
public:
    EventLoopExecutor();
    ~EventLoopExecutor() override;
    EventLoopExecutor(const EventLoopExecutor&) = delete;
    EventLoopExecutor& operator=(const EventLoopExecutor&) = delete;

    bool Post(std::function<void()> job) override;
    void Shutdown();

    struct Queue;

private:
    std::shared_ptr<Queue> m_Queue;
};

} // namespace pellmoor::browser
