/*
 * Samples keyframe tracks and builds clips. Track sorts a track's keys and Event keeps the events
 * sorted, both stretching the clip's length as they add. Sample relies on that order: it takes the
 * first segment whose end reaches the time and blends through ApplyEase.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace pellmoor {

float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::EaseOut:
        return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    case Ease::EaseIn:
        return t * t * t;
    case Ease::EaseInOut:
        return t < 0.5f ? 4.0f * t * t * t
                        : 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f) / 2.0f;
    case Ease::Step:
        return t < 1.0f ? 0.0f : 1.0f;
    }
    return t;
}

// Holds the first value before the first key and the last value after the last one. For keys (0,
// 0) and (2, 10, EaseOut), time 1 gives t = 0.5, eased to 0.875, so the result is 8.75.
float AnimTrack::Sample(double time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (time <= b.time) {
            const double span = b.time - a.time;
            const float t = span <= 0.0 ? 1.0f : static_cast<float>((time - a.time) / span);
            return a.value + (b.value - a.value) * ApplyEase(b.ease, t);
        }
    }
    return keys.back().value;
}

AnimationClip& AnimationClip::Track(std::string path, AnimProperty property, std::vector<Keyframe> keys) {
    // Stable, so two keys at one time keep their written order and make a jump from the first
    // value to the second.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    if (!keys.empty()) {
        length = std::max(length, keys.back().time);
    }
    tracks.push_back(AnimTrack{std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::Event(double time, std::string function, std::string argument) {
    AnimEvent event{time, std::move(function), std::move(argument)};
    // Inserts after events of equal time, so these keep the order in which they were added.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](double t, const AnimEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
    length = std::max(length, time);
    return *this;
}

} // namespace pellmoor
