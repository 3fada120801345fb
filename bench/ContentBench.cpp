// Loading and validating the shipped content, as every launch does before the first scene: the
// budget is 10 ms.
#include "engine/io/Content.h"

#include <benchmark/benchmark.h>

namespace pellmoor {
namespace {

void BM_LoadShippedContent(benchmark::State& state) {
    for (auto _ : state) {
        ContentResult result = LoadContent(PELLMOOR_SOURCE_DIR "/content");
        if (!result.error.empty()) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pellmoor
