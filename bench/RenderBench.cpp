// CPU time of one rendered frame at 720 x 1280 through SDL's software renderer, the path a phone
// without a GPU would take and the one headless screenshots use: a busy screen of 30 widgets
// (rounded cards, buttons, a full-screen backdrop) and 20 labels, first with steady text (the
// frame a player sees most), then with every label changing every frame (the worst case for the
// text cache: each label rasterised anew). Figures are printed, not asserted.
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/render/SoftwareCanvas.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace pellmoor;

namespace {

const std::string kContent = PELLMOOR_SOURCE_DIR "/content";

struct BusyScreen {
    std::unique_ptr<Engine> engine;
    std::vector<Label*> labels;
    sdl::SoftwareCanvas canvas{kContent};

    BusyScreen() {
        EngineOptions options;
        options.dataDir = (std::filesystem::temp_directory_path() / "pellmoor-render-bench").string();
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        engine->RegisterScene(0, "Busy", [this](Engine& e) { Build(e); });
        engine->StartWithScene(0);
        engine->Step({});
    }

    void Build(Engine& e) {
        SceneObject* root = e.CreateObject("Canvas");
        root->AddComponent<Image>()->color = Color::Hex(0x141A33);
        // 29 more widgets: a grid of rounded cards, every other one a button.
        for (int i = 0; i < 29; ++i) {
            SceneObject* card = e.CreateObject("Card" + std::to_string(i), root);
            const float x = 40.0f + static_cast<float>(i % 3) * 220.0f;
            const float y = 40.0f + static_cast<float>(i / 3) * 122.0f;
            card->Layout() = {{0, 0}, {0, 0}, {x, y}, {x + 200.0f, y + 110.0f}};
            auto* image = card->AddComponent<Image>();
            image->color = i % 2 == 0 ? Color::Hex(0xE5484D) : Color::Hex(0x3E63DD);
            image->cornerRadius = 24.0f;
            if (i % 2 == 0) {
                card->AddComponent<Button>();
            }
            if (i < 20) {
                SceneObject* text = e.CreateObject("Label", card);
                auto* label = text->AddComponent<Label>();
                label->text = "Option " + std::to_string(i);
                label->fontSize = 32.0f;
                label->bold = i % 2 == 0;
                labels.push_back(label);
            }
        }
    }
};

void BM_RenderSteadyScreen(benchmark::State& state) {
    BusyScreen screen;
    screen.canvas.Render(*screen.engine); // fills the caches, as the first frame of a screen does
    const size_t warm = screen.canvas.TexturesCreated();
    for (auto _ : state) {
        screen.canvas.Render(*screen.engine);
    }
    state.counters["textures_per_frame"] = benchmark::Counter(
        static_cast<double>(screen.canvas.TexturesCreated() - warm), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderSteadyScreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_RenderEveryLabelChanging(benchmark::State& state) {
    BusyScreen screen;
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < screen.labels.size(); ++i) {
            screen.labels[i]->text = std::to_string(frame % 100) + "% chose " + std::to_string(i);
        }
        screen.canvas.Render(*screen.engine);
    }
    state.counters["textures_per_frame"] = benchmark::Counter(
        static_cast<double>(screen.canvas.TexturesCreated()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderEveryLabelChanging)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
