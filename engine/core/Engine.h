// The engine: owns the scenes and their objects, runs the frame loop in the documented order, keeps
// game time, routines, stored settings, the log and the platform services the game reaches for.
// Nothing here is global: two engines can live in one process, one after the other (a relaunch).
#pragma once

#include "engine/core/FrameInput.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceCalls.h"
#include "engine/io/Log.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace pellmoor {

class Settings;
class UiSystem;
class AudioBackend;

struct EngineOptions {
    std::string dataDir;    // stored settings folder; empty: the platform default
    std::uint64_t seed = 0; // random seed; the same seed plays the same game
    bool echoLog = true;    // copy log lines to stderr
};

using SceneBuilder = std::function<void(Engine&)>;

class Engine {
public:
    static constexpr double kHeadlessDelta = 1.0 / 60.0;
    static constexpr double kMaxDelta = 1.0 / 3.0;

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Scenes
    void RegisterScene(int index, std::string name, SceneBuilder builder);
    // Builds the first scene right away, before frame 1.
    bool StartWithScene(int index);
    // Takes effect at the end of the current frame.
    void LoadScene(int index);
    void LoadScene(std::string_view name);
    int ActiveSceneIndex() const { return m_ActiveScene; }
    const std::string& ActiveSceneName() const;
    bool HasScene(int index) const { return m_Scenes.count(index) != 0; }

    // A frame reads one way (docs/engine.md): AdvanceFrame runs steps 1 to 6 (time, platform
    // events, first runs, updates, routines, animations), the front end then draws (step 7), and
    // FinishFrame runs step 8 (pending destroys, a pending scene load, app quit). AdvanceFrame is
    // false, and runs nothing, once the app has quit; FinishFrame ends only a frame that was
    // advanced. Window front ends pass the measured delta.
    bool AdvanceFrame(const FrameInput& input, double deltaSeconds = kHeadlessDelta);
    void FinishFrame();
    // A frame with nothing drawn in step 7: headless runs and tests.
    void Step(const FrameInput& input, double deltaSeconds = kHeadlessDelta);

    // Time
    double Time() const { return m_Time; }
    double DeltaTime() const { return m_Delta; }
    std::uint64_t FrameCount() const { return m_Frame; }
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }
    int TargetFrameRate() const { return m_TargetFrameRate; }

    // A random integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int RandomRange(int minInclusive, int maxExclusive);

    // Input state of this frame
    bool BackKeyDown() const { return m_BackDown; }
    // A system overlay (a dialog, a sheet, a full-screen ad) answers the back key itself while it
    // is shown, as a phone's own do, so the press never reaches the game beneath. The topmost
    // active claimant (root sort order, then the latest claim) gets it; the claim ends with `owner`.
    void ClaimBackKey(SceneObject& owner, std::function<void()> onBack);
    bool InBackground() const { return m_InBackground; }

    // App quit: the app-quit hooks run at the end of this frame, then HasQuit() reads true.
    void Quit();
    // The same path at once, between frames: the driver's `quit` and a front end's shutdown.
    void QuitNow();
    bool HasQuit() const { return m_HasQuit; }

    // Objects
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void MarkSurviving(SceneObject* object);
    SceneObject* Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return m_Roots; }

    template <class T>
    T* FindFirstOfType() const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // Every object (active or not) with this name, in hierarchy order.
    std::vector<SceneObject*> FindAllNamed(std::string_view name) const;

    // Services
    Log& GetLog() { return m_Log; }
    Settings& GetSettings() { return *m_Settings; }
    UiSystem& Ui() { return *m_Ui; }
    AudioBackend& Audio() { return *m_Audio; }
    void SetAudioBackend(std::unique_ptr<AudioBackend> backend);
    ServiceCallLog& ServiceCalls() { return m_ServiceCalls; }
    // Platform services by interface type; not owned. The type is always named, never deduced:
    // a service stored under its concrete class sits in a slot nobody asks for.
    template <class T>
    void Provide(std::type_identity_t<T>* service) {
        // typeid drops const, so const and mutable requests for one type meet in one slot.
        m_Services[std::type_index(typeid(T))] = const_cast<void*>(static_cast<const void*>(service));
    }
    template <class T>
    T* Service() const {
        auto it = m_Services.find(std::type_index(typeid(T)));
        return it == m_Services.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Tears every object down (disable, teardown). The destructor does it too.
    void Shutdown();

    // Takes ownership of a started coroutine and runs it to its first wait. Component::StartRoutine
    // and awaiting a child routine come through here.
    RoutineId AdoptRoutine(Component* owner, Routine::HandleType handle);

private:
    friend class SceneObject;
    friend class Component;

    struct SceneInfo {
        std::string name;
        SceneBuilder builder;
    };
    struct RoutineRecord {
        std::coroutine_handle<Routine::promise_type> handle;
        Component* owner;
        RoutineId id;
        std::weak_ptr<char> ownerLife;
    };

    void RegisterComponent(Component* component);
    void CountTag(const std::string& tag, int change);
    void ActivateBuilt(SceneObject* object);
    void NotifyEnable(Component* component);
    void NotifyDisable(Component* component);
    void RunFirstRuns();
    void RunUpdates();
    void RunRoutines();
    void RunAnimations();
    void EndOfFrame();
    void FlushDestroys();
    void DisableSubtree(SceneObject* object);
    void TearDownSubtree(SceneObject* object);
    void TearDownComponent(Component* component);
    void BuildScene(int index);
    SceneObject* CloneTree(const SceneObject& source, SceneObject* parent, CloneContext& context);
    void DeliverBackground(bool inBackground);
    bool GiveBackKeyToClaimant();
    void RunAppQuit();
    void CompactComponents();
    bool ResumeIfReady(RoutineRecord& record);
    void KillRoutinesOf(const Component* owner);
    void StopRoutineById(RoutineId id);
    void LogRoutineError(const std::exception_ptr& error);
    void BeginBuild() { ++m_BuildDepth; }
    void EndBuild();
    std::unique_ptr<SceneObject> DetachObject(SceneObject* object);

    EngineOptions m_Options;
    Log m_Log;
    std::unique_ptr<Settings> m_Settings;
    std::unique_ptr<UiSystem> m_Ui;
    std::unique_ptr<AudioBackend> m_Audio;
    ServiceCallLog m_ServiceCalls;
    std::unordered_map<std::type_index, void*> m_Services;
    bool m_FrameOpen = false; // advanced and not yet finished

    std::map<int, SceneInfo> m_Scenes;
    int m_ActiveScene = -1;
    int m_BuildingScene = -1;
    std::optional<int> m_PendingScene;
    int m_BuildDepth = 0;
    std::vector<SceneObject*> m_BuildRoots;

    // How many objects bear each tag but the default one, so that looking for a tag nobody bears
    // (what the launch does every frame) walks nothing. Before the roots: objects leave it as they go.
    std::map<std::string, std::size_t, std::less<>> m_TagCounts;
    std::vector<std::unique_ptr<SceneObject>> m_Roots;
    std::vector<Component*> m_Components; // creation order; null once destroyed
    // The ones whose type has an update or an animation step, in the same order: each frame walks
    // these rather than every component.
    std::vector<Component*> m_Updaters;
    std::vector<Component*> m_Animators;
    std::vector<Component*> m_PendingFirstRun;
    // Whether a waiting first run may be due: a component can only become ready by being enabled
    // on an active object, or by the frame it was added in ending. Hidden panels keep hundreds
    // waiting, and looking at each of them every frame was 6 % of a still frame's work.
    bool m_FirstRunsDue = false;
    std::vector<SceneObject*> m_PendingDestroyObjects;
    std::vector<Component*> m_PendingDestroyComponents;
    std::vector<RoutineRecord> m_Routines; // start order
    bool m_ComponentsDirty = false;
    std::uint64_t m_NextSerial = 1;
    RoutineId m_NextRoutineId = 1;
    RoutineId m_RunningRoutine = 0;
    bool m_StopRunningRoutine = false;

    double m_Time = 0.0;
    double m_TimeCarry = 0.0;
    double m_Delta = 0.0;
    std::uint64_t m_Frame = 0;
    int m_TargetFrameRate = -1;
    std::mt19937_64 m_Random;
    bool m_BackDown = false;
    struct BackClaim {
        Handle<SceneObject> owner;
        std::function<void()> onBack;
    };
    std::vector<BackClaim> m_BackClaims;
    bool m_InBackground = false;
    bool m_QuitPending = false;
    bool m_HasQuit = false;
    bool m_ShutDown = false;
};

template <class T>
T* Engine::FindFirstOfType() const {
    for (Component* component : m_Components) {
        if (component == nullptr || component->m_Destroying || !component->Object().ActiveInHierarchy()) {
            continue;
        }
        if (auto* match = component->As<T>()) {
            return match;
        }
    }
    return nullptr;
}

} // namespace pellmoor
