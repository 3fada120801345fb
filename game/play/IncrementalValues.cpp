/*
 * Steps the shown percentage towards TotalValue on each update while enabled, and rewrites the
 * label each time.
 */
#include "game/play/IncrementalValues.h"

#include "engine/ui/Widgets.h"

#include <string>

namespace pellmoor {

void IncrementalValues::OnUpdate() {
    if (!calculate) {
        return;
    }
    if (CurrentValue < TotalValue) {
        // In 64 bits: the gap between two 32-bit values need not fit in 32.
        const std::int64_t gap = std::int64_t{TotalValue} - CurrentValue;
        // From 0 to 62 the first step is 62 / 12 = 5, the next 57 / 12 = 4; below a gap of 24 it
        // is 1.
        CurrentValue = static_cast<std::int32_t>(CurrentValue + (gap >= 12 ? gap / 12 : 1));
    }
    // A target lowered below the current value is taken at once, without counting down.
    if (CurrentValue > TotalValue) {
        CurrentValue = TotalValue;
    }
    if (Label* label = ValueTxt.Get()) {
        label->text = std::to_string(CurrentValue) + "%";
    }
}

void IncrementalValues::ResetText() {
    CurrentValue = 0;
    TotalValue = 0;
    if (Label* label = ValueTxt.Get()) {
        label->text.clear();
    }
}

} // namespace pellmoor
