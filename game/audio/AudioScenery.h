// The audio objects the scenes place, built the same way in each: the surviving music and effects
// controllers with their clips, the pictures of the audio switch, and sounds fired by the scenes'
// own entries. Scene code calls these; the components do the rest.
#pragma once

#include <string>

namespace pellmoor {

class Engine;
class SceneObject;
class ButtonActionController;

// The music and effects controllers with their sources and clips. A scene loaded later builds them
// too; those copies remove themselves and the first ones play on.
void BuildAudioControllers(Engine& engine);

// The four pictures of the audio buttons, for a scene holding an audio on/off button.
ButtonActionController* BuildAudioButtonPictures(Engine& engine);

// Plays `sound` `at` seconds after `object` is shown, each time it is shown: an events-only clip
// that plays by itself on enable. The object must not have an animation of its own.
void AddEntrySound(SceneObject* object, const std::string& clipName, double at, const std::string& sound);

} // namespace pellmoor
