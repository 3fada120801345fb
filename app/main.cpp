// pellmoor: picks the window or the headless front end and wires the game into the engine.
#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/driver/HeadlessHost.h"
#include "engine/io/Content.h"
#include "game/Game.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <thread>

using namespace pellmoor;

namespace {

// The loader's verdict is the whole check here: 0 with a count of categories on stdout, or 2 with
// its error on stderr.
int CheckContent(const std::string& dir) {
    ContentResult result = LoadContent(dir);
    if (!result.error.empty()) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 2;
    }
    std::printf("Content is valid: %zu categories\n", result.content->categories.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pellmoor: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const LaunchOptions& options = parsed.options;
    if (options.help) {
        std::printf("%s", UsageText().c_str());
        return 0;
    }
    if (!options.checkContent.empty()) {
        return CheckContent(options.checkContent);
    }

    const std::string contentDir = options.contentDir.empty() ? FindContentDir(argv[0]) : options.contentDir;
    // Declared ahead of the engine, so it is destroyed after it, and the content the game was
    // registered with stays alive as long as the engine does.
    ContentResult content = LoadContent(contentDir);
    if (!content.error.empty()) {
        std::fprintf(stderr, "%s\n", content.error.c_str());
        return 2;
    }

    EngineOptions engineOptions;
    engineOptions.dataDir = options.dataDir;
    engineOptions.seed = options.seedGiven ? options.seed : std::random_device{}();
    Engine engine(engineOptions);
    RegisterGame(engine, *content.content);

    const bool headless = options.headless;
    if (!headless) {
        engine.GetLog().Warning(
            "The window front end is not built yet; running headless at 60 frames per second");
    }
    // A scene index of 0 counts as given; the fallback applies only when --start-scene was absent.
    if (!engine.StartWithScene(options.startScene.value_or(FirstSceneIndex()))) {
        return 2;
    }

    HeadlessHost host(engine);
    if (options.driver) {
        // The command loop takes over from here and its result is the exit code; the frame count
        // below plays no part.
        return RunDriverLoop(engine, host, std::cin, std::cout);
    }
    const auto frameTime = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    for (std::uint64_t frame = 0; !engine.HasQuit(); ++frame) {
        // Tested before the frame runs, so --frames 3 runs frames 0, 1 and 2 and quits when the
        // counter reaches 3, while --frames 0 runs none.
        if (options.frames && frame >= *options.frames) {
            engine.QuitNow();
            break;
        }
        host.RunFrame({});
        if (!headless) {
            // Each deadline is counted from the previous one, not from the present, so one slow
            // frame does not delay all that follow. After a frame of 20 ms the wait returns at
            // once, and the next frame has about 13.3 ms left until its own deadline. With
            // --headless there is no wait and frames run back to back.
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}
