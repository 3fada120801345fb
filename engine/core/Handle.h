// Non-owning links to scene objects and components. A handle reads as empty once its target is
// destroyed, so managers can keep links across scene loads without dangling. Handles copied while a
// template is instantiated are re-pointed at the matching clone (see CloneContext).
#pragma once

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace pellmoor {

class SceneObject;
class Component;

// Each object and component owns one token; handles watch it through a weak pointer.
using LifeToken = std::shared_ptr<char>;

// Active while Engine::Instantiate copies a hierarchy: maps each original to its clone so links
// inside a template keep pointing inside the new copy.
class CloneContext {
public:
    struct Target {
        void* pointer;
        std::weak_ptr<char> life;
    };
    struct Fixup {
        void* handle;
        void (*apply)(void* handle, const CloneContext& context);
    };

    static CloneContext* Current();
    void Begin();
    void End();
    void Map(const void* original, void* clone, const LifeToken& cloneLife);
    const Target* Find(const void* original) const;
    void Defer(Fixup fixup) { m_Fixups.push_back(fixup); }
    void ApplyFixups();

private:
    std::unordered_map<const void*, Target> m_Map;
    std::vector<Fixup> m_Fixups;
};

// T may be incomplete where a handle is declared or copied (headers forward-declare the widgets they
// link to); it must be complete where a handle is made from a pointer or dereferenced.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target);
    Handle(const Handle& other) : m_Base(other.m_Base), m_Life(other.m_Life) { DeferCloneFixup(); }
    Handle& operator=(const Handle& other) = default;
    Handle(Handle&&) noexcept = default;
    Handle& operator=(Handle&&) noexcept = default;

    T* Get() const { return m_Life.expired() ? nullptr : Restore(m_Base); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return !m_Life.expired(); }
    bool IsValid() const { return !m_Life.expired(); }
    void Reset() {
        m_Base = nullptr;
        m_Life.reset();
    }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    void DeferCloneFixup() {
        CloneContext* context = CloneContext::Current();
        if (context == nullptr || m_Base == nullptr) {
            return;
        }
        context->Defer({this, [](void* raw, const CloneContext& ctx) {
                            auto* self = static_cast<Handle*>(raw);
                            if (const auto* target = ctx.Find(self->m_Base)) {
                                self->m_Base = target->pointer;
                                self->m_Life = target->life;
                            }
                        }});
    }
    static T* Restore(void* base) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(base));
        } else {
            return static_cast<T*>(static_cast<SceneObject*>(base));
        }
    }

    // The target as its engine base (Component* or SceneObject*), so copying needs no complete T.
    void* m_Base = nullptr;
    std::weak_ptr<char> m_Life;
};

} // namespace pellmoor

namespace pellmoor {

const LifeToken& LifeOf(const SceneObject* object);
const LifeToken& LifeOf(const Component* component);

template <class T>
Handle<T>::Handle(T* target) {
    if (target != nullptr) {
        if constexpr (std::is_base_of_v<Component, T>) {
            m_Base = static_cast<Component*>(target);
            m_Life = LifeOf(static_cast<const Component*>(target));
        } else {
            m_Base = static_cast<SceneObject*>(target);
            m_Life = LifeOf(static_cast<const SceneObject*>(target));
        }
    }
}

} // namespace pellmoor
