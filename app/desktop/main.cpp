// pellmoor: the window or the headless front end, picked by the command line, over the launch
// wiring both programs share (app/launch/Launch.h).
#include "app/desktop/ContentCheck.h"
#include "app/launch/CommandLine.h"
#include "app/launch/Launch.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/LaunchTimeline.h"
#include "engine/driver/HeadlessHost.h"
#include "engine/io/Settings.h"
#include "engine/io/Utf8.h"
#include "game/Game.h"
#include "game/content/Content.h"
#include "platform/pictures/CurlPictureDownloader.h"
#include "platform/remote_config/CurlRemoteConfig.h"
#include "platform/remote_config/RemoteDocument.h"
#include "platform/sdl/render/SoftwareCanvas.h"
#include "platform/sdl/window/DisplayStartup.h"
#include "platform/sdl/window/GameWindow.h"
#include "platform/sdl/window/PreferredLocale.h"
#include "platform/sdl/window/SdlClipboard.h"
#include "platform/sdl/window/WindowDriverHost.h"
#include "platform/share/Clipboard.h"

#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>

using namespace pellmoor;

int main(int argc, char** argv) {
    MarkLaunchStep("main");
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pellmoor: %s (--help lists the options)\n",
                     ControlBytesEscaped(parsed.error).c_str());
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
    if (!options.headless) {
        sdl::AvoidSessionBusLaunch();
        sdl::KeepComposeTableIn(
            (std::filesystem::path(options.dataDir.empty() ? DefaultDataDir() : options.dataDir) /
             "compose-cache")
                .string());
    }
    // Checking the content takes about as long as SDL takes to reach the display, so for the window
    // both run at once; a fault still stops the launch before any window shows.
    auto contentCheck = std::async(options.headless ? std::launch::deferred : std::launch::async, LoadContent,
                                   std::cref(contentDir));
    const sdl::EarlyDisplay display(!options.headless);
    MarkLaunchStep("display");
    ContentResult content = contentCheck.get();
    MarkLaunchStep("content");
    if (!content.error.empty()) {
        std::fprintf(stderr, "%s\n", content.error.c_str());
        return 2;
    }

    const PlatformSettingsResult platform = LoadLaunchPlatform(options.platformFile, contentDir);
    if (!platform.error.empty()) {
        std::fprintf(stderr, "%s\n", platform.error.c_str());
        return 2;
    }

    // The window asks SDL for the player's language; the driver and tests name it.
    const std::string locale =
        options.deviceLanguage.empty() && !options.headless ? sdl::PreferredLocale() : options.deviceLanguage;
    const std::string remoteSource =
        options.remoteConfig.empty()
            ? FileUrlFromPath(std::filesystem::path(contentDir) / "remote-config.json")
            : options.remoteConfig;
    LaunchParts parts;
    parts.remoteConfig = [&](Engine& engine) {
        CurlRemoteConfigOptions remoteOptions;
        remoteOptions.source = remoteSource;
        remoteOptions.calls = &engine.ServiceCalls();
        remoteOptions.log = &engine.GetLog();
        return std::make_unique<CurlRemoteConfig>(std::move(remoteOptions));
    };
    // The share sheet copies to the window's clipboard, or to a recording one headless.
    parts.clipboard = [&](Engine& engine) -> std::unique_ptr<Clipboard> {
        if (options.headless) {
            return std::make_unique<RecordingClipboard>(&engine.ServiceCalls());
        }
        return std::make_unique<sdl::SdlClipboard>(engine.GetLog());
    };
    parts.pictures = [&](Engine& engine, const PictureDecoder& decoder) {
        CurlPictureDownloaderOptions pictureOptions;
        // Relative picture addresses among the remote parameters resolve against where they came from.
        pictureOptions.baseUrl = remoteSource == "none" ? std::string() : remoteSource;
        pictureOptions.decoder = &decoder;
        pictureOptions.calls = &engine.ServiceCalls();
        return std::make_unique<CurlPictureDownloader>(std::move(pictureOptions));
    };
    Launch launch(options, options.dataDir, *content.content, platform, locale, std::move(parts));
    Engine& engine = launch.GetEngine();

    MarkLaunchStep("services");
    // The window goes up before the first scene is built, so its audio sources find the mixer.
    std::unique_ptr<sdl::GameWindow> window;
    if (!options.headless) {
        sdl::WindowOptions windowOptions;
        windowOptions.contentDir = contentDir;
        const std::filesystem::path dataDir =
            std::filesystem::path(engine.GetSettings().FilePath()).parent_path();
        windowOptions.screenshotDir = dataDir.string();
        windowOptions.pictureDir = (dataDir / "pictures").string();
        windowOptions.frames = options.frames;
        windowOptions.endsWithProcess = true;
        window = std::make_unique<sdl::GameWindow>(engine, windowOptions);
        if (auto error = window->Open()) {
            std::fprintf(stderr, "pellmoor: %s (add --headless to run without a window)\n", error->c_str());
            return 1;
        }
    } else {
        engine.SetAudioBackend(std::make_unique<NullAudioBackend>(contentDir + "/audio"));
    }
    if (!engine.StartWithScene(options.startScene.value_or(FirstSceneIndex()))) {
        return 2;
    }
    MarkLaunchStep("first-scene");
    // A script plays driver commands in whichever front end runs: benchmarks and smoke runs.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> script(
        options.script.empty() ? nullptr : std::fopen(options.script.c_str(), "r"), &std::fclose);
    if (!options.script.empty() && !script) {
        std::fprintf(stderr, "pellmoor: cannot read the script %s\n", options.script.c_str());
        return 2;
    }
    if (window) {
        if (script) {
            sdl::WindowDriverHost windowHost(*window);
            return RunDriverLoop(engine, windowHost, script.get(), stdout);
        }
        return window->Run();
    }

    HeadlessHost host(engine);
    // Only a screenshot wakes SDL in a headless run: a software renderer on a surface, no display.
    sdl::SoftwareCanvas canvas(contentDir);
    host.SetScreenshotter([&](const std::string& path) { return canvas.SavePng(engine, path); });
    if (options.driver || script) {
        return RunDriverLoop(engine, host, script ? script.get() : stdin, stdout);
    }
    for (std::uint64_t frame = 0; !engine.HasQuit(); ++frame) {
        if (options.frames && frame >= *options.frames) {
            engine.QuitNow();
            break;
        }
        host.RunFrame({});
    }
    return 0;
}
