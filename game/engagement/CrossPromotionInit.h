// The cross-promotion picture for another of the maker's apps. Three remote parameters switch it on
// and say which picture to show and where a tap on it leads. Starting a game asks for the picture
// just before the gameplay scene loads; the component survives scene loads, so the download goes on
// during the change and the picture scales up over whatever is showing when it arrives. It opens at
// most once a launch; a switched-off parameter or a failed download leaves the next game start to
// try again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace pellmoor {

class Animator;
class Image;

class CrossPromotionInit : public Component {
public:
    static constexpr const char* kOpenTrigger = "scaleup";
    static constexpr const char* kCloseTrigger = "scaledown";
    static constexpr float kPixelsPerUnit = 100.0f;

    // Remote parameters; the remote configuration's worker threads write them.
    static AtomicProcessState<bool> CrossPromotionEnabled;
    // Unset (null) until a reading has succeeded.
    static AtomicProcessText CrossPromotionImageURL;
    static AtomicProcessText CrossPromotionURL;
    // The surviving copy; none until one is placed in a scene.
    static inline ProcessState<Handle<CrossPromotionInit>> instance{};

    // The three remote values as read/write properties.
    static std::shared_ptr<const std::string> ImageURL() { return CrossPromotionImageURL.Get(); }
    static void ImageURL(std::string value) { CrossPromotionImageURL.Set(std::move(value)); }
    static std::shared_ptr<const std::string> _CrossPromotionURL() { return CrossPromotionURL.Get(); }
    static void _CrossPromotionURL(std::string value) { CrossPromotionURL.Set(std::move(value)); }
    static bool IsCrossPromotionEnabled() { return CrossPromotionEnabled; }
    static void IsCrossPromotionEnabled(bool value) { CrossPromotionEnabled = value; }

    // Shows the downloaded picture.
    Handle<Image> img;
    // Plays the picture's opening and closing.
    Handle<Animator> _imgAnimator;

    void OnCreate() override;

    // Offers the picture; the main menu calls it just before the gameplay scene loads.
    void LoadImage();
    Routine SetImageTexture();
    void OpenImage();
    // For the picture's close control.
    void CloseImage();
    // For a tap on the picture: the promoted app's page.
    void OpenURL();
};

} // namespace pellmoor
