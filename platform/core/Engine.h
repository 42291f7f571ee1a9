#pragma once
// The engine: owns every scene object, runs the frame loop, the scenes, the templates and the systems
// (physics, animation, audio, input...). One engine exists at a time; tests make their own and step it
// with a manual clock.

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sky {

namespace detail {
size_t NextSystemSlot();
// A fixed index per system type, handed out on first use, so finding a system is one array read.
template <class T> size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
}
} // namespace detail

// A facility driven by the frame loop. Hooks run at fixed points of the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}              // before any step or update (input)
    virtual void Simulate(float /*dt*/) {}    // inside each physics step, after hooks and step routines
    virtual void AfterUpdate(float /*dt*/) {} // after frame updates, before late updates (animation)
    virtual void EndFrame() {}                // after late updates (audio, interface)
    virtual void OnObjectDestroyed(SceneObject*) {}
    // Before a single scene load destroys the old scene's objects.
    virtual void OnSceneUnloading() {}
};

enum class LoadSceneMode { Single, Additive };

struct Scene {
    int handle = 0;
    std::string name;
    bool IsValid() const { return handle != 0; }
    bool operator==(const Scene&) const = default;
};

class AsyncOperation {
public:
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;
};

class Template {
public:
    using Builder = std::function<void(SceneObject&)>;
    Template(std::string name, Builder builder) : m_name(std::move(name)), m_builder(std::move(builder)) {}
    const std::string& name() const { return m_name; }
    // An inactive copy, built once per engine, that answers questions about the template's components.
    SceneObject* Prototype();
    void Build(SceneObject& root) const { m_builder(root); }

private:
    friend class Engine;
    std::string m_name;
    Builder m_builder;
    SceneObject* m_prototype = nullptr;
    std::weak_ptr<ObjectLife> m_prototypeLife;
};

struct EngineSettings {
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    int maxPhysicsStepsPerFrame = 17;
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get() {
        if (!s_current) NoEngine();
        return *s_current;
    }
    static Engine* Current() { return s_current; }

    // One frame whose real duration was `realDelta` seconds.
    void Frame(float realDelta);
    // As many frames of `frameDelta` as fit in `seconds` (rounded).
    void Run(float seconds, float frameDelta = 1.0f / 60.0f);

    // Systems, created on first use and owned by the engine.
    template <class T> T& System() {
        if (T* found = FindSystem<T>()) return *found;
        auto sys = std::make_unique<T>();
        T* raw = sys.get();
        const size_t slot = detail::SystemSlot<T>();
        if (m_systemSlots.size() <= slot) m_systemSlots.resize(slot + 1, nullptr);
        m_systemSlots[slot] = raw;
        m_systems.push_back(std::move(sys));
        return *raw;
    }
    template <class T> T* FindSystem() const {
        const size_t slot = detail::SystemSlot<T>();
        return slot < m_systemSlots.size() ? static_cast<T*>(m_systemSlots[slot]) : nullptr;
    }

    // Objects
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    void Destroy(Object* target, float delay = 0.0f);
    void DestroyImmediate(Object* target);
    void KeepAcrossLoads(SceneObject* object);
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return m_objects; }
    // Objects of the loaded scenes (not template prototypes).
    template <class Fn> void ForEachObject(Fn&& fn, bool includeInactive = false) const {
        for (auto& o : m_objects)
            if (o->m_scene > 0 && !o->IsDestroying() && (includeInactive || o->activeInHierarchy()))
                fn(o.get());
    }
    SceneObject* FindObjectByName(const std::string& name) const;
    SceneObject* FindObjectWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag) const;

    // Templates
    static void RegisterTemplate(const std::string& name, Template::Builder builder);
    static bool HasTemplate(const std::string& name);
    Template* FindTemplate(const std::string& name);
    SceneObject* Instantiate(const std::string& templateName, const Vector3& position = Vec3::zero,
                             const Quaternion& rotation = Quat::Identity(), SceneObject* parent = nullptr);

    // Scenes
    static void RegisterScene(const std::string& name, std::function<void()> builder);
    static bool HasScene(const std::string& name);
    // Inside a frame, a hook or a scene build the load happens at the end of the (next) frame; otherwise
    // at once.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(const std::string& name);
    Scene activeScene() const;
    std::vector<Scene> loadedScenes() const;
    bool IsSceneLoaded(const std::string& name) const;
    Event<const Scene&, LoadSceneMode> sceneLoaded;
    Event<const Scene&> sceneUnloaded;
    // A scene whose builder threw: the scene stays loaded as far as it was built; the text is the error.
    Event<const Scene&, const std::string&> sceneBuildFailed;

    // Time
    struct TimeState {
        double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0, levelLoadTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        int frameCount = 0;
        bool inFixedStep = false;
        double fixedAccumulator = 0;
    };
    const TimeState& time() const { return m_time; }
    TimeState& mutableTime() { return m_time; }
    const EngineSettings& settings() const { return m_settings; }
    int physicsStepCount() const { return m_physicsSteps; }
    bool inFrame() const { return m_inFrame; }

    // Routines (used by Component)
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutinesOf(const Component* owner);
    void StopRoutinesOf(const SceneObject* object);
    bool IsRoutineRunning(RoutineHandle h) const;
    size_t routineCount() const;

    // Delayed calls (used by Component)
    void AddInvoke(Component* owner, const std::string& name, float delay, float rate,
                   std::function<void()> fn);
    void CancelInvoke(const Component* owner, const std::string* name);
    bool IsInvoking(const Component* owner, const std::string& name) const;

    // Bumped whenever an object changes parent or gains, loses or starts destroying a component, so that
    // cached lookups along the hierarchy know when to look again.
    uint64_t structureVersion() const { return m_structureVersion; }

    // Objects whose pose, parent or layer changed since the last take, each once, for the one consumer
    // that asks for them (the physics world re-places only what moved); nothing is listed before.
    void TrackChanges() {
        m_trackChanges = true;
        Transform::s_changesTracked = true;
    }
    void TakeChanges(std::vector<SceneObject*>& out);

    // Lifecycle plumbing (used by SceneObject and Component)
    void OnComponentActivated(Component* c);
    void OnComponentEnabled(Component* c);
    void OnComponentDisabled(Component* c);

private:
    struct RoutineEntry;
    struct InvokeEntry;
    struct PendingLoad;

    // The started, active and enabled components with one phase's hook, in phase order (execution order,
    // then awakening order). Entries are checked when visited and dropped at the next pass once they no
    // longer qualify; one freed meanwhile is cleared at once, so no entry ever points at freed memory.
    struct PhaseEntry {
        int order = 0;
        uint64_t seq = 0;
        Component* component = nullptr;
        bool operator<(const PhaseEntry& o) const { return order != o.order ? order < o.order : seq < o.seq; }
    };
    struct PhaseList {
        uint8_t listedBit = 0; // Component::Listed*, equal to the phase's Component::No* flag
        std::vector<PhaseEntry> entries;
        std::vector<PhaseEntry> joining; // listed since the last pass, merged in before the next visit
        size_t next = 0;                 // while a pass runs: the entry it visits next
        bool running = false;
        bool stale = false; // holds entries that no longer qualify
    };

    void RunStarts();
    void FixedStep();
    void RunPhase(PhaseList& list, void (Component::*hook)());
    void JoinPhases(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    // The awake, enable or disable hooks of the objects [begin, end) of m_activationObjects, whose activity
    // just changed to `nowActive`.
    void RunActivationHooks(size_t begin, size_t end, bool nowActive);
    void MergeJoining(PhaseList& list);
    void DropStale(PhaseList& list);
    // Clears the entries of components that are about to be freed (m_inLive already false).
    void ForgetFreed();
    void ResumeRoutines(WaitKind phase);
    void ResumeOne(RoutineEntry& e);
    void RunInvokes();
    void ProcessDestroys(bool all);
    void ProcessLoads();
    void DoLoad(const std::string& name, LoadSceneMode mode);
    void DestroyNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void RemoveObjectSlot(SceneObject* o);
    void MarkDestroying(SceneObject* o);
    void CallHook(Component* c, void (Component::*hook)());
    bool CanActNow() const;
    friend class Template;
    friend class SceneObject;
    friend class Transform;
    SceneObject* BuildPrototype(Template& t);

    [[noreturn]] static void NoEngine();
    static Engine* s_current;
    EngineSettings m_settings;
    TimeState m_time;
    int m_physicsSteps = 0;
    bool m_inFrame = false;
    int m_hookDepth = 0;

    std::vector<std::unique_ptr<EngineSystem>> m_systems; // in creation order, the order their hooks run
    std::vector<EngineSystem*> m_systemSlots;             // by detail::SystemSlot<T>()

    std::vector<std::unique_ptr<SceneObject>> m_objects;
    PhaseList m_updates, m_fixedUpdates, m_lateUpdates;
    // Awoken, enabled, never started components; one that is switched off before its start leaves until it
    // is enabled again.
    std::vector<Component*> m_needStart;
    std::vector<Component*> m_startBatch;
    uint64_t m_nextSeq = 0;
    uint64_t m_structureVersion = 1;
    std::vector<SceneObject*> m_changed; // see TakeChanges; cleared entries were freed
    bool m_trackChanges = false;
    // Reused by activation changes, which may nest (a hook switching other objects): each call works on
    // the part it appended and trims it off when done.
    std::vector<SceneObject*> m_activationObjects;
    // Components awoken after a phase began wait for the next phase.
    uint64_t m_phaseSeq = 0;

    struct DestroyRequest {
        std::weak_ptr<ObjectLife> life;
        Object* target;
        double at;
    };
    std::vector<DestroyRequest> m_destroyQueue;

    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
    uint64_t m_nextRoutine = 0;
    std::vector<std::unique_ptr<InvokeEntry>> m_invokes;

    std::unordered_map<std::string, std::unique_ptr<Template>> m_templates;
    std::vector<Scene> m_scenes;
    int m_activeScene = 0;
    int m_buildingScene = 0;
    int m_nextSceneHandle = 1;
    std::deque<std::unique_ptr<PendingLoad>> m_loads;
};

// Shorthands over the current engine.
inline SceneObject* Instantiate(const std::string& templateName, const Vector3& position = Vec3::zero,
                                const Quaternion& rotation = Quat::Identity(),
                                SceneObject* parent = nullptr) {
    return Engine::Get().Instantiate(templateName, position, rotation, parent);
}
inline void Destroy(Object* target, float delay = 0.0f) {
    Engine::Get().Destroy(target, delay);
}
inline void KeepAcrossLoads(SceneObject* o) {
    Engine::Get().KeepAcrossLoads(o);
}

template <class T> T* FindObjectOfType(bool includeInactive = false) {
    for (auto& o : Engine::Get().objects()) {
        // The same objects as ForEachObject, stopping at the first find.
        if (o->scene() <= 0 || o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (auto& c : o->components())
            if (!c->IsDestroying())
                if (auto p = dynamic_cast<T*>(c.get())) return p;
    }
    return nullptr;
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine::Get().ForEachObject(
        [&](SceneObject* o) {
            for (auto& c : o->components())
                if (!c->IsDestroying())
                    if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        },
        includeInactive);
    return out;
}

} // namespace sky
