// The one wiring of a launch that both programs share: the engine with the game registered, the
// remote parameters, opening links, the clipboard, the stand-ins, the picture download and its
// decoder, each provided to the engine as it is made, and the order they go in. A front end
// supplies only what it does its own way (LaunchParts): the desktop's libcurl and window clipboard,
// the page's fetch(), clipboard and share sheet.
// Limits: the content given must outlive it; whatever draws or plays (the window, the audio) is the
// front end's and goes before it. Dependencies: the platform stand-ins, the window layer's picture
// decoder, the game.
#pragma once

#include "app/launch/CommandLine.h"
#include "app/launch/StandIns.h"
#include "engine/core/Engine.h"
#include "platform/links/UrlOpener.h"
#include "platform/sdl/render/SdlPictureDecoder.h"

#include <functional>
#include <memory>
#include <string>

namespace pellmoor {

class Clipboard;
class PictureDecoder;
class PictureDownloader;
class RemoteConfigService;
class ShareSheet;
struct GameContent;

struct LaunchParts {
    std::function<std::unique_ptr<RemoteConfigService>(Engine&)> remoteConfig;
    std::function<std::unique_ptr<Clipboard>(Engine&)> clipboard;
    std::function<std::unique_ptr<PictureDownloader>(Engine&, const PictureDecoder&)> pictures;
    // Where an accepted link goes; none: it is only checked and recorded.
    std::function<void(const std::string&)> openLink;
    // A share sheet of the front end's own, given the stand-in to fall back on; none: the stand-in.
    std::function<std::unique_ptr<ShareSheet>(Engine&, SimulatedShareSheet&)> shareSheet;
};

// The engine's options for this launch, its stored settings in `dataDir` (empty: the per-user folder).
EngineOptions EngineOptionsFor(const LaunchOptions& options, const std::string& dataDir);

class Launch {
public:
    // `locale` is the device's language as the front end found it.
    Launch(const LaunchOptions& options, const std::string& dataDir, const GameContent& content,
           const PlatformSettingsResult& platform, std::string locale, LaunchParts parts);
    // Teardown hooks still call the services (the ad managers let go of their network), so every
    // object goes while they still exist.
    ~Launch();
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    Engine& GetEngine() { return m_Engine; }
    const Engine& GetEngine() const { return m_Engine; }

private:
    Engine m_Engine;
    // After the engine, so they go first: their workers write to the engine's log.
    std::unique_ptr<RemoteConfigService> m_RemoteConfig;
    RecordingUrlOpener m_UrlOpener;
    std::unique_ptr<Clipboard> m_Clipboard;
    StandIns m_StandIns;
    std::unique_ptr<ShareSheet> m_ShareSheet;
    // The cross-promotion's picture download, whose pictures the renderers find by name.
    const sdl::SdlPictureDecoder m_PictureDecoder;
    std::unique_ptr<PictureDownloader> m_Pictures;
};

} // namespace pellmoor
