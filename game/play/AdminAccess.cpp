#include "game/play/AdminAccess.h"

#include "engine/core/SceneObject.h"
#include "game/play/GameManager.h"

namespace pellmoor {

void AdminAccess::OnFirstRun() {
    SetShown(ApprovalBtns, false);
}

void AdminAccess::ActivateAdminBtns() {
    SetShown(ApprovalBtns, true);
}

void AdminAccess::CheckAdminAvailability(bool status) {
    SetShown(ApprovalBtns, status);
}

void AdminAccess::ApproveChoices() {
    MoveOn();
}

void AdminAccess::DisapproveChoice() {
    MoveOn();
}

void AdminAccess::MoveOn() {
    GameManager* game = GameManager::instance(GetEngine());
    // A list of one or two has nothing new to move on to; the buttons stay up.
    if (game == nullptr || game->GetQuestionCount() <= 1) {
        return;
    }
    SetShown(ApprovalBtns, false);
    StartRoutine(DelayLoadChoices());
}

Routine AdminAccess::DelayLoadChoices() {
    co_await WaitSeconds(0.1);
    if (GameManager* game = GameManager::instance(GetEngine())) {
        game->InitiateLoadChoices();
    }
}

} // namespace pellmoor
