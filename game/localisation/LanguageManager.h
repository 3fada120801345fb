// The language the game speaks: one process-wide code, taken from the device's language when the
// scene that holds this component starts, or from the player's pick on the language panel. Nothing
// is stored, so every launch starts again from the device.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

#include <optional>
#include <string>

namespace pellmoor {

class LanguageManager : public Component {
public:
    // "EN", "ES", "PT", "DE", "FR" or "IT"; unset until the device language or the player sets it.
    // Scene loads keep it; only SetLanguage writes it.
    static inline ProcessState<std::optional<std::string>> LANGUAGE_NAME{};
    // The manager created last; the language panel goes through it.
    static inline ProcessState<Handle<LanguageManager>> instance{};

    void OnCreate() override;
    void OnFirstRun() override;

    // "English", "Spanish", "Portuguese", "German", "French" or "Italian", exactly as written here;
    // any other name, or none, leaves the code as it is.
    void SetLanguage(const std::optional<std::string>& langname);

private:
    void CheckSystemLanguage();
};

} // namespace pellmoor
