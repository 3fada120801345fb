#include "game/Game.h"

#include "engine/core/Engine.h"
#include "engine/io/Content.h"
#include "game/scenes/DemoScene.h"

namespace pellmoor {

int FirstSceneIndex() {
    return kDemoSceneIndex;
}

void RegisterGame(Engine& engine, const GameContent& content) {
    engine.Provide<const GameContent>(&content);
    RegisterDemoScene(engine);
}

} // namespace pellmoor
