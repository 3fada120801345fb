#include "game/localisation/LanguageManager.h"

#include "engine/core/Engine.h"
#include "platform/device/Device.h"

#include <array>
#include <string_view>
#include <utility>

namespace pellmoor {

namespace {

// The names the panel's buttons pass and the codes they stand for, in the order they are tried.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kLanguages{{{"English", "EN"},
                                                                                   {"Spanish", "ES"},
                                                                                   {"Portuguese", "PT"},
                                                                                   {"German", "DE"},
                                                                                   {"French", "FR"},
                                                                                   {"Italian", "IT"}}};

} // namespace

void LanguageManager::OnCreate() {
    instance = Handle<LanguageManager>(this);
}

void LanguageManager::OnFirstRun() {
    CheckSystemLanguage();
}

void LanguageManager::SetLanguage(const std::optional<std::string>& langname) {
    if (!langname) {
        return;
    }
    for (const auto& [name, code] : kLanguages) {
        if (*langname == name) {
            LANGUAGE_NAME = std::string(code);
            return;
        }
    }
}

void LanguageManager::CheckSystemLanguage() {
    const Device* device = GetEngine().Service<Device>();
    if (device == nullptr) {
        return; // no platform to ask: whatever was chosen before stays
    }
    // A language outside the six matches nothing, and the earlier choice stays in force.
    const std::string system = device->SystemLanguage();
    for (const auto& entry : kLanguages) {
        if (system == entry.first) {
            SetLanguage(std::string(entry.first));
        }
    }
}

} // namespace pellmoor
