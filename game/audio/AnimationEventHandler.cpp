/*
 * Receives animation events by name, loads the named clip and hands it to the live effects
 * controller; without such a controller nothing plays.
 */
#include "game/audio/AnimationEventHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Log.h"
#include "game/audio/SoundController.h"

#include <string>

namespace pellmoor {

void AnimationEventHandler::AnimationCaller(const std::shared_ptr<const AudioClip>& playsound) {
    if (SoundController* sound = SoundController::instance.Live()) {
        sound->PlayCustomClip(playsound);
    }
}

bool AnimationEventHandler::OnMessage(std::string_view name, std::string_view argument) {
    if (name != "AnimationCaller") {
        return false;
    }
    // An event without a clip name still counts as handled: true says the message belonged here,
    // and the warning gives the object's path.
    if (argument.empty()) {
        GetLog().Warning("Animation event \"AnimationCaller\" on " + Object().Path() + " names no sound");
        return true;
    }
    AnimationCaller(GetEngine().Audio().LoadClip(std::string(argument)));
    return true;
}

} // namespace pellmoor
