// The shared wiring of a launch (Launch.h).
#include "app/launch/Launch.h"

#include "game/Game.h"
#include "platform/pictures/PictureDownloader.h"
#include "platform/remote_config/RemoteConfig.h"
#include "platform/share/Clipboard.h"
#include "platform/share/ShareSheet.h"

#include <random>

namespace pellmoor {

EngineOptions EngineOptionsFor(const LaunchOptions& options, const std::string& dataDir) {
    EngineOptions engineOptions;
    engineOptions.dataDir = dataDir;
    // Without --seed each launch draws a fresh seed, so a run that must be repeatable has to name
    // one.
    engineOptions.seed = options.seedGiven ? options.seed : std::random_device{}();
    return engineOptions;
}

Launch::Launch(const LaunchOptions& options, const std::string& dataDir, const GameContent& content,
               const PlatformSettingsResult& platform, std::string locale, LaunchParts parts)
    : m_Engine(EngineOptionsFor(options, dataDir)), m_RemoteConfig(parts.remoteConfig(m_Engine)),
      m_UrlOpener(m_Engine, std::move(parts.openLink)), m_Clipboard(parts.clipboard(m_Engine)),
      m_StandIns(m_Engine, platform, std::move(locale), ParseLocalDateTime(options.clock), *m_Clipboard),
      m_ShareSheet(parts.shareSheet ? parts.shareSheet(m_Engine, m_StandIns.shareSheet) : nullptr),
      m_Pictures(parts.pictures(m_Engine, m_PictureDecoder)) {
    RegisterGame(m_Engine, content);
    m_Engine.Provide<RemoteConfigService>(m_RemoteConfig.get());
    m_Engine.Provide<UrlOpener>(&m_UrlOpener);
    if (m_ShareSheet) {
        m_Engine.Provide<ShareSheet>(m_ShareSheet.get());
    }
    m_Engine.Provide<PictureDownloader>(m_Pictures.get());
}

Launch::~Launch() {
    // This body runs before any member is destroyed. Left to its own destructor, the engine would
    // go last, after the services it was given.
    m_Engine.Shutdown();
}

} // namespace pellmoor
