// Wires the game into an engine: the scenes by index and the content they read. The front ends
// call this once per launch.
#pragma once

namespace pellmoor {

class Engine;
struct GameContent;

// The scene a launch starts in unless --start-scene says otherwise.
int FirstSceneIndex();
// `content` must outlive the engine's run; the scenes reach it as the GameContent service.
void RegisterGame(Engine& engine, const GameContent& content);

} // namespace pellmoor
