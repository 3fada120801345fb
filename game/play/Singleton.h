// The shared-instance base of the gameplay managers: GameManager::instance(engine) finds the one
// placed in a loaded scene, or makes one on the spot so callers never have to check for a missing
// manager. Only a made-on-the-spot instance outlives scene loads; a placed one goes with its scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

#include <mutex>
#include <string>
#include <typeinfo>

namespace pellmoor {

// "GameManager" for pellmoor::GameManager: the name players of the log and the host object see.
std::string SingletonTypeName(const std::type_info& type);

template <class T>
class Singleton : public Component {
public:
    // The shared T, or null once the app has begun to quit.
    static T* instance(Engine& engine);

    void OnAppQuit() override { m_ShuttingDown = true; }

private:
    static inline ProcessState<bool> m_ShuttingDown{false};
    // Recursive: a manager made here may read its own instance from its creation hook.
    static inline std::recursive_mutex m_Lock;
    static inline ProcessState<Handle<T>> m_Instance{};
};

template <class T>
T* Singleton<T>::instance(Engine& engine) {
    if (m_ShuttingDown) {
        engine.GetLog().Warning("[Singleton] Instance '" + SingletonTypeName(typeid(T)) +
                                "' already destroyed. Returning null.");
        return nullptr;
    }
    std::lock_guard lock(m_Lock);
    if (!m_Instance.Get()) {
        m_Instance = Handle<T>(engine.FindFirstOfType<T>());
        if (!m_Instance.Get()) {
            SceneObject* host = engine.CreateObject(SingletonTypeName(typeid(T)) + " (Singleton)");
            T* created = host->AddComponent<T>();
            // The creation hook may already have found it; either way it is this one.
            m_Instance = Handle<T>(created);
            engine.MarkSurviving(host);
        }
    }
    return m_Instance.Live();
}

} // namespace pellmoor
