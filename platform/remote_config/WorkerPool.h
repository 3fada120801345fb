// A small pool of worker threads of our own: runs the remote configuration's blocking transfers and
// every continuation of its tasks, so none of that work ever lands on the engine thread.
// Limits: first in, first out, no priorities; a job that blocks holds its thread. Shutdown drains
// every queued job, including jobs those jobs post, before it joins, so a continuation chain that
// has begun always ends; Stopping() lets long jobs (transfers) give up early while it does.
// Dependencies: the standard library only.
#pragma once

#include "platform/remote_config/Task.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pellmoor {

class WorkerPool final : public Executor {
public:
    explicit WorkerPool(std::size_t threadCount);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    bool Post(std::function<void()> job) override;
    // Finishes the queue, then joins the threads. Later posts are refused. Safe to call twice; never
    // from one of the pool's own threads.
    void Shutdown();
    bool Stopping() const { return m_Stopping.load(std::memory_order_acquire); }

private:
    void RunWorker();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<std::function<void()>> m_Queue;
    std::vector<std::thread> m_Threads;
    std::size_t m_Busy = 0;
    bool m_Closing = false;
    bool m_Closed = false;
    std::atomic<bool> m_Stopping{false};
};

} // namespace pellmoor
