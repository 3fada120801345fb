// What the ads need in the two scenes: the ad managers and the start-up sequencer with its launch
// overlay (main menu), and the ad pacing with its loading overlay (both scenes). The overlays sit on
// a layer above the scene and its wipe, and below the ad networks' own ads.
#pragma once

namespace pellmoor {

class Engine;

// Above the wipe (100), below the networks' banners and full-screen ads (10000 and up).
inline constexpr int kAdOverlaySortOrder = 5000;

// The main menu's: `AdmobManager`, `FallbackAdsManager` and `StartupAdSequencer` with `LoadingUI`.
void BuildAdManagers(Engine& engine);
// Either scene's: `TestAdShow` with `LoadAdObject`.
void BuildAdPacing(Engine& engine);

} // namespace pellmoor
