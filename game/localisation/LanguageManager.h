// The language the game speaks. For now only the current code; detecting it from the device and
// the language panel come with the language selection.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"

#include <optional>
#include <string>

namespace pellmoor {

class LanguageManager : public Component {
public:
    // "EN", "ES", "PT", "DE", "FR" or "IT"; unset until the device language or the player sets it.
    static inline ProcessState<std::optional<std::string>> LANGUAGE_NAME{};
};

} // namespace pellmoor
