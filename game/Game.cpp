/*
 * Publishes the content as an engine service, then registers the main menu and gameplay scenes;
 * the main menu's index opens a launch.
 */
#include "game/Game.h"

#include "engine/core/Engine.h"
#include "game/content/Content.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"

namespace pellmoor {

int FirstSceneIndex() {
    return kMainMenuSceneIndex;
}

void RegisterGame(Engine& engine, const GameContent& content) {
    engine.Provide<const GameContent>(&content);
    RegisterMainMenuScene(engine);
    RegisterGameplayScene(engine);
}

} // namespace pellmoor
