// Loading and validating the shipped content, as every launch does before the first scene: the
// budget is 10 ms, and it has to hold as the deck grows, so the same is measured on a copy of the
// shipped content with every question list three times as long.
#include "game/content/Content.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

void LoadEachIteration(benchmark::State& state, const std::string& dir) {
    for (auto _ : state) {
        ContentResult result = LoadContent(dir);
        if (!result.error.empty()) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(result);
    }
}

void BM_LoadShippedContent(benchmark::State& state) {
    LoadEachIteration(state, PELLMOOR_SOURCE_DIR "/content");
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond)->UseRealTime();

// A folder under the system's temporary one, removed when the benchmarks end.
struct TemporaryFolder {
    std::string path;
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// The shipped folder with each category's lists repeated `times` over, written once; repeated
// questions are as costly to read and check as new ones.
std::string GrownContent(int times) {
    const fs::path source = PELLMOOR_SOURCE_DIR "/content";
    std::string pattern = (fs::temp_directory_path() / "pellmoor-bench-content-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    static TemporaryFolder folder;
    folder.path = pattern;
    const fs::path target = pattern;
    fs::copy(source, target, fs::copy_options::recursive);
    for (const fs::directory_entry& file : fs::directory_iterator(target / "categories")) {
        nlohmann::ordered_json category = nlohmann::ordered_json::parse(std::ifstream(file.path()));
        for (auto& [code, list] : category["questions"].items()) {
            const nlohmann::ordered_json once = list;
            for (int i = 1; i < times; ++i) {
                list.insert(list.end(), once.begin(), once.end());
            }
        }
        std::ofstream(file.path()) << category.dump(2);
    }
    return target.string();
}

void BM_LoadContentThreeTimesShipped(benchmark::State& state) {
    static const std::string dir = GrownContent(3);
    if (dir.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    LoadEachIteration(state, dir);
    state.counters["questions"] = 0;
    if (const ContentResult result = LoadContent(dir); result.content) {
        size_t questions = 0;
        for (const CategoryContent& category : result.content->categories) {
            questions += category.questions[0].size();
        }
        state.counters["questions"] = static_cast<double>(questions);
    }
}
BENCHMARK(BM_LoadContentThreeTimesShipped)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pellmoor
