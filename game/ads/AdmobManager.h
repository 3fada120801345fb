// The primary ad network's manager. So far only the banner switches that gameplay uses: they show
// or hide the banner view when one exists and do nothing before the network has made it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

namespace pellmoor {

class SceneObject;

class AdmobManager : public Component {
public:
    static inline ProcessState<Handle<AdmobManager>> Instance{};

    void ShowBanner();
    void HideBanner();

private:
    Handle<SceneObject> bannerView;
};

} // namespace pellmoor
