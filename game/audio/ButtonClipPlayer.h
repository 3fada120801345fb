// The click sound of one control: each click plays it through the shared effects source, at most
// once a second per control, so a player hammering a button hears a click, not a buzz. The
// control's own action is untouched; only the sound is held back.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace pellmoor {

class ButtonClipPlayer : public Component {
public:
    void OnCreate() override;

    // The control's click, as the UI system delivers it.
    void OnPointerClick();
    void ResetThis();

private:
    Routine ResetAfterASecond(std::uint64_t click);

    bool alreadyclicked = false;
    double m_ClickedAt = 0.0;
    std::uint64_t m_Clicks = 0;
    // Copied with the component: a copy made from a template that already listened inherits the
    // template's listener (its handle re-pointed at the copy), so it must not add a second one.
    bool m_Listening = false;
};

} // namespace pellmoor
