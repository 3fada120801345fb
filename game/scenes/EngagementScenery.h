// What the rating prompt and the cross-promotion need in the scenes: a `Rate` with its loading panel
// `RateLoadingUI` (both scenes), and the surviving `CrossPromotionInit` with its picture
// `CrossPromotion`, the promoted app's image that scales up over whatever is showing, closed by
// `CrossPromotionClose` (main menu; a second copy removes itself).
#pragma once

namespace pellmoor {

class CrossPromotionInit;
class Engine;
class Rate;

// The rating panel goes over the scene and its wipe, under the ads and the store's own dialog.
inline constexpr int kRateOverlaySortOrder = 5000;
// The promotion comes over a banner, under full-screen ads and system dialogs.
inline constexpr int kCrossPromotionSortOrder = 10005;

Rate* BuildRate(Engine& engine);
CrossPromotionInit* BuildCrossPromotion(Engine& engine);

} // namespace pellmoor
