/*
 * Keeps a tree of objects and turns changes in it into creation, enable and disable hooks.
 * SetActive records an object's own flag, and RefreshActive works out the effective state from the
 * parent's and carries it down the tree. AttachComponent runs the same hooks for a component added
 * to an object that is already live. Hooks may change the tree while it is being walked, so the
 * flags are read again after OnCreate.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"

namespace pellmoor {

const LifeToken& LifeOf(const SceneObject* object) {
    return object->m_Life;
}

SceneObject::SceneObject(Engine& engine, std::string name) : m_Engine(&engine), m_Name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, so handles to them expire before ours and nothing points upwards into a corpse.
    m_Children.clear();
    m_Components.clear();
    m_Engine->CountTag(m_Tag, -1);
}

void SceneObject::SetTag(std::string tag) {
    // The old tag is the key to its count, so it is taken off before m_Tag is overwritten.
    m_Engine->CountTag(m_Tag, -1);
    m_Tag = std::move(tag);
    m_Engine->CountTag(m_Tag, +1);
}

SceneObject& SceneObject::Root() {
    SceneObject* object = this;
    while (object->m_Parent != nullptr) {
        object = object->m_Parent;
    }
    return *object;
}

int SceneObject::SceneIndex() const {
    const SceneObject* object = this;
    while (object->m_Parent != nullptr) {
        object = object->m_Parent;
    }
    return object->m_SceneIndex;
}

void SceneObject::SetActive(bool active) {
    if (m_ActiveSelf == active) {
        return;
    }
    m_ActiveSelf = active;
    // A root counts as having an active parent. Under an inactive parent, SetActive(true) only
    // stores the flag, and the hooks wait until the parent comes on.
    RefreshActive(m_Parent == nullptr || m_Parent->m_ActiveInHierarchy);
}

void SceneObject::RefreshActive(bool parentActive) {
    if (m_Building) {
        return;
    }
    const bool wasActive = m_ActiveInHierarchy;
    m_ActiveInHierarchy = parentActive && m_ActiveSelf;
    if (m_ActiveInHierarchy) {
        // Index loops: a hook may add components or children, or switch this object off again.
        for (size_t i = 0; i < m_Components.size() && m_ActiveInHierarchy; ++i) {
            Component* component = m_Components[i].get();
            if (component->m_Destroying) {
                continue;
            }
            if (!component->m_Created) {
                // Set before the call, so a hook that comes back here through SetActive cannot
                // create the component twice.
                component->m_Created = true;
                component->OnCreate();
            }
            if (m_ActiveInHierarchy && component->m_Enabled && !component->m_EnableNotified &&
                !component->m_Destroying) {
                m_Engine->NotifyEnable(component);
            }
        }
    } else if (wasActive) {
        for (size_t i = 0; i < m_Components.size(); ++i) {
            Component* component = m_Components[i].get();
            // Only components that were told they are enabled hear that they are disabled.
            if (component->m_EnableNotified) {
                m_Engine->NotifyDisable(component);
            }
        }
    }
    if (wasActive == m_ActiveInHierarchy && !m_ActiveInHierarchy) {
        return; // nothing below can have changed
    }
    for (size_t i = 0; i < m_Children.size(); ++i) {
        m_Children[i]->RefreshActive(m_ActiveInHierarchy);
    }
}

SceneObject* SceneObject::CreateChild(std::string name) {
    return m_Engine->CreateObject(std::move(name), this);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : m_Children) {
        if (child->m_Name == name) {
            return child.get();
        }
    }
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (const auto& child : m_Children) {
        if (child->m_Name == name) {
            return child.get();
        }
        // A child's whole subtree is searched before its next sibling: with A/B and a later
        // sibling B, the name B finds A/B.
        if (SceneObject* found = child->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

std::string SceneObject::Path() const {
    if (m_Parent == nullptr) {
        return m_Name;
    }
    return m_Parent->Path() + "/" + m_Name;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_Object = this;
    m_Components.push_back(std::move(component));
    m_Engine->RegisterComponent(raw);
    if (!m_Building && m_ActiveInHierarchy) {
        raw->m_Created = true;
        raw->OnCreate();
        if (m_ActiveInHierarchy && raw->m_Enabled && !raw->m_EnableNotified && !raw->m_Destroying) {
            m_Engine->NotifyEnable(raw);
        }
    }
    return raw;
}

bool SceneObject::SendMessage(std::string_view name, std::string_view argument) {
    bool handled = false;
    for (size_t i = 0; i < m_Components.size(); ++i) {
        // OnMessage stands left of the or, so later components still get the message after one has
        // handled it.
        handled = m_Components[i]->OnMessage(name, argument) || handled;
    }
    return handled;
}

} // namespace pellmoor
