// Where a launch's milliseconds go: with PELLMOOR_LAUNCH_TIMELINE set in the environment, each step
// of the launch writes `launch-step name=<step> epoch_ms=<wall clock>` to stderr as it ends, and the
// process benchmark (bench/process) prints the steps' medians from its own start of the process.
// Without the variable a step costs one test of a flag. Main thread only.
// Dependencies: the standard library only.
#pragma once

namespace pellmoor {

void MarkLaunchStep(const char* step);

} // namespace pellmoor
