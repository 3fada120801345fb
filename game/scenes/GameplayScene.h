// The gameplay scene, built in code: the category panel, the two dilemma cards with their result
// display, the skip and next controls, the approval buttons, the loading overlay and the wipe.
#pragma once

#include "game/play/SceneIndex.h"

namespace pellmoor {

class Engine;

// Where a choice's text is laid out on its card, in canvas units: wrapped inside width by height,
// shrunk from fontSize down to minFontSize at most before it would overflow. Both cards agree.
struct ChoiceTextBox {
    float width;
    float height;
    float fontSize;
    float minFontSize;
    bool bold;
};
ChoiceTextBox ChoiceCardTextBox();

void BuildGameplayScene(Engine& engine);
void RegisterGameplayScene(Engine& engine);

} // namespace pellmoor
