// The page's game (BrowserGame.h).
#include "app/page/BrowserGame.h"

#include "engine/io/Settings.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "platform/browser/FetchPictureDownloader.h"
#include "platform/browser/FetchRemoteConfig.h"
#include "platform/browser/PageEvents.h"

#include <memory>
#include <utility>

namespace pellmoor {

namespace {

LaunchParts PageParts(const LaunchOptions& options, bool driverMode) {
    LaunchParts parts;
    parts.remoteConfig = [source = options.remoteConfig](Engine& engine) {
        browser::FetchRemoteConfigOptions remote;
        remote.client.source = source.empty() ? "none" : source;
        remote.client.calls = &engine.ServiceCalls();
        remote.client.log = &engine.GetLog();
        return std::make_unique<browser::FetchRemoteConfig>(std::move(remote));
    };
    parts.clipboard = [](Engine& engine) {
        return std::make_unique<browser::PageClipboard>(engine.GetLog());
    };
    parts.openLink = browser::OpenInNewTab;
    // A driven page shares through the in-game sheet, so what a script sees does not depend on the
    // browser it runs in.
    parts.shareSheet = [driverMode](Engine& engine, SimulatedShareSheet& fallback) {
        return std::make_unique<browser::PageShareSheet>(engine, fallback, !driverMode);
    };
    parts.pictures = [source = options.remoteConfig](Engine& engine, const PictureDecoder& decoder) {
        browser::FetchPictureDownloaderOptions pictures;
        pictures.baseUrl = source == "none" ? std::string() : source;
        pictures.limits.decoder = &decoder;
        pictures.calls = &engine.ServiceCalls();
        return std::make_unique<browser::FetchPictureDownloader>(std::move(pictures));
    };
    return parts;
}

sdl::WindowOptions WindowOptionsFor(bool driverMode) {
    sdl::WindowOptions window;
    window.contentDir = kPageContentDir;
    window.screenshotDir = kPageDataDir;
    // Kept by the page in the browser's own storage, apart from the settings (app/page/site/page.js).
    window.pictureDir = "/pictures";
    // The page's canvas sets the size; these are only where SDL starts from.
    window.width = 390;
    window.height = 844;
    window.pacing = driverMode ? sdl::FramePacing::Fixed : sdl::FramePacing::Host;
    // The clips are 22050 Hz mono: mixed as they are, the music needs no resampling as the game
    // starts, and the browser's own rate is reached buffer by buffer as it plays.
    window.audioFormat = {22050, 1, true};
    // Opening the browser's sound output costs the launch tens of milliseconds, and a page plays
    // nothing before the first touch anyway.
    window.audioOpening = sdl::DeviceOpening::Later;
    // The page runs baseline code at first and uploads every texture: the vote's frame, which
    // shows the result's badge, buttons and pictures, made them all itself.
    window.warmHidden = true;
    return window;
}

} // namespace

BrowserGame::BrowserGame(const LaunchOptions& options, GameContent content, bool outline,
                         const PlatformSettingsResult& platform, bool driverMode)
    : m_DriverMode(driverMode), m_Stored(kPageDataDir), m_Content(std::move(content)),
      m_Deck(m_Content, kPageContentDir, outline),
      m_Launch(options, kPageDataDir, m_Content, platform, options.deviceLanguage,
               PageParts(options, driverMode)),
      m_Window(m_Launch.GetEngine(), WindowOptionsFor(driverMode)), m_Driver(m_Launch.GetEngine(), *this) {}

BrowserGame::~BrowserGame() {
    m_Launch.GetEngine().Shutdown();
    // What the game stores on its way out is kept too.
    SyncStorage();
}

bool BrowserGame::Start(const LaunchOptions& options) {
    return m_Launch.GetEngine().StartWithScene(options.startScene.value_or(FirstSceneIndex()));
}

void BrowserGame::RunFrame(const FrameInput& input) {
    FrameInput merged = input;
    m_Keyboard.TakeInto(merged);
    if (!m_Deck.Done()) {
        const bool reached =
            !merged.pointer.empty() || !merged.text.empty() || merged.backDown || browser::InputWaiting();
        std::string fault = m_Deck.BeforeFrame(reached);
        if (!fault.empty()) {
            m_ContentFault = std::move(fault);
        }
    }
    if (!m_ContentFault.empty()) {
        return;
    }
    m_Window.RunFrame(merged);
    m_Keyboard.AfterFrame(m_Launch.GetEngine(), m_Window);
    SyncStorage();
}

bool BrowserGame::FieldAt(float x, float y) {
    const HitResult hit = m_Launch.GetEngine().Ui().HitTest(m_Window.WindowToCanvas({x, y}));
    const InputField* field = hit.handler != nullptr ? hit.handler->GetComponent<InputField>() : nullptr;
    return field != nullptr && field->interactable;
}

void BrowserGame::SyncStorage() {
    Engine& engine = m_Launch.GetEngine();
    m_Stored.Sync(engine.GetLog(), engine.GetSettings().FileChanges());
}

} // namespace pellmoor
