// A percentage label that counts up to its target while it is shown. Each frame closes a twelfth
// of the remaining gap (at least 1), so big shares race up and settle softly. It counts frames,
// not seconds: the reveal looks the same at any speed the game happens to run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstdint>

namespace pellmoor {

class Label;

class IncrementalValues : public Component {
public:
    Handle<Label> ValueTxt;
    std::int32_t TotalValue = 0;

    void OnEnable() override { calculate = true; }
    void OnDisable() override { calculate = false; }
    void OnUpdate() override;

    // Back to 0 with an empty label, so the next reveal counts up from the start.
    void ResetText();

private:
    std::int32_t CurrentValue = 0;
    bool calculate = false;
};

} // namespace pellmoor
