// Engine figures: headless frames per second of a busy scene, and a launch up to its first frame.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is passed on so that the launched game inherits
// this process's environment.
extern char** environ;

namespace pellmoor {
namespace {

class Spinner : public Component {
public:
    float angle = 0.0f;
    // Scaled by the frame's length, so a 1/60 s step adds 1.5.
    void OnUpdate() override { angle += static_cast<float>(GetEngine().DeltaTime()) * 90.0f; }
};

// Overrides nothing, so it adds a component to every object without adding update work of its own.
class Idle : public Component {};

void BM_HeadlessFrame200Objects50Updating(benchmark::State& state) {
    EngineOptions options;
    options.echoLog = false;
    options.dataDir = "/tmp/pellmoor-bench-data";
    Engine engine(options);
    engine.RegisterScene(0, "Bench", [](Engine& e) {
        SceneObject* root = e.CreateObject("Canvas");
        for (int i = 0; i < 200; ++i) {
            SceneObject* object = e.CreateObject("Object" + std::to_string(i), root);
            object->AddComponent<Idle>();
            // True for 0, 4, ... 196, which gives the 50 updating objects among the 200.
            if (i % 4 == 0) {
                object->AddComponent<Spinner>();
            }
        }
    });
    // The scene is started before the timed loop, so building it stays out of the figure.
    engine.StartWithScene(0);
    const FrameInput input;
    for (auto _ : state) {
        engine.Step(input);
    }
    // One step per iteration makes the iteration count a frame count, which kIsRate divides by the
    // elapsed time.
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame200Objects50Updating);

// Whole process: start, load and validate content, build the first scene, run one frame, quit.
void BM_LaunchToFirstHeadlessFrame(benchmark::State& state) {
    const std::string binary = PELLMOOR_BINARY;
    std::vector<std::string> args = {binary, "--headless", "--frames",
                                     "1",    "--data",     "/tmp/pellmoor-bench-data"};
    std::vector<char*> argv;
    // Taken by reference because argv keeps pointers into these strings; a copy would leave them
    // dangling, and so would changing args afterwards. The null pointer added next ends the list,
    // as posix_spawn requires.
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        int status = 0;
        // Waiting inside the loop makes each iteration last until the game has exited, and keeps
        // finished children from piling up.
        waitpid(pid, &status, 0);
    }
}
// Wall time is used because the work happens in the child, whose CPU time isn't counted as this
// process's.
BENCHMARK(BM_LaunchToFirstHeadlessFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pellmoor
