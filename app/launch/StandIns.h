// The stand-ins for the device's own services, wired the same way in every front end: the device
// (language and clock), the two ad networks, the store's review dialog, the share sheet and the
// runtime sprites the cross-promotion picture lands in. Each is provided to the engine as it is
// made; a front end that has a better service of its own (a browser's share sheet) provides that
// afterwards in its place.
// Limits: lives in the front end's main and must outlast the engine's scenes (shut the engine down
// first). Dependencies: the platform stand-ins, the engine.
#pragma once

#include "platform/ads/PlatformSettings.h"
#include "platform/ads/SimulatedFallbackAdNetwork.h"
#include "platform/ads/SimulatedPrimaryAdNetwork.h"
#include "platform/device/Device.h"
#include "platform/pictures/RuntimeSprites.h"
#include "platform/review/SimulatedReviewService.h"
#include "platform/share/SimulatedShareSheet.h"

#include <optional>
#include <string>

namespace pellmoor {

class Clipboard;
class Engine;

// How the stand-in services behave in this run, from the file named on the command line (which
// must exist) or the content folder's own platform.json (which may be missing).
PlatformSettingsResult LoadLaunchPlatform(const std::string& namedFile, const std::string& contentDir);

struct StandIns {
    StandIns(Engine& engine, const PlatformSettingsResult& platform, std::string locale,
             std::optional<LocalDateTime> clock, Clipboard& clipboard);

    HostDevice device;
    SimulatedPrimaryAdNetwork primaryAds;
    SimulatedFallbackAdNetwork fallbackAds;
    SimulatedReviewService review;
    SimulatedShareSheet shareSheet;
    RuntimeSprites runtimeSprites;
};

} // namespace pellmoor
