// The two scenes by build index and name: the managers that move between scenes read them, and the
// scene builders register under them, so they live below both.
#pragma once

namespace pellmoor {

inline constexpr int kMainMenuSceneIndex = 0;
inline constexpr const char* kMainMenuSceneName = "MainMenu";
inline constexpr int kGameplaySceneIndex = 1;
inline constexpr const char* kGameplaySceneName = "Gameplay";

} // namespace pellmoor
