#include "game/audio/AudioScenery.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/audio/AnimationEventHandler.h"
#include "game/audio/ButtonActionController.h"
#include "game/audio/MusicController.h"
#include "game/audio/SoundController.h"

#include <memory>

namespace pellmoor {

void BuildAudioControllers(Engine& engine) {
    SceneObject* sound = engine.CreateObject("SoundController");
    auto* effects = sound->AddComponent<SoundController>();
    // Effects start audible; the audio switch mutes them once it has run.
    effects->src = Handle<AudioSource>(sound->AddComponent<AudioSource>());
    effects->TransitionClip = engine.Audio().LoadClip("transition");
    effects->ButtonClip = engine.Audio().LoadClip("click");

    SceneObject* music = engine.CreateObject("MusicController");
    auto* track = music->AddComponent<MusicController>();
    track->src = Handle<AudioSource>(music->AddComponent<AudioSource>());
    track->MainBGM = engine.Audio().LoadClip("music");
}

ButtonActionController* BuildAudioButtonPictures(Engine& engine) {
    auto* pictures = engine.CreateObject("ButtonActionController")->AddComponent<ButtonActionController>();
    pictures->ButtonSprite = {"music_on", "music_off", "sound_on", "sound_off"};
    return pictures;
}

void AddEntrySound(SceneObject* object, const std::string& clipName, double at, const std::string& sound) {
    if (object->GetComponent<Animation>() != nullptr) {
        object->GetEngine().GetLog().Warning("No entry sound for " + object->Path() +
                                             ": it has an animation of its own");
        return;
    }
    // Decoded with the scene: read when the entry plays, the file would hold up that frame, the
    // one the player is watching (the reveal of a vote).
    object->GetEngine().Audio().LoadClip(sound);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = clipName;
    clip->Event(at, "AnimationCaller", sound);
    auto* animation = object->AddComponent<Animation>();
    animation->AddClip(std::move(clip));
    animation->playAutomatically = true;
    object->AddComponent<AnimationEventHandler>();
}

} // namespace pellmoor
