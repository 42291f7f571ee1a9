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
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace sky {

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

    static Engine& Get();
    static Engine* Current() { return s_current; }

    // One frame whose real duration was `realDelta` seconds.
    void Frame(float realDelta);
    // As many frames of `frameDelta` as fit in `seconds` (rounded).
    void Run(float seconds, float frameDelta = 1.0f / 60.0f);

    // Systems, created on first use and owned by the engine.
    template <class T> T& System() {
        auto it = m_systemIndex.find(typeid(T));
        if (it != m_systemIndex.end()) return *static_cast<T*>(it->second);
        auto sys = std::make_unique<T>();
        T* raw = sys.get();
        m_systemIndex.emplace(typeid(T), raw);
        m_systems.push_back(std::move(sys));
        return *raw;
    }
    template <class T> T* FindSystem() const {
        auto it = m_systemIndex.find(typeid(T));
        return it == m_systemIndex.end() ? nullptr : static_cast<T*>(it->second);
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

    // Lifecycle plumbing (used by SceneObject and Component)
    void OnComponentActivated(Component* c);
    void OnComponentEnabled(Component* c);
    void OnComponentDisabled(Component* c);

private:
    struct RoutineEntry;
    struct InvokeEntry;
    struct PendingLoad;

    void RunStarts();
    void FixedStep();
    void ResumeRoutines(WaitKind phase);
    void ResumeOne(RoutineEntry& e);
    void RunInvokes();
    void ProcessDestroys(bool all);
    void ProcessLoads();
    void DoLoad(const std::string& name, LoadSceneMode mode);
    void DestroyNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void RemoveObjectSlot(SceneObject* o);
    void MergePendingLive();
    void CompactLive();
    void MarkDestroying(SceneObject* o);
    void CallHook(Component* c, void (Component::*hook)());
    bool CanActNow() const;
    friend class Template;
    SceneObject* BuildPrototype(Template& t);

    static Engine* s_current;
    EngineSettings m_settings;
    TimeState m_time;
    int m_physicsSteps = 0;
    bool m_inFrame = false;
    int m_hookDepth = 0;

    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    std::unordered_map<std::type_index, EngineSystem*> m_systemIndex;

    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<Component*> m_live;        // awoken components in phase order
    std::vector<Component*> m_pendingLive; // awoken this frame, merged at the next phase
    std::vector<Component*> m_needStart;
    bool m_liveDirty = false;
    uint64_t m_nextSeq = 0;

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
    T* found = nullptr;
    Engine::Get().ForEachObject(
        [&](SceneObject* o) {
            if (found) return;
            for (auto& c : o->components())
                if (!c->IsDestroying())
                    if (auto p = dynamic_cast<T*>(c.get())) {
                        found = p;
                        return;
                    }
        },
        includeInactive);
    return found;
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
