// Tasks of the remote configuration client: an operation that ends cancelled, faulted or completed
// on some thread, with continuations that run on the client's worker pool, never on the caller's
// thread. That is how the remote parameters reach the game off the engine thread.
// Limits: a continuation attached after the pool has shut down is dropped (its own task reads
// cancelled); there is no blocking wait, by design, so nothing can stall a frame on the network.
// Dependencies: the standard library only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pellmoor {

// Somewhere to run work off the caller's thread.
class Executor {
public:
    virtual ~Executor() = default;
    // False when the executor no longer takes work; the job is then dropped.
    virtual bool Post(std::function<void()> job) = 0;
};

enum class TaskStatus { Running, Canceled, Faulted, Completed };

// The value of a task that has nothing to hand back.
using NoValue = std::monostate;

template <class T>
class Task {
public:
    // A task with no executor: its continuations are dropped. Producers use Create.
    Task() : m_State(std::make_shared<State>()) {}

    static Task Create(std::weak_ptr<Executor> executor) {
        Task task;
        task.m_State->executor = std::move(executor);
        return task;
    }

    TaskStatus Status() const {
        std::lock_guard lock(m_State->mutex);
        return m_State->status;
    }
    bool IsDone() const { return Status() != TaskStatus::Running; }
    // Only a completed task has a result; any other reads as a default value.
    T Result() const {
        std::lock_guard lock(m_State->mutex);
        return m_State->value.value_or(T{});
    }
    // Why a faulted task failed, for diagnostics.
    std::string Error() const {
        std::lock_guard lock(m_State->mutex);
        return m_State->error;
    }

    // The first of these wins; later calls are ignored, so a race between a transfer ending and a
    // shutdown cancelling it cannot end a task twice.
    void Complete(T value) const {
        Finish(TaskStatus::Completed, [&](State& state) { state.value = std::move(value); });
    }
    void Fault(std::string error) const {
        Finish(TaskStatus::Faulted, [&](State& state) { state.error = std::move(error); });
    }
    void Cancel() const {
        Finish(TaskStatus::Canceled, [](State&) {});
    }

    // Runs `handler(task)` on the executor once this task has ended (at once if it has). Returns the
    // handler's own task: completed when it returns, faulted when it throws. A throwing handler is
    // caught here, so no failure on a worker can end the process.
    template <class Handler>
    Task<NoValue> ContinueWith(Handler handler) const {
        auto next = Task<NoValue>::Create(m_State->executor);
        // Called with false when no worker will ever run it.
        Continuation run = [self = *this, next, handler = std::move(handler)](bool runIt) mutable {
            if (!runIt) {
                next.Cancel();
                return;
            }
            try {
                handler(static_cast<const Task&>(self));
                next.Complete(NoValue{});
            } catch (const std::exception& error) {
                next.Fault(error.what());
            } catch (...) {
                next.Fault("unknown failure");
            }
        };
        bool postNow = false;
        {
            std::lock_guard lock(m_State->mutex);
            if (m_State->status == TaskStatus::Running) {
                m_State->continuations.push_back(std::move(run));
            } else {
                postNow = true;
            }
        }
        if (postNow) {
            Dispatch(m_State->executor, std::move(run));
        }
        return next;
    }

private:
    using Continuation = std::function<void(bool)>;

    struct State {
        std::mutex mutex;
        TaskStatus status = TaskStatus::Running;
        std::optional<T> value;
        std::string error;
        std::vector<Continuation> continuations;
        std::weak_ptr<Executor> executor;
    };

    template <class Fill>
    void Finish(TaskStatus status, Fill fill) const {
        std::vector<Continuation> continuations;
        {
            std::lock_guard lock(m_State->mutex);
            if (m_State->status != TaskStatus::Running) {
                return;
            }
            fill(*m_State);
            m_State->status = status;
            continuations = std::exchange(m_State->continuations, {});
        }
        for (auto& continuation : continuations) {
            Dispatch(m_State->executor, std::move(continuation));
        }
    }

    static void Dispatch(const std::weak_ptr<Executor>& weak, Continuation continuation) {
        const std::shared_ptr<Executor> executor = weak.lock();
        auto shared = std::make_shared<Continuation>(std::move(continuation));
        if (executor && executor->Post([shared] { (*shared)(true); })) {
            return;
        }
        (*shared)(false);
    }

    std::shared_ptr<State> m_State;
};

} // namespace pellmoor
