// Headless frames per second of the gameplay scene while both shares count up after a vote: the
// busiest steady state of play. The budget is 20,000 frames per second.
#include "engine/core/Engine.h"
#include "game/Game.h"
#include "game/content/Content.h"
#include "game/play/GameManager.h"
#include "game/play/IncrementalValues.h"
#include "game/scenes/GameplayScene.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace pellmoor {
namespace {

// Built in memory, so the figure doesn't depend on the shipped questions. Each language gets the
// same 32 entries, whose two numbers rise together: 1520 and 980 for the first, 1551 and 1011 for
// the last.
GameContent BenchContent() {
    CategoryContent category;
    category.name = "STANDARD";
    for (size_t lang = 0; lang < kLanguageCount; ++lang) {
        category.titles[lang] = "Standard";
        for (int i = 0; i < 32; ++i) {
            category.questions[lang].push_back({"Be able to fly over every city in the world",
                                                "Be able to breathe underwater in every ocean", 1520 + i,
                                                980 + i});
        }
    }
    GameContent content;
    content.categories.push_back(std::move(category));
    return content;
}

void BM_GameplayRevealFrame(benchmark::State& state) {
    // The process id keeps two runs at the same time out of each other's stored settings.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("pellmoor-bench-" + std::to_string(::getpid()));
    const GameContent content = BenchContent();
    {
        EngineOptions options;
        options.dataDir = data.string();
        // A fixed seed keeps the random choices the same from run to run, so figures can be
        // compared.
        options.seed = 7;
        options.echoLog = false;
        Engine engine(options);
        RegisterGame(engine, content);
        engine.StartWithScene(kGameplaySceneIndex);
        engine.Step({});
        auto* game = engine.FindFirstOfType<GameManager>();
        game->StandardCategorySelect();
        // 91 frames pass between picking the category and voting, all before timing starts.
        for (int i = 0; i < 25 + 66; ++i) {
            engine.Step({});
        }
        game->Choice(1);
        // Looked up once, outside the timed loop.
        IncrementalValues* shares[] = {game->Choice1VotesTxt.Get(), game->Choice2VotesTxt.Get()};
        int frame = 0;
        for (auto _ : state) {
            // Start the count again before it settles, so every measured frame is a counting one.
            if (++frame % 30 == 0) {
                for (IncrementalValues* share : shares) {
                    // Read before the reset and put back after it, so the new count runs to the
                    // same total whatever ResetText does to the field.
                    const std::int32_t target = share->TotalValue;
                    share->ResetText();
                    share->TotalValue = target;
                }
            }
            engine.Step({});
        }
        state.counters["frames_per_second"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    // The block above has ended, so the engine is gone before its data folder is removed. With an
    // error_code, a failed removal doesn't throw.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_GameplayRevealFrame);

} // namespace
} // namespace pellmoor
