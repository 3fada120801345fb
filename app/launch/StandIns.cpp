// One wiring of the stand-in services for every front end (StandIns.h).
#include "app/launch/StandIns.h"

#include "engine/core/Engine.h"

#include <filesystem>

namespace pellmoor {

PlatformSettingsResult LoadLaunchPlatform(const std::string& namedFile, const std::string& contentDir) {
    const bool named = !namedFile.empty();
    // A named file is used as given, so a relative one starts from the current folder and not from
    // the content folder. The second argument tells the loader which case it has: true for a file
    // the player named, false for the folder's own.
    return LoadPlatformSettings(
        named ? namedFile : (std::filesystem::path(contentDir) / "platform.json").string(), named);
}

StandIns::StandIns(Engine& engine, const PlatformSettingsResult& platform, std::string locale,
                   std::optional<LocalDateTime> clock, Clipboard& clipboard)
    : device(engine, std::move(locale), clock), primaryAds(engine, platform.settings.ads.primary),
      fallbackAds(engine, platform.settings.ads.fallback),
      review(engine, platform.settings.review, "Pellmoor"), shareSheet(engine, &clipboard) {
    // The engine receives addresses of this object's members, so it must not be copied or moved
    // elsewhere while the engine can still reach them.
    engine.Provide<Device>(&device);
    engine.GetLog().Info(platform.notice);
    engine.Provide<PrimaryAdNetwork>(&primaryAds);
    engine.Provide<FallbackAdNetwork>(&fallbackAds);
    engine.Provide<ReviewService>(&review);
    engine.Provide<ShareSheet>(&shareSheet);
    engine.Provide<RuntimeSprites>(&runtimeSprites);
}

} // namespace pellmoor
