// Animation clips built in scene code: tracks of keyframes on the animated transform of an object
// or one of its descendants, and events that call an operation by name at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pellmoor {

enum class AnimProperty { OffsetX, OffsetY, ScaleX, ScaleY, Scale, Rotation, Alpha };
enum class Ease { Linear, EaseOut, EaseIn, EaseInOut, Step };

float ApplyEase(Ease ease, float t);

struct Keyframe {
    double time = 0.0;
    float value = 0.0f;
    Ease ease = Ease::Linear; // shapes the segment that ends at this key
};

struct AnimTrack {
    std::string path; // child path from the animated object, "" for the object itself
    AnimProperty property = AnimProperty::Alpha;
    std::vector<Keyframe> keys; // sorted by time
    float Sample(double time) const;
};

struct AnimEvent {
    double time = 0.0;
    std::string function; // sent as a message to the animated object's components
    std::string argument;
};

struct AnimationClip {
    std::string name;
    double length = 0.0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events; // sorted by time

    // Builders for scene code; keep the clip's length covering every key and event.
    AnimationClip& Track(std::string path, AnimProperty property, std::vector<Keyframe> keys);
    AnimationClip& Event(double time, std::string function, std::string argument = {});
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

} // namespace pellmoor
