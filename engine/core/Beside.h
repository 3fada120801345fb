// Work started beside the caller: on a thread of its own where the platform has threads, else run
// on the caller's thread when its result is first asked for. Where there are no threads the
// standard library's attempt to start one would fail deep inside itself, so it is not made.
// Dependencies: the standard library.
#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace pellmoor {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

template <class Function, class... Args>
auto StartBeside(Function&& function, Args&&... args) {
    return std::async(kHasThreads ? std::launch::async | std::launch::deferred : std::launch::deferred,
                      std::forward<Function>(function), std::forward<Args>(args)...);
}

} // namespace pellmoor
