// Components: behaviour attached to scene objects. The engine calls the lifecycle hooks below in the
// documented frame order (docs/engine.md); game code overrides the ones it needs.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

namespace pellmoor {

class SceneObject;
class Engine;
class Log;

using RoutineId = std::uint64_t;

class Component {
public:
    Component() = default;
    // Copying is how templates are instantiated: settings and links are copied, engine state is not.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Lifecycle. On creation runs once, when the object is first active in the hierarchy. First run
    // happens in the frame after creation, before the first update.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstRun() {}
    virtual void OnUpdate() {}
    virtual void OnDisable() {}
    virtual void OnTeardown() {}
    virtual void OnAppQuit() {}
    virtual void OnAppBackground(bool /*inBackground*/) {}
    // Animation step of the frame; the engine only calls components that override it.
    virtual void OnAnimate(double /*deltaSeconds*/) {}
    // A call by name, as animation events make. Returns whether this component handled it.
    virtual bool OnMessage(std::string_view /*name*/, std::string_view /*argument*/) { return false; }

    SceneObject& Object() const { return *m_Object; }
    Engine& GetEngine() const;
    Log& GetLog() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsBeingDestroyed() const { return m_Destroying; }

    template <class T>
    T* GetComponent() const;
    // This component as a T, or null: for a final T, or a kind (below), a comparison of type keys,
    // since the frame's walks look up components of every visible object and a failed dynamic_cast
    // walks the class hierarchy comparing type names.
    template <class T>
    T* As();

    // Runs the routine at once up to its first wait; it then belongs to this component.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class SceneObject;
    friend class Engine;
    friend const LifeToken& LifeOf(const Component* component);
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    SceneObject* m_Object = nullptr;
    LifeToken m_Life = std::make_shared<char>(0);
    Cloner m_Cloner = nullptr;
    const void* m_Type = nullptr; // &kComponentType<T> of the type it was made as (AddComponent)
    const void* m_Kind = nullptr; // &kComponentType<K> of its kind K, when it has one
    std::uint64_t m_Serial = 0;
    std::uint64_t m_RegisteredFrame = 0;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_EnableNotified = false;
    bool m_Started = false;
    bool m_Destroying = false;
    bool m_Updates = false;
    bool m_Animates = false;
};

// One address for each component type.
template <class T>
inline constexpr char kComponentType = 0;

// A base that the walks look up and that others extend names itself as their kind
// (`using ComponentKind = Image;` in Image). Every class made from it inherits the name, so a
// lookup of the kind compares keys too; a class that extends a kind never names another.
template <class T>
concept HasComponentKind = requires {
    typename T::ComponentKind;
};

template <class T>
constexpr const void* ComponentKindKey() {
    if constexpr (HasComponentKind<T>) {
        using Kind = typename T::ComponentKind;
        static_assert(std::is_base_of_v<Kind, T> && std::is_same_v<typename Kind::ComponentKind, Kind>,
                      "a component's kind is a base of it that names itself");
        return &kComponentType<Kind>;
    } else {
        return nullptr;
    }
}

template <class T>
constexpr bool IsComponentKind() {
    if constexpr (HasComponentKind<T>) {
        return std::is_same_v<typename T::ComponentKind, T>;
    } else {
        return false;
    }
}

template <class T>
T* Component::As() {
    if constexpr (std::is_final_v<T>) {
        return m_Type == &kComponentType<T> ? static_cast<T*>(this) : nullptr;
    } else if constexpr (IsComponentKind<T>()) {
        return m_Kind == &kComponentType<T> ? static_cast<T*>(this) : nullptr;
    } else {
        return dynamic_cast<T*>(this);
    }
}

template <class T>
std::unique_ptr<Component> CloneComponentAs(const Component& source) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(source));
    } else {
        return nullptr;
    }
}

// Whether T overrides a hook, decided at compile time so the frame loop skips the rest.
template <class T>
inline constexpr bool kOverridesUpdate = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
template <class T>
inline constexpr bool kOverridesAnimate =
    !std::is_same_v<decltype(&T::OnAnimate), void (Component::*)(double)>;

} // namespace pellmoor
