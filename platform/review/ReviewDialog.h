// The store's review dialog as the simulated review service draws it: a light system card on the
// top layer, above every scene and ad, surviving scene loads. It shows the app's name, a line asking
// for a rating, five stars (`Star1` ... `Star5`) and `NotNow`. A star lights up to the one tapped,
// thanks the player and closes a moment later; "Not now" closes at once. Either way `onClosed` runs
// once, when the player has closed it, and says nothing of what was picked.
// Limits: one look; texts come from the caller (in the device's language).
// Dependencies: the engine's objects, widgets and animation.
#pragma once

#include <functional>
#include <string>

namespace pellmoor {

class Engine;
class SceneObject;

// Above the ad overlays: the system's own dialogs come over everything the app draws.
inline constexpr int kSystemDialogSortOrder = 10020;

struct ReviewDialogTexts {
    std::string title;   // the app's name
    std::string message; // "Enjoying the game? Tap a star to rate it."
    std::string notNow;
    std::string thanks;
};

// How long the lit stars and the thanks stay before the dialog goes.
inline constexpr double kReviewThanksSeconds = 0.8;

// The root, named "ReviewDialog".
SceneObject* ShowReviewDialog(Engine& engine, const ReviewDialogTexts& texts, std::function<void()> onClosed);

} // namespace pellmoor
