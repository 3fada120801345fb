// The worker pool's threads: first in, first out, draining the queue before they end.
// Dependencies: the standard library only.
// Built for the desktop only: the page has no threads, and nothing there starts a pool.
#include "platform/remote_config/WorkerPool.h"

#include <algorithm>
#include <utility>

namespace pellmoor {

WorkerPool::WorkerPool(std::size_t threadCount) {
    threadCount = std::max<std::size_t>(threadCount, 1);
    m_Threads.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i) {
        m_Threads.emplace_back([this] { RunWorker(); });
    }
}

WorkerPool::~WorkerPool() {
    Shutdown();
}

bool WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_Mutex);
        if (m_Closed) {
            return false;
        }
        m_Queue.push_back(std::move(job));
    }
    m_Wake.notify_one();
    return true;
}

void WorkerPool::Shutdown() {
    m_Stopping.store(true, std::memory_order_release);
    {
        std::lock_guard lock(m_Mutex);
        if (m_Closed) {
            return;
        }
        m_Closing = true;
    }
    m_Wake.notify_all();
    for (auto& thread : m_Threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    std::lock_guard lock(m_Mutex);
    m_Closed = true;
    m_Queue.clear();
}

void WorkerPool::RunWorker() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        // A busy worker may still post follow-up work, so the pool only winds down once the queue is
        // empty and nobody is running.
        m_Wake.wait(lock, [this] { return !m_Queue.empty() || (m_Closing && m_Busy == 0); });
        if (m_Queue.empty()) {
            m_Wake.notify_all();
            return;
        }
        std::function<void()> job = std::move(m_Queue.front());
        m_Queue.pop_front();
        ++m_Busy;
        lock.unlock();
        try {
            job();
        } catch (...) {
            // Tasks catch their handlers' failures; this is the last guard against a worker
            // taking the process down.
        }
        job = nullptr; // release what the job captured before the pool can be seen idle
        lock.lock();
        --m_Busy;
        if (m_Closing && m_Busy == 0) {
            m_Wake.notify_all();
        }
    }
}

} // namespace pellmoor
