// What the simulated ad networks put on the screen: full-screen ads and banners as engine UI objects
// on a top layer above every scene (and above the scenes' own overlays), surviving scene loads.
// A full-screen ad shows a creative picture, a "Test Ad" mark when it is a test ad, a countdown, and
// a `Close` child; a banner is 320 x 50 points (or the size asked for) at its position, drawn at the
// size a 360-point phone gives it on the canvas, with a `Close` a finger can hit that hides it. The objects
// are plain UI, so the window draws them and the driver can tap them. Limits: one look for every network;
// texts are the network's own and not translated. Dependencies: the engine's objects and widgets.
#pragma once

#include <functional>
#include <string>

namespace pellmoor {

class Engine;
class SceneObject;

// Banners sit under full-screen ads, both above the game (its transitions use 100, its loading
// panels a few thousand).
inline constexpr int kAdBannerSortOrder = 10000;
inline constexpr int kAdFullScreenSortOrder = 10010;
// The canvas is a 360-point phone's width: one point is two canvas units.
inline constexpr float kCanvasUnitsPerPoint = 2.0f;

struct FullScreenAdLook {
    std::string name;     // the root object's name, such as "Ad_Interstitial"
    std::string tag;      // carried while shown; empty leaves the engine's default
    std::string creative; // picture under content/images
    std::string headline;
    bool testAd = false;
    double seconds = 5.0;        // the countdown
    bool closableEarly = false;  // the Close child is there from the start (a skip) instead of after
    std::string countdownPrefix; // written before the remaining seconds
};

struct FullScreenAdHooks {
    std::function<void()> onClick;              // a tap on the creative
    std::function<void()> onCountdownEnd;       // once, when the countdown reaches zero
    std::function<void(bool finished)> onClose; // once; whether the countdown had ended
};

// The root of the new overlay.
SceneObject* ShowFullScreenAd(Engine& engine, const FullScreenAdLook& look, FullScreenAdHooks hooks);

struct BannerLook {
    std::string name; // "Ad_Banner"
    std::string creative;
    bool testAd = false;
    float width = 320.0f; // points
    float height = 50.0f;
    // Where its centre sits, in fractions of the canvas: (0.5, 1) is the bottom centre.
    float anchorX = 0.5f;
    float anchorY = 1.0f;
};

struct BannerHooks {
    std::function<void()> onClick;
    std::function<void()> onClose; // its Close was tapped; the banner is hidden, not destroyed
};

SceneObject* MakeBannerAd(Engine& engine, const BannerLook& look, BannerHooks hooks);

} // namespace pellmoor
