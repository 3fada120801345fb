// A small scene for the engine's own checks: a message label, two buttons that change it and a
// panel that can cover the second one. The game's real scenes take its place.
#pragma once

namespace pellmoor {

class Engine;

inline constexpr int kDemoSceneIndex = 0;
void BuildDemoScene(Engine& engine);
void RegisterDemoScene(Engine& engine);

} // namespace pellmoor
