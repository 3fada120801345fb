/*
 * Plays named clips on a scene object: each animated frame advances the clip's time, samples its
 * tracks into the animated transforms of the object and its descendants, then sends the events
 * that have come due. Playing a clip poses it at once, and the next frame stays at time 0 to fire
 * the opening events. Event handlers may start or stop clips while a frame is being processed, so
 * time and pose are settled before any event goes out. Triggers map a name to a clip and start it
 * on the same object.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace pellmoor {

void Animation::AddClip(ClipPtr clip) {
    if (!clip) {
        return;
    }
    // The first clip added becomes the default that OnEnable checks for; later ones don't displace
    // it.
    if (m_DefaultClip.empty()) {
        m_DefaultClip = clip->name;
    }
    m_Clips[clip->name] = std::move(clip);
}

bool Animation::HasClip(std::string_view name) const {
    return m_Clips.find(name) != m_Clips.end();
}

bool Animation::Play(std::string_view name) {
    auto it = m_Clips.find(name);
    // An unknown name leaves the running clip and its time untouched.
    if (it == m_Clips.end()) {
        GetLog().Warning("No animation clip \"" + std::string(name) + "\" on " + Object().Path());
        return false;
    }
    m_Current = it->second;
    m_Time = 0.0;
    m_NextEvent = 0;
    m_FreshStart = true;
    ApplyPose(0.0);
    return true;
}

// The targets keep the last pose written; nothing here puts them back.
void Animation::Stop() {
    m_Current.reset();
}

void Animation::OnEnable() {
    if (playAutomatically && !m_DefaultClip.empty()) {
        Play();
    }
}

void Animation::OnAnimate(double deltaSeconds) {
    if (!m_Current) {
        return;
    }
    // Hold the clip: an event may start another clip or stop this one.
    ClipPtr clip = m_Current;
    // The frame a clip starts in shows its first pose and fires its time-0 events.
    const double from = m_Time;
    const double to = m_FreshStart ? 0.0 : m_Time + deltaSeconds;
    m_FreshStart = false;
    double end = to;
    bool finished = false;
    // Clamping to the length makes a long frame still land on the exact last pose. Looping time is
    // left to grow and is wrapped only for sampling.
    if (!clip->loop && to >= clip->length) {
        end = clip->length;
        finished = true;
    }
    m_Time = end;
    ApplyPose(clip->loop && clip->length > 0.0 ? std::fmod(end, clip->length) : end);

    // Events in time order, including across a loop's wrap.
    auto fireUpTo = [&](double limit) {
        // The scan stops at the first later event, so events must be sorted by time. The small
        // tolerance absorbs rounding from subtracting the loop base.
        while (m_NextEvent < clip->events.size() && clip->events[m_NextEvent].time <= limit + 1e-9) {
            const AnimEvent& event = clip->events[m_NextEvent++];
            if (!Object().SendMessage(event.function, event.argument)) {
                GetLog().Warning("Animation event \"" + event.function + "\" of clip \"" + clip->name +
                                 "\" has no receiver on " + Object().Path());
            }
            // The fresh-start flag catches an event that replays this same clip, where the
            // pointers still match.
            if (m_Current != clip || m_FreshStart) {
                return false; // an event replaced the clip; the rest belongs to the old one
            }
        }
        return true;
    };
    if (clip->loop && clip->length > 0.0) {
        // With length 1.0, going from 0.9 to 1.2 fires events up to 1.0, rewinds the event index,
        // then fires those up to 0.2.
        double base = std::floor(from / clip->length) * clip->length;
        while (true) {
            if (!fireUpTo(std::min(end, base + clip->length) - base)) {
                return;
            }
            if (end < base + clip->length) {
                break;
            }
            base += clip->length;
            m_NextEvent = 0;
        }
        return;
    }
    if (!fireUpTo(end)) {
        return;
    }
    if (finished && m_Current == clip) {
        m_Current.reset();
    }
}

// An empty path means this object; "a/b" means child b of child a. A missing step gives null.
SceneObject* Animation::ResolveTarget(const std::string& path) {
    SceneObject* node = &Object();
    size_t start = 0;
    while (node != nullptr && start < path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        node = node->FindChild(part);
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return node;
}

// Needs a current clip. Properties without a track keep their earlier values.
void Animation::ApplyPose(double time) {
    for (const AnimTrack& track : m_Current->tracks) {
        SceneObject* target = ResolveTarget(track.path);
        if (target == nullptr) {
            continue;
        }
        const float value = track.Sample(time);
        AnimatedTransform& anim = target->Animated();
        switch (track.property) {
        case AnimProperty::OffsetX:
            anim.offset.x = value;
            break;
        case AnimProperty::OffsetY:
            anim.offset.y = value;
            break;
        case AnimProperty::ScaleX:
            anim.scale.x = value;
            break;
        case AnimProperty::ScaleY:
            anim.scale.y = value;
            break;
        case AnimProperty::Scale:
            anim.scale = {value, value};
            break;
        case AnimProperty::Rotation:
            anim.rotation = value;
            break;
        case AnimProperty::Alpha:
            anim.alpha = value;
            break;
        }
    }
}

void Animator::SetTrigger(std::string_view trigger) {
    // Recorded even when no clip is mapped to the trigger.
    m_LastTrigger = std::string(trigger);
    auto it = m_Triggers.find(trigger);
    if (it == m_Triggers.end()) {
        GetLog().Warning("No animator trigger \"" + std::string(trigger) + "\" on " + Object().Path());
        return;
    }
    if (auto* animation = GetComponent<Animation>()) {
        animation->Play(it->second);
    }
}

} // namespace pellmoor
