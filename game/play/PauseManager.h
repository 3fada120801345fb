// The pause panel of the gameplay scene and the pause flag that the rest of play consults: the game
// controller loads no question while it is set, and the comment board sets it while it is open.
// Pausing stops no clock; the flag only keeps questions from loading and the back key from
// reopening the panel.
#pragma once

#include "game/play/Singleton.h"

namespace pellmoor {

class SceneObject;

class PauseManager : public Singleton<PauseManager> {
public:
    Handle<SceneObject> PauseUI;

    void OnFirstRun() override;
    void OnUpdate() override;

    bool IsGamePaused() const { return paused; }
    void SetGamePaused(bool value) { paused = value; }

    void PauseGame();
    // The on-screen pause button: the back key's counterpart.
    void BackButtonIOS();
    void ResumeGame();
    void BackToMainMenu();
    // Opens the rating prompt over the panel; the panel stays, the flag clears.
    void OpenRatingSystem();
    void ExitGame();

private:
    bool paused = false;
};

} // namespace pellmoor
