// The launch timeline of LaunchTimeline.h.
#include "engine/core/LaunchTimeline.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace pellmoor {

void MarkLaunchStep(const char* step) {
    static const bool enabled = std::getenv("PELLMOOR_LAUNCH_TIMELINE") != nullptr;
    if (!enabled) {
        return;
    }
    // The wall clock, not a steady one: the benchmark compares it with the time it started us.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::fprintf(stderr, "launch-step name=%s epoch_ms=%.3f\n", step, ms);
}

} // namespace pellmoor
