// Jobs queued for the page's event loop (EventLoop.h).
#include "platform/browser/EventLoop.h"

#include <deque>
#include <emscripten.h>

namespace pellmoor::browser {

struct EventLoopExecutor::Queue {
    std::deque<std::function<void()>> jobs;
    bool open = true;
    bool scheduled = false;
};

namespace {

void RunQueued(void* user) {
    // The queue outlives a shut-down executor while a call is scheduled; it is freed here then.
    auto* held = static_cast<std::shared_ptr<EventLoopExecutor::Queue>*>(user);
    const std::shared_ptr<EventLoopExecutor::Queue> queue = *held;
    delete held;
    queue->scheduled = false;
    // Jobs that post jobs run in a later turn, so a chain cannot starve the frames.
    std::deque<std::function<void()>> now;
    now.swap(queue->jobs);
    for (auto& job : now) {
        if (!queue->open) {
            break;
        }
        job();
    }
}

} // namespace

EventLoopExecutor::EventLoopExecutor() : m_Queue(std::make_shared<Queue>()) {}

EventLoopExecutor::~EventLoopExecutor() {
    Shutdown();
}

bool EventLoopExecutor::Post(std::function<void()> job) {
    if (!m_Queue->open) {
        return false;
    }
    m_Queue->jobs.push_back(std::move(job));
    if (!m_Queue->scheduled) {
        m_Queue->scheduled = true;
        emscripten_async_call(&RunQueued, new std::shared_ptr<Queue>(m_Queue), 0);
    }
    return true;
}

void EventLoopExecutor::Shutdown() {
    m_Queue->open = false;
    m_Queue->jobs.clear();
}

} // namespace pellmoor::browser
