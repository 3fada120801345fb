// The main menu's way out: sets the frame rate each time the menu starts, starts the game behind the
// closing wipe, and serves the rate and more-games buttons. The starter sequence plays the menu's
// entrance through it.
#pragma once

#include "game/play/Singleton.h"

namespace pellmoor {

class Animation;

class SceneLoader : public Singleton<SceneLoader> {
public:
    static constexpr int kTargetFrameRate = 60;

    Handle<Animation> MainMenuAnim;

    void OnFirstRun() override;

    void StartGame();
    void PlayMainMenuAnimation();
    // At once, without the wipe.
    void LoadScene(int SceneIndex);
    void OpenRateSystem();
    void MoreGames();
};

} // namespace pellmoor
