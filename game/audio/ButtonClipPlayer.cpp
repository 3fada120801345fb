#include "game/audio/ButtonClipPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/audio/SoundController.h"

namespace pellmoor {

void ButtonClipPlayer::OnCreate() {
    Button* button = GetComponent<Button>();
    if (button == nullptr || m_Listening) {
        return;
    }
    // Every click of the element sounds, a locked button's too (the cards during their lock, after
    // a choice): the sound answers the touch, whether or not the button acts on it.
    button->AddPointerClickListener([self = Handle<ButtonClipPlayer>(this)] {
        if (ButtonClipPlayer* player = self.Get(); player != nullptr && player->IsActiveAndEnabled()) {
            player->OnPointerClick();
        }
    });
    m_Listening = true;
}

void ButtonClipPlayer::OnPointerClick() {
    // Taps arrive before routines run in a frame, so a tap exactly a second on would still find the
    // flag set; the clock settles it, as the reset is due by then.
    const bool resetDue = GetEngine().Time() - m_ClickedAt >= 1.0 - 1e-9;
    if (alreadyclicked && !resetDue) {
        return;
    }
    alreadyclicked = true;
    m_ClickedAt = GetEngine().Time();
    if (SoundController* sound = SoundController::instance.Live()) {
        sound->PlayButtonClip();
    }
    StartRoutine(ResetAfterASecond(++m_Clicks));
}

Routine ButtonClipPlayer::ResetAfterASecond(std::uint64_t click) {
    co_await WaitSeconds(1.0);
    // A click since then has its own second to wait.
    if (click == m_Clicks) {
        ResetThis();
    }
}

void ButtonClipPlayer::ResetThis() {
    alreadyclicked = false;
}

} // namespace pellmoor
