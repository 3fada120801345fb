#include "game/ads/AdmobManager.h"

#include "engine/core/SceneObject.h"

namespace pellmoor {

void AdmobManager::ShowBanner() {
    if (SceneObject* banner = bannerView.Get()) {
        banner->SetActive(true);
    }
}

void AdmobManager::HideBanner() {
    if (SceneObject* banner = bannerView.Get()) {
        banner->SetActive(false);
    }
}

} // namespace pellmoor
