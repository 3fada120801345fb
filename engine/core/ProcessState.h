// Process-wide game state that lives for one launch. Each field remembers its launch value, and a new
// Engine puts every field back to it, so tests can simulate relaunches inside one process. Stored
// settings are the only state that outlives a launch; they live in a file, not here.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace pellmoor {

class ProcessStateField {
public:
    ProcessStateField();
    virtual ~ProcessStateField();
    ProcessStateField(const ProcessStateField&) = delete;
    ProcessStateField& operator=(const ProcessStateField&) = delete;
    virtual void ResetToLaunchValue() = 0;

    // Called when a new Engine starts.
    static void ResetAll();
};

// A plain main-thread field.
template <class T>
class ProcessState final : public ProcessStateField {
public:
    explicit ProcessState(T launchValue = T{}) : m_Launch(launchValue), m_Value(std::move(launchValue)) {}
    void ResetToLaunchValue() override { m_Value = m_Launch; }

    const T& Get() const { return m_Value; }
    // For a handle kept process-wide (a component's shared instance): the live object, or null.
    auto* Live() const { return m_Value.Get(); }
    T& Ref() { return m_Value; }
    void Set(T value) { m_Value = std::move(value); }
    operator const T&() const { return m_Value; }
    ProcessState& operator=(T value) {
        m_Value = std::move(value);
        return *this;
    }

private:
    T m_Launch;
    T m_Value;
};

// A field that worker threads write: the remote parameters and the fetch-done flag.
template <class T>
class AtomicProcessState final : public ProcessStateField {
public:
    explicit AtomicProcessState(T launchValue = T{}) : m_Launch(launchValue), m_Value(launchValue) {}
    void ResetToLaunchValue() override { m_Value.store(m_Launch); }

    T Get() const { return m_Value.load(std::memory_order_acquire); }
    void Set(T value) { m_Value.store(value, std::memory_order_release); }
    operator T() const { return Get(); }
    AtomicProcessState& operator=(T value) {
        Set(value);
        return *this;
    }

private:
    T m_Launch;
    std::atomic<T> m_Value;
};

// A text that worker threads write; readers get an immutable snapshot. Unset reads as null.
// A mutex rather than std::atomic<std::shared_ptr>: libstdc++ 12 releases that one's inner lock with
// relaxed ordering after a load, a race ThreadSanitizer reports and weakly ordered CPUs may act on.
// The lock covers one pointer copy, never a wait.
class AtomicProcessText final : public ProcessStateField {
public:
    AtomicProcessText() = default;
    void ResetToLaunchValue() override { Clear(); }

    std::shared_ptr<const std::string> Get() const {
        std::lock_guard lock(m_Mutex);
        return m_Value;
    }
    std::string GetOr(std::string fallback = {}) const {
        auto value = Get();
        return value ? *value : std::move(fallback);
    }
    void Set(std::string value) { Exchange(std::make_shared<const std::string>(std::move(value))); }
    void Clear() { Exchange(nullptr); }

private:
    void Exchange(std::shared_ptr<const std::string> next) {
        // `next` leaves with the old text after the unlock, so no text is freed under the lock.
        std::lock_guard lock(m_Mutex);
        m_Value.swap(next);
    }

    mutable std::mutex m_Mutex;
    std::shared_ptr<const std::string> m_Value;
};

} // namespace pellmoor
