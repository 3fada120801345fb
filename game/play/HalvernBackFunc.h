// The back key of a scene: either the quit question or a return to the scene before. The key itself
// is ignored until the starter sequence has ended once, so a press during the launch cannot leave
// the game before it has started; the on-screen back button does not wait.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace pellmoor {

class SceneObject;

class HalvernBackFunc : public Component {
public:
    Handle<SceneObject> QuitGameUI;
    std::string GameplaySceneName;
    // True: back returns to the scene before this one (its index minus 1). False: back asks to quit.
    bool ReturnToLastScene = false;

    void OnFirstRun() override;
    void OnUpdate() override;

    // The on-screen back button: the scene before at once, without the wipe, or the quit question.
    void BackFunction();
    void MoveToPlayScene();
    void QuitGame();

private:
    // Index of the scene that was active when this first ran.
    int scene = -1;
};

} // namespace pellmoor
