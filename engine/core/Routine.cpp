/*
 * Parks a coroutine by writing what it waits for into its promise, which the engine's routines
 * step checks each frame. Frame and second waits stamp the engine's current frame count and clock.
 * Awaiting a child hands it to the engine and watches its done flag.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace pellmoor {

namespace {
void BeginWait(Routine::promise_type& promise, RoutineWait::Kind kind) {
    promise.wait = RoutineWait{};
    promise.wait.kind = kind;
    promise.wait.startFrame = promise.engine->FrameCount();
    promise.wait.startTime = promise.engine->Time();
}
} // namespace

void NextFrameAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
    BeginWait(handle.promise(), RoutineWait::Kind::NextFrame);
}

void WaitSecondsAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
    BeginWait(handle.promise(), RoutineWait::Kind::Seconds);
    handle.promise().wait.seconds = seconds;
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    auto& parentPromise = parent.promise();
    HandleType handle = child.Release();
    if (!handle) {
        return false;
    }
    // Copied before the engine takes the handle, since the flag must stay readable even if the
    // child's frame is gone.
    auto done = handle.promise().done;
    parentPromise.engine->AdoptRoutine(parentPromise.owner, handle);
    if (done->load(std::memory_order_acquire)) {
        return false; // finished within its first step: carry straight on
    }
    BeginWait(parentPromise, RoutineWait::Kind::Child);
    parentPromise.wait.childDone = done;
    return true;
}

} // namespace pellmoor
