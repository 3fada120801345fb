// The share button: recommends the game through the system share sheet with a short text that points
// to the maker's page in the store. It keeps no state and expects no answer.
#pragma once

#include "engine/core/Component.h"

namespace pellmoor {

class Share : public Component {
public:
    // Bound to the share button.
    void sharelink();
};

} // namespace pellmoor
