// Routines: C++20 coroutines that run a component's work across frames. A routine is owned by the
// component that started it and dies with it. Waits read the engine's game clock, never the wall
// clock, so headless runs are exact: WaitSeconds(1.1) resumes after 66 frames of 1/60 s.
#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace pellmoor {

class Engine;

// Shared state of an operation that finishes on some thread and is awaited on the main thread.
class AsyncStateBase {
public:
    virtual ~AsyncStateBase() = default;
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }

protected:
    void MarkDone() { m_Done.store(true, std::memory_order_release); }

private:
    std::atomic<bool> m_Done{false};
};

template <class T>
class AsyncState : public AsyncStateBase {
public:
    // Called once by whoever produces the value, on any thread.
    void Complete(T value) {
        {
            std::lock_guard lock(m_Mutex);
            m_Value = std::move(value);
        }
        MarkDone();
    }
    T Result() const {
        std::lock_guard lock(m_Mutex);
        return *m_Value;
    }

private:
    mutable std::mutex m_Mutex;
    std::optional<T> m_Value;
};

// An asynchronous platform operation: awaitable from a routine, pollable from anywhere.
template <class T>
class AsyncOperation {
public:
    AsyncOperation() : m_State(std::make_shared<AsyncState<T>>()) {}
    explicit AsyncOperation(std::shared_ptr<AsyncState<T>> state) : m_State(std::move(state)) {}

    bool IsDone() const { return m_State->IsDone(); }
    T Result() const { return m_State->Result(); }
    void Complete(T value) const { m_State->Complete(std::move(value)); }
    const std::shared_ptr<AsyncState<T>>& State() const { return m_State; }

private:
    std::shared_ptr<AsyncState<T>> m_State;
};

// What a suspended routine waits for; the engine checks it in the routines step of each frame.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Operation, Child };
    Kind kind = Kind::None;
    unsigned long long startFrame = 0;
    double startTime = 0.0;
    double seconds = 0.0;
    std::shared_ptr<const AsyncStateBase> operation;
    std::shared_ptr<const std::atomic<bool>> childDone;
};

class Routine {
public:
    struct promise_type {
        Engine* engine = nullptr;
        class Component* owner = nullptr;
        RoutineWait wait;
        std::exception_ptr error;
        // Raised when the routine finishes, for a parent routine that awaits this one.
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done->store(true, std::memory_order_release);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType handle) : m_Handle(handle) {}
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    HandleType Release() { return std::exchange(m_Handle, {}); }
    bool Valid() const { return static_cast<bool>(m_Handle); }

    // Awaiting a routine from another runs it as a child owned by the same component; the parent
    // resumes in the routines step after the child has finished.
    struct ChildAwaiter {
        Routine& child;
        std::shared_ptr<std::atomic<bool>> childDone;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<promise_type> parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & { return {*this, nullptr}; }
    ChildAwaiter operator co_await() && { return {*this, nullptr}; }

private:
    void Destroy() {
        if (m_Handle) {
            m_Handle.destroy();
            m_Handle = {};
        }
    }
    HandleType m_Handle;
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle) const;
    void await_resume() const noexcept {}
};

struct WaitSecondsAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle) const;
    void await_resume() const noexcept {}
};

template <class T>
struct OperationAwaiter {
    AsyncOperation<T> operation;
    bool await_ready() const noexcept { return operation.IsDone(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
        handle.promise().wait = RoutineWait{};
        handle.promise().wait.kind = RoutineWait::Kind::Operation;
        handle.promise().wait.operation = operation.State();
    }
    T await_resume() const { return operation.Result(); }
};

inline NextFrameAwaiter NextFrame() {
    return {};
}
inline WaitSecondsAwaiter WaitSeconds(double seconds) {
    return {seconds};
}

template <class T>
OperationAwaiter<T> operator co_await(AsyncOperation<T> operation) {
    return {std::move(operation)};
}

} // namespace pellmoor
