/*
 * Connects a component to its object and engine. Enabling stores the flag first and sends a hook
 * only when the component is created and active, while routines are handed to the engine, which
 * owns and runs them.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace pellmoor {

const LifeToken& LifeOf(const Component* component) {
    return component->m_Life;
}

// The copy has no object, serial or lifecycle flags yet and gets a life token of its own. The
// update and animate flags must come along, since RegisterComponent reads them to choose the
// engine's lists.
Component::Component(const Component& other)
    : m_Cloner(other.m_Cloner), m_Type(other.m_Type), m_Kind(other.m_Kind), m_Enabled(other.m_Enabled),
      m_Updates(other.m_Updates), m_Animates(other.m_Animates) {}

Component::~Component() = default;

Engine& Component::GetEngine() const {
    return m_Object->GetEngine();
}

Log& Component::GetLog() const {
    return GetEngine().GetLog();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) {
        return;
    }
    m_Enabled = enabled;
    if (m_Object == nullptr || !m_Created || m_Destroying || !m_Object->ActiveInHierarchy()) {
        return;
    }
    // m_EnableNotified keeps the hooks paired, so neither runs twice in a row.
    if (enabled && !m_EnableNotified) {
        GetEngine().NotifyEnable(this);
    } else if (!enabled && m_EnableNotified) {
        GetEngine().NotifyDisable(this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && m_Object != nullptr && m_Object->ActiveInHierarchy() && !m_Destroying;
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) {
        return 0;
    }
    return GetEngine().AdoptRoutine(this, routine.Release());
}

void Component::StopRoutine(RoutineId id) {
    GetEngine().StopRoutineById(id);
}

void Component::StopAllRoutines() {
    GetEngine().KillRoutinesOf(this);
}

} // namespace pellmoor
