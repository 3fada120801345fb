// The gameplay scene, built in code: the category panel, the two dilemma cards with their result
// display, the skip and next controls, the approval buttons, the loading overlay and the wipe.
#pragma once

namespace pellmoor {

class Engine;

inline constexpr int kGameplaySceneIndex = 1;
inline constexpr const char* kGameplaySceneName = "Gameplay";

void BuildGameplayScene(Engine& engine);
void RegisterGameplayScene(Engine& engine);

} // namespace pellmoor
