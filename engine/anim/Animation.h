// Plays named clips on an object: the default clip on enable when asked, a named one on request.
// Advances in the animation step of the frame; events fire in time order and are sent as messages
// to the components of this object.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <map>
#include <string>

namespace pellmoor {

class Animation : public Component {
public:
    bool playAutomatically = false;

    void AddClip(ClipPtr clip);
    void SetDefaultClip(std::string name) { m_DefaultClip = std::move(name); }
    const std::string& DefaultClip() const { return m_DefaultClip; }
    bool HasClip(std::string_view name) const;

    // Starts the clip from its beginning; false when there is no such clip.
    bool Play(std::string_view name);
    bool Play() { return Play(m_DefaultClip); }
    void Stop();
    bool IsPlaying() const { return m_Current != nullptr; }
    bool IsPlaying(std::string_view name) const { return m_Current && m_Current->name == name; }
    // The clip playing now, or "" when none is.
    std::string CurrentClip() const { return m_Current ? m_Current->name : std::string(); }
    double CurrentTime() const { return m_Time; }

    void OnEnable() override;
    void OnAnimate(double deltaSeconds) override;

private:
    void ApplyPose(double time);
    SceneObject* ResolveTarget(const std::string& path);

    std::map<std::string, ClipPtr, std::less<>> m_Clips;
    std::string m_DefaultClip;
    ClipPtr m_Current;
    double m_Time = 0.0;
    size_t m_NextEvent = 0;
    bool m_FreshStart = false;
};

// Maps trigger names to clips of the Animation on the same object.
class Animator : public Component {
public:
    void MapTrigger(std::string trigger, std::string clip) {
        m_Triggers[std::move(trigger)] = std::move(clip);
    }
    void SetTrigger(std::string_view trigger);
    const std::string& LastTrigger() const { return m_LastTrigger; }

private:
    std::map<std::string, std::string, std::less<>> m_Triggers;
    std::string m_LastTrigger;
};

} // namespace pellmoor
