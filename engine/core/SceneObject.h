// Scene objects: a name, a tag, an active flag, children in order, components and a rect. A scene
// owns its root objects; each object owns its children and its components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellmoor {

class Engine;

// The tag an object has until it is given one.
inline constexpr std::string_view kUntagged = "Untagged";

class SceneObject {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag);

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    // Enabling runs creation and enable hooks below it; disabling runs the disable hooks.
    void SetActive(bool active);

    SceneObject* Parent() const { return m_Parent; }
    SceneObject& Root();
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return m_Children; }
    SceneObject* CreateChild(std::string name);
    SceneObject* FindChild(std::string_view name) const;      // direct children only
    SceneObject* FindDescendant(std::string_view name) const; // depth first, self excluded
    // Names from the root down, joined by '/'.
    std::string Path() const;

    RectTransform& Layout() { return m_Layout; }
    const RectTransform& Layout() const { return m_Layout; }
    AnimatedTransform& Animated() { return m_Animated; }
    const AnimatedTransform& Animated() const { return m_Animated; }
    // Draw order of roots: lower first; the platform overlays use a high layer above every scene.
    int SortOrder() const { return m_SortOrder; }
    void SetSortOrder(int order) { m_SortOrder = order; }

    // The scene index this object belongs to, or -1 once it survives scene loads.
    int SceneIndex() const;
    bool IsSurviving() const { return SceneIndex() == kSurvivingScene; }
    bool IsPendingDestroy() const { return m_PendingDestroy; }
    static constexpr int kSurvivingScene = -1;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    // Calls OnMessage on each component of this object; false when nobody handled it.
    bool SendMessage(std::string_view name, std::string_view argument = {});

    Engine& GetEngine() const { return *m_Engine; }
    std::uint64_t Serial() const { return m_Serial; }

private:
    friend class Engine;
    friend const LifeToken& LifeOf(const SceneObject* object);

    Component* AttachComponent(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);

    Engine* m_Engine;
    std::string m_Name;
    std::string m_Tag{kUntagged};
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_PendingDestroy = false;
    bool m_Building = false; // created in a build that has not finished; hooks wait for it
    int m_SceneIndex = 0;
    int m_SortOrder = 0;
    std::uint64_t m_Serial = 0;
    SceneObject* m_Parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
    RectTransform m_Layout;
    AnimatedTransform m_Animated;
    LifeToken m_Life = std::make_shared<char>(0);
};

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Component* base = raw;
    base->m_Cloner = &CloneComponentAs<T>;
    base->m_Type = &kComponentType<T>;
    base->m_Kind = ComponentKindKey<T>();
    base->m_Updates = kOverridesUpdate<T>;
    base->m_Animates = kOverridesAnimate<T>;
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : m_Components) {
        if (auto* match = component->template As<T>()) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : m_Children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) {
        return;
    }
    for (const auto& component : m_Components) {
        if (auto* match = component->template As<T>()) {
            out.push_back(match);
        }
    }
    for (const auto& child : m_Children) {
        child->GetComponentsInChildren<T>(out, includeInactive);
    }
}

// Shows or hides a linked object. An empty link is left alone: scene code treats a link that was
// never set, or whose object is gone, as nothing to do.
inline void SetShown(const Handle<SceneObject>& object, bool shown) {
    if (SceneObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

template <class T>
T* Component::GetComponent() const {
    return m_Object->GetComponent<T>();
}

} // namespace pellmoor
