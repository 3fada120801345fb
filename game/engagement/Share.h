// The share button: recommends the game through the system share sheet with a short text that points
// to the maker's page in the store. It keeps no state and expects no answer.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace pellmoor {

class Share : public Component {
public:
    static constexpr const char* kShareTitle = "Pellmoor";

    // What the share sheet hands on: " Pellmoor - " and the developer page, nothing after it.
    static std::string ShareText();

    // Bound to the share button.
    void sharelink();
};

} // namespace pellmoor
