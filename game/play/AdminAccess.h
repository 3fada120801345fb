// The approval controls: a pair of buttons, shown on request, that move on to the next question
// after a short beat. They record nothing; they only need a list long enough to move through.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/play/Singleton.h"

namespace pellmoor {

class SceneObject;

class AdminAccess : public Singleton<AdminAccess> {
public:
    Handle<SceneObject> ApprovalBtns;

    void OnFirstRun() override;

    void ActivateAdminBtns();
    void CheckAdminAvailability(bool status);
    void ApproveChoices();
    void DisapproveChoice();

private:
    void MoveOn();
    Routine DelayLoadChoices();
};

} // namespace pellmoor
