// The pause flag of the gameplay scene. The pause panel and the back key build on it; the game
// controller already refuses to load a question while it is set.
#pragma once

#include "game/play/Singleton.h"

namespace pellmoor {

class SceneObject;

class PauseManager : public Singleton<PauseManager> {
public:
    Handle<SceneObject> PauseUI;

    bool IsGamePaused() const { return paused; }
    void SetGamePaused(bool value) { paused = value; }

private:
    bool paused = false;
};

} // namespace pellmoor
