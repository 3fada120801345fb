#include "game/Game.h"

#include "engine/core/Engine.h"
#include "engine/io/Content.h"
#include "game/scenes/DemoScene.h"
#include "game/scenes/GameplayScene.h"

namespace pellmoor {

int FirstSceneIndex() {
    return kGameplaySceneIndex;
}

void RegisterGame(Engine& engine, const GameContent& content) {
    engine.Provide<const GameContent>(&content);
    RegisterDemoScene(engine);
    RegisterGameplayScene(engine);
}

} // namespace pellmoor
