// The main menu, built in code: the title, the play button, the row of round buttons (rate, share,
// more games, music), the back button, the language panel, the quit question and the wipe. It also
// holds the start-up managers: the language, the scene flow and the starter sequence.
#pragma once

#include "game/play/SceneIndex.h"

namespace pellmoor {

class Engine;

void BuildMainMenuScene(Engine& engine);
void RegisterMainMenuScene(Engine& engine);

} // namespace pellmoor
