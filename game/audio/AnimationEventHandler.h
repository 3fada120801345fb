// Lets an animation clip play a sound: an event calling "AnimationCaller" with a clip name plays that
// clip on the shared effects source, so clip sounds mix with the rest and follow the audio switch.
// It sits on the animated object, where the clip's events are delivered.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

#include <memory>
#include <string_view>

namespace pellmoor {

class AnimationEventHandler : public Component {
public:
    void AnimationCaller(const std::shared_ptr<const AudioClip>& playsound);

    // Animation events carry the clip by name; it is looked up in the content's sounds.
    bool OnMessage(std::string_view name, std::string_view argument) override;
};

} // namespace pellmoor
