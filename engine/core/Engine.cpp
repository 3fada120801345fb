// Sections: Scenes (registry, loading, the build and its hooks); The frame (Step, the back key,
// first runs, updates, animations, background, quit, end of frame); Objects and components
// (creation, destroy and teardown, Instantiate, finding); Routines (adopting, resuming, killing).
#include "engine/core/Engine.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Settings.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

namespace pellmoor {

// m_Random is seeded from m_Options, not from the parameter, which has already been moved from.
// m_Options must therefore stay declared before m_Random in the class, since members initialise in
// declaration order.
Engine::Engine(EngineOptions options) : m_Options(std::move(options)), m_Random(m_Options.seed) {
    // A new engine is a new launch: every process-wide field goes back to its launch value.
    ProcessStateField::ResetAll();
    m_Log.SetEcho(m_Options.echoLog);
    m_Settings =
        std::make_unique<Settings>(m_Options.dataDir.empty() ? DefaultDataDir() : m_Options.dataDir, m_Log);
    m_Settings->Load();
    m_Ui = std::make_unique<UiSystem>(*this);
    // The engine starts with a backend that needs no device, so m_Audio is set even when
    // SetAudioBackend is not called.
    m_Audio = std::make_unique<NullAudioBackend>();
}

Engine::~Engine() {
    Shutdown();
}

// Takes ownership and frees the previous backend. A null argument leaves the current one in place,
// so m_Audio does not become null through this call.
void Engine::SetAudioBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend) {
        m_Audio = std::move(backend);
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(int index, std::string name, SceneBuilder builder) {
    // Registering an index again replaces the earlier name and builder.
    m_Scenes[index] = SceneInfo{std::move(name), std::move(builder)};
}

// Returns a reference, so the case without an active scene needs a string that outlives the call;
// the static empty one serves for that.
const std::string& Engine::ActiveSceneName() const {
    static const std::string kNone;
    auto it = m_Scenes.find(m_ActiveScene);
    return it == m_Scenes.end() ? kNone : it->second.name;
}

// Builds the scene at once, for use outside a frame. Code running inside a frame goes through
// LoadScene, which waits for the end of the frame. The flush removes objects that destroyed
// themselves in their creation hooks.
bool Engine::StartWithScene(int index) {
    if (!HasScene(index)) {
        m_Log.Error("No scene with index " + std::to_string(index));
        return false;
    }
    BuildScene(index);
    FlushDestroys();
    return true;
}

void Engine::LoadScene(int index) {
    if (!HasScene(index)) {
        m_Log.Error("No scene with index " + std::to_string(index));
        return;
    }
    // Only noted here, because the caller may itself be a component of the scene that is to go.
    // EndOfFrame makes the switch; if several loads are asked for in one frame, the last one wins.
    m_PendingScene = index;
}

void Engine::LoadScene(std::string_view name) {
    for (const auto& [index, info] : m_Scenes) {
        if (info.name == name) {
            m_PendingScene = index;
            return;
        }
    }
    m_Log.Error("No scene named " + std::string(name));
}

void Engine::BuildScene(int index) {
    const SceneInfo& info = m_Scenes.at(index);
    // While the builder runs, m_ActiveScene still holds the previous scene. CreateObject reads
    // m_BuildingScene first, so the new roots get the index of the scene they belong to.
    m_BuildingScene = index;
    BeginBuild();
    info.builder(*this);
    // Set before EndBuild runs the hooks, so a hook that asks for the active scene gets the new
    // one, and roots created by hooks are given its index too.
    m_ActiveScene = index;
    m_BuildingScene = -1;
    EndBuild();
}

void Engine::EndBuild() {
    // Builds nest. An Instantiate inside a scene builder raises the depth from 1 to 2 and its
    // EndBuild brings it back to 1, so the copy's hooks wait for the scene's own EndBuild, which
    // reaches 0.
    if (--m_BuildDepth > 0) {
        return;
    }
    // Hooks run only once the whole build is in place, so links set by scene code are there.
    std::vector<SceneObject*> roots = std::exchange(m_BuildRoots, {});
    // The list was moved out first, so a hook can start a build of its own, which fills a fresh
    // m_BuildRoots. Objects destroyed by a hook are only marked, so the remaining pointers stay
    // valid through this loop.
    for (SceneObject* root : roots) {
        ActivateBuilt(root);
    }
}

void Engine::ActivateBuilt(SceneObject* object) {
    auto clear = [](auto& self, SceneObject* node) -> void {
        node->m_Building = false;
        for (auto& child : node->m_Children) {
            self(self, child.get());
        }
    };
    // The whole subtree leaves the building state before any hook runs, so a hook on the root does
    // not meet children that still count as being built.
    clear(clear, object);
    object->RefreshActive(object->m_Parent == nullptr || object->m_Parent->m_ActiveInHierarchy);
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Step(const FrameInput& input, double deltaSeconds) {
    // The two halves can also be called separately, with work between them. After a quit
    // AdvanceFrame returns false without opening a frame, and FinishFrame would then do nothing.
    if (AdvanceFrame(input, deltaSeconds)) {
        FinishFrame();
    }
}

bool Engine::AdvanceFrame(const FrameInput& input, double deltaSeconds) {
    if (m_HasQuit) {
        return false;
    }
    m_FrameOpen = true;
    // 1. Time
    m_Delta = std::clamp(deltaSeconds, 0.0, kMaxDelta);
    // Compensated sum: after a million frames the clock still agrees with frame count x 1/60, so
    // waits keep resuming on the exact frame.
    const double corrected = m_Delta - m_TimeCarry;
    // Example: if rounding makes the sum a little too large, m_TimeCarry below becomes that small
    // positive excess, and the next frame's delta is reduced by it. Reordering or simplifying
    // these expressions, or compiling with relaxed floating-point maths, would lose the
    // correction.
    const double sum = m_Time + corrected;
    m_TimeCarry = (sum - m_Time) - corrected;
    m_Time = sum;
    // Raised before any hook runs, so components registered in the previous frame now have a
    // smaller m_RegisteredFrame and can get their first run.
    ++m_Frame;
    // 2. Platform events: lists scrolled by drags and the wheel first, so the frame's presses meet
    // each list where the pointer left it.
    for (const ScrollEvent& scroll : input.scrolls) {
        const ScrollTarget list = ScrollTargetAt(*this, scroll.at);
        if (list.view != nullptr) {
            list.view->ScrollByPixels(scroll.pixels, list.contentHeight, list.viewportHeight);
        }
    }
    // A claimed press is hidden from the rest of the frame: m_BackDown stays false when a claimant
    // took the key. Claimants are asked only when the key went down.
    m_BackDown = input.backDown && !GiveBackKeyToClaimant();
    // An input without a value means no change, and a repeated value is not delivered twice.
    if (input.background && *input.background != m_InBackground) {
        DeliverBackground(*input.background);
    }
    m_Ui->Deliver(input);
    // Quit only sets a flag. The rest of this frame still runs, and the quit hooks are called in
    // EndOfFrame.
    if (input.quitRequested) {
        Quit();
    }
    // 3. to 6.
    RunFirstRuns();
    RunUpdates();
    RunRoutines();
    RunAnimations();
    return true;
}

// Closes the frame that AdvanceFrame opened. A second call for the same frame does nothing, so
// destroys and scene loads are not processed twice.
void Engine::FinishFrame() {
    if (!m_FrameOpen) {
        return;
    }
    m_FrameOpen = false;
    // 8. End of frame
    EndOfFrame();
}

// A claim has no release call here: it lapses when its owner is gone, and is passed over while the
// owner is inactive or about to be destroyed.
void Engine::ClaimBackKey(SceneObject& owner, std::function<void()> onBack) {
    m_BackClaims.push_back({Handle<SceneObject>(&owner), std::move(onBack)});
}

bool Engine::GiveBackKeyToClaimant() {
    // Dropping claims of dead owners first is what lets the loop below use claim.owner.Get()
    // without a null check.
    std::erase_if(m_BackClaims, [](const BackClaim& claim) { return claim.owner.Get() == nullptr; });
    const BackClaim* top = nullptr;
    for (const BackClaim& claim : m_BackClaims) {
        SceneObject* owner = claim.owner.Get();
        if (!owner->ActiveInHierarchy() || owner->IsPendingDestroy()) {
            continue;
        }
        // The claim on the root with the highest sort order wins, and on a tie the later claim.
        // With orders 5, 10 and 10 the third is chosen.
        if (top == nullptr || owner->Root().SortOrder() >= top->owner.Get()->Root().SortOrder()) {
            top = &claim;
        }
    }
    if (top == nullptr) {
        return false;
    }
    // The handler may open or close overlays, which changes the list it came from.
    const std::function<void()> onBack = top->onBack;
    // A claim with an empty handler still takes the key: nothing is called, but the result is
    // true.
    if (onBack) {
        onBack();
    }
    return true;
}

void Engine::RunFirstRuns() {
    // Skips the walk over the waiting list when nothing has changed. The flag is raised by
    // RegisterComponent and NotifyEnable, and by the walk itself for components too new to run.
    if (!m_FirstRunsDue) {
        return;
    }
    m_FirstRunsDue = false; // the first runs below may enable more, which sets it again
    // The ones still waiting move down in place: the list holds every component of the scene's
    // hidden panels.
    const size_t count = m_PendingFirstRun.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Component* component = m_PendingFirstRun[i];
        if (component->m_Destroying || component->m_Started) {
            continue;
        }
        // A component registered in frame 10 gets its first run in frame 11 at the earliest. One
        // that is disabled or inactive stays in the list until it is switched on.
        if (component->m_RegisteredFrame < m_Frame && component->m_Created && component->m_Enabled &&
            component->Object().m_ActiveInHierarchy) {
            // Marked before the call, so the component counts as started during its own first run.
            // RunUpdates later in this frame will then include it.
            component->m_Started = true;
            component->OnFirstRun();
        } else {
            // Only components that are too new keep the flag up, since time alone makes them
            // ready. Those that are off need NotifyEnable, which raises the flag again.
            m_FirstRunsDue = m_FirstRunsDue || component->m_RegisteredFrame >= m_Frame;
            m_PendingFirstRun[kept++] = component;
        }
    }
    // Components created by the first runs above, past `count`, wait for the next frame.
    m_PendingFirstRun.erase(m_PendingFirstRun.begin() + static_cast<std::ptrdiff_t>(kept),
                            m_PendingFirstRun.begin() + static_cast<std::ptrdiff_t>(count));
}

void Engine::RunUpdates() {
    // The count is fixed before the loop, because an update may add components and grow the list.
    // Indexing is used rather than iterators, which such growth would invalidate. Entries are not
    // removed until FlushDestroys.
    const size_t count = m_Updaters.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = m_Updaters[i];
        if (!component->m_Started || !component->m_Enabled || component->m_Destroying ||
            !component->Object().m_ActiveInHierarchy) {
            continue;
        }
        component->OnUpdate();
    }
}

void Engine::RunAnimations() {
    const size_t count = m_Animators.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = m_Animators[i];
        // Tests m_Created and not m_Started, so a component created earlier in this frame is
        // animated at once, before its first run.
        if (!component->m_Created || !component->m_Enabled || component->m_Destroying ||
            !component->Object().m_ActiveInHierarchy) {
            continue;
        }
        component->OnAnimate(m_Delta);
    }
}

void Engine::DeliverBackground(bool inBackground) {
    m_InBackground = inBackground;
    const size_t count = m_Components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = m_Components[i];
        // m_Enabled is not tested, so disabled components on active objects are told as well.
        if (component != nullptr && component->m_Created && !component->m_Destroying &&
            component->Object().m_ActiveInHierarchy) {
            component->OnAppBackground(inBackground);
        }
    }
}

void Engine::Quit() {
    m_QuitPending = true;
}

void Engine::QuitNow() {
    if (!m_HasQuit) {
        RunAppQuit();
        m_HasQuit = true;
    }
}

void Engine::RunAppQuit() {
    const size_t count = m_Components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = m_Components[i];
        if (component != nullptr && component->m_Created && !component->m_Destroying &&
            component->Object().m_ActiveInHierarchy) {
            component->OnAppQuit();
        }
    }
}

void Engine::EndOfFrame() {
    // Objects destroyed during the frame go first, while the old scene is still there for their
    // teardown hooks.
    FlushDestroys();
    if (m_PendingScene) {
        const int index = *m_PendingScene;
        // Cleared before the build, so a load requested by the new scene's builder or hooks is
        // kept and carried out at the end of the next frame.
        m_PendingScene.reset();
        for (const auto& root : m_Roots) {
            // Only roots are checked. A surviving object keeps its whole tree, which is why
            // MarkSurviving marks the root.
            if (!root->IsSurviving()) {
                Destroy(root.get());
            }
        }
        // The old scene is torn down completely before the new one is built, so the new hooks do
        // not find its objects.
        FlushDestroys();
        BuildScene(index);
        // A copy of a surviving manager that removed itself on creation goes now, not a frame later.
        FlushDestroys();
    }
    if (m_QuitPending) {
        QuitNow();
    }
}

// ---------------------------------------------------------------------------------------------
// Objects and components

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    raw->m_Serial = m_NextSerial++;
    if (parent != nullptr) {
        raw->m_Parent = parent;
        parent->m_Children.push_back(std::move(object));
    } else {
        raw->m_SceneIndex = m_BuildingScene >= 0 ? m_BuildingScene : m_ActiveScene;
        m_Roots.push_back(std::move(object));
    }
    if (m_BuildDepth > 0) {
        raw->m_Building = true;
        // Only the topmost object of a built tree is listed; its children are reached through it
        // in ActivateBuilt. Listing them too would activate them twice.
        if (parent == nullptr || !parent->m_Building) {
            m_BuildRoots.push_back(raw);
        }
    } else {
        // Outside a build the state can be set directly: the object has no components yet, so
        // there are no hooks to run.
        raw->m_ActiveInHierarchy = raw->m_ActiveSelf && (parent == nullptr || parent->m_ActiveInHierarchy);
    }
    if (parent != nullptr && parent->m_PendingDestroy) {
        Destroy(raw);
    }
    return raw;
}

void Engine::RegisterComponent(Component* component) {
    component->m_Serial = m_NextSerial++;
    // RunFirstRuns compares this with the current frame to hold back the first run.
    component->m_RegisteredFrame = m_Frame;
    m_Components.push_back(component);
    m_PendingFirstRun.push_back(component);
    m_FirstRunsDue = true;
    if (component->m_Updates) {
        m_Updaters.push_back(component);
    }
    if (component->m_Animates) {
        m_Animators.push_back(component);
    }
}

void Engine::NotifyEnable(Component* component) {
    // DisableSubtree and TearDownComponent read this flag, so OnDisable is sent only to components
    // that were told of being enabled.
    component->m_EnableNotified = true;
    m_FirstRunsDue = true;
    component->OnEnable();
}

void Engine::NotifyDisable(Component* component) {
    component->m_EnableNotified = false;
    component->OnDisable();
}

void Engine::Destroy(SceneObject* object) {
    if (object == nullptr || object->m_PendingDestroy) {
        return;
    }
    // Marks the whole subtree now and frees nothing. The frame's loops skip marked components,
    // while pointers to them remain valid until FlushDestroys.
    auto mark = [](auto& self, SceneObject* node) -> void {
        node->m_PendingDestroy = true;
        for (auto& component : node->m_Components) {
            component->m_Destroying = true;
        }
        for (auto& child : node->m_Children) {
            self(self, child.get());
        }
    };
    mark(mark, object);
    m_PendingDestroyObjects.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->m_Destroying) {
        return;
    }
    component->m_Destroying = true;
    m_PendingDestroyComponents.push_back(component);
}

void Engine::FlushDestroys() {
    // Teardown hooks may destroy more; loop until quiet.
    while (!m_PendingDestroyObjects.empty() || !m_PendingDestroyComponents.empty()) {
        auto objects = std::exchange(m_PendingDestroyObjects, {});
        auto components = std::exchange(m_PendingDestroyComponents, {});
        // A destroyed object may also sit below another destroyed one: keep only the topmost.
        std::unordered_set<SceneObject*> marked(objects.begin(), objects.end());
        std::vector<SceneObject*> tops;
        for (SceneObject* object : objects) {
            bool covered = false;
            // If a child and then its parent are destroyed in one frame, both are in the list.
            // Walking up from the child finds the parent, so only the parent is handled and the
            // child goes with it.
            for (SceneObject* up = object->m_Parent; up != nullptr && !covered; up = up->m_Parent) {
                covered = marked.count(up) != 0;
            }
            if (!covered) {
                tops.push_back(object);
            }
        }
        std::unordered_set<Component*> dead;
        auto collect = [&dead](auto& self, SceneObject* node) -> void {
            for (auto& component : node->m_Components) {
                dead.insert(component.get());
            }
            for (auto& child : node->m_Children) {
                self(self, child.get());
            }
        };
        // Every disable hook of the batch runs before any teardown hook, so a manager tearing
        // down still sees its peers in a consistent, switched-off state.
        for (SceneObject* object : tops) {
            DisableSubtree(object);
        }
        for (SceneObject* object : tops) {
            TearDownSubtree(object);
            collect(collect, object);
        }
        for (Component* component : components) {
            // A component whose object is also marked is left to the teardown of that object, so
            // its hooks are not run from here.
            if (!component->m_Object->m_PendingDestroy) {
                TearDownComponent(component);
                dead.insert(component);
            }
        }
        // Unlink before freeing, so no list holds an address that a new allocation could reuse.
        const auto isDead = [&dead](Component* c) { return dead.count(c) != 0; };
        std::erase_if(m_Components, isDead);
        std::erase_if(m_PendingFirstRun, isDead);
        std::erase_if(m_Updaters, isDead);
        std::erase_if(m_Animators, isDead);
        for (SceneObject* object : tops) {
            DetachObject(object);
        }
        for (Component* component : components) {
            if (dead.count(component) == 0) {
                continue;
            }
            auto& owned = component->m_Object->m_Components;
            std::erase_if(owned, [component](const auto& c) { return c.get() == component; });
        }
    }
}

void Engine::DisableSubtree(SceneObject* object) {
    // An inactive object has no active descendants, so the walk can stop here.
    if (!object->m_ActiveInHierarchy) {
        return;
    }
    object->m_ActiveInHierarchy = false;
    for (size_t i = 0; i < object->m_Components.size(); ++i) {
        Component* component = object->m_Components[i].get();
        if (component->m_EnableNotified) {
            NotifyDisable(component);
        }
    }
    for (size_t i = 0; i < object->m_Children.size(); ++i) {
        DisableSubtree(object->m_Children[i].get());
    }
}

void Engine::TearDownSubtree(SceneObject* object) {
    for (size_t i = 0; i < object->m_Components.size(); ++i) {
        Component* component = object->m_Components[i].get();
        // Routines end before OnTeardown, so none of them resumes on a component that has already
        // been torn down.
        KillRoutinesOf(component);
        if (component->m_Created) {
            // Cleared before the hook so that teardown runs once. Components that never ran
            // OnCreate get no OnTeardown.
            component->m_Created = false;
            component->OnTeardown();
        }
    }
    for (size_t i = 0; i < object->m_Children.size(); ++i) {
        TearDownSubtree(object->m_Children[i].get());
    }
}

void Engine::TearDownComponent(Component* component) {
    if (component->m_EnableNotified) {
        NotifyDisable(component);
    }
    KillRoutinesOf(component);
    if (component->m_Created) {
        component->m_Created = false;
        component->OnTeardown();
    }
}

// Hands ownership to the caller, and a caller that ignores the result frees the whole subtree. The
// entry is erased from its list before that happens. Returns null when the object is not in the
// list.
std::unique_ptr<SceneObject> Engine::DetachObject(SceneObject* object) {
    auto& siblings = object->m_Parent != nullptr ? object->m_Parent->m_Children : m_Roots;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == object) {
            std::unique_ptr<SceneObject> owned = std::move(*it);
            siblings.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Engine::MarkSurviving(SceneObject* object) {
    if (object != nullptr) {
        object->Root().m_SceneIndex = SceneObject::kSurvivingScene;
    }
}

SceneObject* Engine::Instantiate(const SceneObject& source, SceneObject* parent) {
    CloneContext context;
    context.Begin();
    // Opening a build holds back the copy's hooks until the fixups below have been applied, so
    // OnCreate already sees the final links.
    BeginBuild();
    SceneObject* clone = CloneTree(source, parent, context);
    context.ApplyFixups();
    context.End();
    EndBuild();
    return clone;
}

SceneObject* Engine::CloneTree(const SceneObject& source, SceneObject* parent, CloneContext& context) {
    SceneObject* clone = CreateObject(source.m_Name, parent);
    clone->SetTag(source.m_Tag);
    clone->m_ActiveSelf = source.m_ActiveSelf;
    clone->m_Layout = source.m_Layout;
    clone->m_Animated = source.m_Animated;
    clone->m_SortOrder = source.m_SortOrder;
    // Records which copy stands for which source, along with the copy's life token, for the fixups
    // that run after the whole tree is cloned.
    context.Map(&source, clone, clone->m_Life);
    for (const auto& component : source.m_Components) {
        // The cloner gives null for a type that cannot be copy-constructed. The rest of the object
        // is still copied.
        std::unique_ptr<Component> copy = component->m_Cloner ? component->m_Cloner(*component) : nullptr;
        if (!copy) {
            m_Log.Warning("A component of " + source.Path() + " cannot be copied; the copy goes without it");
            continue;
        }
        Component* raw = copy.get();
        context.Map(static_cast<const Component*>(component.get()), raw, raw->m_Life);
        clone->AttachComponent(std::move(copy));
    }
    for (const auto& child : source.m_Children) {
        CloneTree(*child, clone, context);
    }
    return clone;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    // Gives the first match in tree order, parents before children. It walks the whole scene even
    // when the first object matches.
    std::vector<SceneObject*> all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

void Engine::CountTag(const std::string& tag, int change) {
    if (tag == kUntagged) {
        return;
    }
    if (change > 0) {
        // Entries that reach zero are erased below, so the mere presence of a tag means that some
        // object carries it. FindAllWithTag depends on this to return early without a walk.
        ++m_TagCounts[tag];
    } else if (auto it = m_TagCounts.find(tag); it != m_TagCounts.end() && --it->second == 0) {
        m_TagCounts.erase(it);
    }
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    // The untagged value is not counted, so a search for it cannot use the shortcut and has to
    // walk the tree.
    if (tag != kUntagged && !m_TagCounts.contains(tag)) {
        return found;
    }
    auto walk = [&](auto& self, SceneObject* node) -> void {
        // Skips the whole branch, so inactive objects are not found by tag. FindAllNamed has no
        // such test and also returns inactive objects and those waiting to be destroyed.
        if (!node->m_ActiveInHierarchy) {
            return;
        }
        if (node->m_Tag == tag && !node->m_PendingDestroy) {
            found.push_back(node);
        }
        for (auto& child : node->m_Children) {
            self(self, child.get());
        }
    };
    for (const auto& root : m_Roots) {
        walk(walk, root.get());
    }
    return found;
}

std::vector<SceneObject*> Engine::FindAllNamed(std::string_view name) const {
    std::vector<SceneObject*> found;
    auto walk = [&](auto& self, SceneObject* node) -> void {
        if (node->m_Name == name) {
            found.push_back(node);
        }
        for (auto& child : node->m_Children) {
            self(self, child.get());
        }
    };
    for (const auto& root : m_Roots) {
        walk(walk, root.get());
    }
    return found;
}

int Engine::RandomRange(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives the minimum and draws nothing from the generator, so the
    // random sequence does not advance. RandomRange(0, 3) gives 0, 1 or 2.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<long long> dist(minInclusive, static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(dist(m_Random));
}

void Engine::Shutdown() {
    if (m_ShutDown) {
        return;
    }
    // Set first, so the call from the destructor does nothing after an explicit Shutdown. Quit
    // hooks are not run here; only QuitNow runs them.
    m_ShutDown = true;
    // Surviving roots are included, unlike in a scene change.
    for (const auto& root : m_Roots) {
        Destroy(root.get());
    }
    FlushDestroys();
    for (auto& record : m_Routines) {
        if (record.handle) {
            record.handle.destroy();
        }
    }
    m_Routines.clear();
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineId Engine::AdoptRoutine(Component* owner, Routine::HandleType handle) {
    auto& promise = handle.promise();
    promise.engine = this;
    promise.owner = owner;
    const RoutineId id = m_NextRoutineId++;
    // Recorded before the first step, so that a stop requested from inside that step finds the
    // routine.
    m_Routines.push_back(RoutineRecord{handle, owner, id, LifeOf(owner)});
    // The first step runs at once, up to the first wait.
    const RoutineId outer = std::exchange(m_RunningRoutine, id);
    const bool outerStop = std::exchange(m_StopRunningRoutine, false);
    handle.resume();
    const bool stop = m_StopRunningRoutine;
    m_RunningRoutine = outer;
    m_StopRunningRoutine = outerStop;
    if (handle.done() || stop) {
        if (handle.promise().error) {
            LogRoutineError(handle.promise().error);
        }
        for (auto& record : m_Routines) {
            // Searched by id, because the first step may have added routines and moved the
            // records. The record is emptied, not erased, since RunRoutines may be walking the
            // list by index.
            if (record.id == id) {
                record.handle = {};
            }
        }
        handle.destroy();
    }
    // The id is returned even if the routine already finished. Stopping it later finds no record
    // with a handle and does nothing.
    return id;
}

bool Engine::ResumeIfReady(RoutineRecord& record) {
    const RoutineWait& wait = record.handle.promise().wait;
    switch (wait.kind) {
    case RoutineWait::Kind::None:
        return true;
    case RoutineWait::Kind::NextFrame:
        return m_Frame > wait.startFrame;
    case RoutineWait::Kind::Seconds:
        // The small allowance absorbs rounding in the clock: a half-second wait at 60 frames a
        // second ends on the 30th frame even if the difference comes out slightly below 0.5. A
        // wait of zero seconds still lasts until the next frame.
        return m_Frame > wait.startFrame && m_Time - wait.startTime >= wait.seconds - 1e-9;
    case RoutineWait::Kind::Operation:
        // Has no frame test, unlike the two waits above. A missing operation counts as done, so
        // the routine does not hang.
        return wait.operation == nullptr || wait.operation->IsDone();
    case RoutineWait::Kind::Child:
        return wait.childDone == nullptr || wait.childDone->load(std::memory_order_acquire);
    }
    return true;
}

void Engine::RunRoutines() {
    bool finishedAny = false;
    // Routines started during this pass have already had their first step in AdoptRoutine, so they
    // are not visited until the next frame.
    const size_t count = m_Routines.size();
    for (size_t i = 0; i < count; ++i) {
        if (!m_Routines[i].handle) {
            continue;
        }
        // Covers an owner freed without KillRoutinesOf being called for it: the routine is dropped
        // and not resumed on a dead component.
        if (m_Routines[i].ownerLife.expired()) {
            m_Routines[i].handle.destroy();
            m_Routines[i].handle = {};
            finishedAny = true;
            continue;
        }
        if (!ResumeIfReady(m_Routines[i])) {
            continue;
        }
        // Copy out: resuming may start routines and grow the list.
        auto handle = m_Routines[i].handle;
        const RoutineId id = m_Routines[i].id;
        // Cleared before resuming, because the routine sets its next wait while it runs. Clearing
        // afterwards would erase that wait and resume it every frame.
        handle.promise().wait = RoutineWait{};
        m_RunningRoutine = id;
        m_StopRunningRoutine = false;
        handle.resume();
        m_RunningRoutine = 0;
        if (handle.done() || m_StopRunningRoutine) {
            if (handle.promise().error) {
                LogRoutineError(handle.promise().error);
            }
            handle.destroy();
            m_Routines[i].handle = {};
            finishedAny = true;
        }
        m_StopRunningRoutine = false;
    }
    // Emptied records are removed only after the loop, so the indexes used in it stay valid.
    if (finishedAny) {
        std::erase_if(m_Routines, [](const RoutineRecord& r) { return !r.handle; });
    }
}

void Engine::KillRoutinesOf(const Component* owner) {
    for (auto& record : m_Routines) {
        if (record.owner != owner || !record.handle) {
            continue;
        }
        // A coroutine may only be destroyed while suspended, so the running one is flagged.
        // RunRoutines or AdoptRoutine destroys it once resume returns.
        if (record.id == m_RunningRoutine) {
            m_StopRunningRoutine = true; // ends when it next suspends
            continue;
        }
        record.handle.destroy();
        record.handle = {};
    }
}

void Engine::StopRoutineById(RoutineId id) {
    for (auto& record : m_Routines) {
        if (record.id != id || !record.handle) {
            continue;
        }
        if (id == m_RunningRoutine) {
            m_StopRunningRoutine = true;
            return;
        }
        record.handle.destroy();
        record.handle = {};
    }
}

void Engine::LogRoutineError(const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to reach the message inside an exception_ptr. Everything is caught
        // here, so a failing routine ends alone and the frame goes on.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        m_Log.Error(std::string("A routine stopped on an error: ") + e.what());
    } catch (...) {
        m_Log.Error("A routine stopped on an unknown error");
    }
}

} // namespace pellmoor
