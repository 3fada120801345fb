/*
 * Turns the question counter into interstitial requests. Each update compares it with the remote
 * interval; when a slot is due and the current language's switch allows it, the request goes
 * straight to the primary manager or first passes through the loading overlay and its two-second
 * routine. The starter request shares that last step but skips the counter and the overlay.
 */
#include "game/ads/TestAdShow.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdmobManager.h"
#include "game/localisation/LanguageManager.h"

namespace pellmoor {

bool TestAdShow::AdsEnabledForCurrentLanguage() {
    const std::optional<std::string>& code = LanguageManager::LANGUAGE_NAME.Get();
    if (code && (*code == "ES" || *code == "PT")) {
        return AdsEnabledES_PT;
    }
    return AdsEnabled;
}

void TestAdShow::OnCreate() {
    // A second copy stays alive but unshared: the first one keeps serving the callers.
    if (!instance.Get()) {
        instance = Handle<TestAdShow>(this);
    }
}

void TestAdShow::OnFirstRun() {
    if (SceneObject* overlay = LoadAdObject.Get()) {
        overlay->SetActive(false);
    }
}

void TestAdShow::OnUpdate() {
    const std::int64_t every = AdCountToShow;
    if (every <= 0) {
        return;
    }
    // With an interval of 3, counts 0 to 2 return here, and 3 resets the counter and asks once. If
    // the interval drops from 10 to 3 at count 7, one request is made and nothing carries over. A
    // zero or negative interval has already returned, leaving the count as it stands.
    if (static_cast<std::int64_t>(AdCounter.Get()) < every) {
        return;
    }
    // The slot is used up whether or not an ad follows.
    AdCounter = 0;
    if (!AdsEnabledForCurrentLanguage()) {
        return;
    }
    ShowInsterstitial();
}

void TestAdShow::requestbanner() {
    if (bannerrequested) {
        return;
    }
    bannerrequested = true;
}

void TestAdShow::ShowInsterstitial() {
    if (AdsEnabledForCurrentLanguage()) {
        ShowTheInsterstitial();
    }
}

void TestAdShow::ShowTheInsterstitial() {
    if (!EnableLoadingAd) {
        ShowSetInsterstitial();
        return;
    }
    if (SceneObject* overlay = LoadAdObject.Get()) {
        overlay->SetActive(true);
        StartRoutine(CloseAdObject());
    }
}

Routine TestAdShow::CloseAdObject() {
    co_await WaitSeconds(2.0);
    if (SceneObject* overlay = LoadAdObject.Get()) {
        overlay->SetActive(false);
    }
    ShowSetInsterstitial();
}

void TestAdShow::ShowSetInsterstitial() {
    if (AdmobManager* ads = AdmobManager::Instance.Live()) {
        ads->ShowInterstitialAd();
    } else {
        GetLog().Warning("No ad network manager in this run; the interstitial request is dropped");
    }
}

void TestAdShow::ShowAdmobInterstitial() {
    ShowSetInsterstitial();
}

void TestAdShow::ShowStarterAds() {
    if (AdsEnabledForCurrentLanguage()) {
        ShowSetInsterstitial();
    }
}

} // namespace pellmoor
