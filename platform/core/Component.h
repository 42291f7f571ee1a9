#pragma once
// Behaviour attached to a scene object, called by the engine through its lifecycle hooks.

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace sky {

class SceneObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject* sceneObject() const { return m_object; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Lifecycle hooks. Awake: on first activation. Start: just before the first update after that.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { m_phaseFlags |= NoUpdate; }
    virtual void FixedUpdate() { m_phaseFlags |= NoFixedUpdate; }
    virtual void LateUpdate() { m_phaseFlags |= NoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    // Lower runs earlier in every phase; ties keep creation order.
    virtual int ExecutionOrder() const { return 0; }

    // Routines: run at once up to their first wait; keep running while this component is merely
    // disabled; stop when its object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Named handlers, reached by SendMessage, by-name delayed calls and animation events.
    void SetHandler(const std::string& name, std::function<void(const std::any&)> handler);
    void SetHandler(const std::string& name, std::function<void()> handler);
    bool HasHandler(const std::string& name) const;
    bool CallHandler(const std::string& name, const std::any& arg = {});

    // Delayed calls by name (game seconds); the handler is the named one, or `fn` when given.
    void Invoke(const std::string& name, float delay, std::function<void()> fn = {});
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn = {});
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

private:
    friend class Engine;
    friend class SceneObject;
    // Hooks this component's type leaves to the base (known from its type when added, or for the phases
    // from the base hook's first call), which then need no call.
    enum : uint8_t { NoUpdate = 1, NoFixedUpdate = 2, NoLateUpdate = 4, NoOnEnable = 8, NoOnDisable = 16 };
    // Which of the engine's work lists hold this component (the phase bits match the ones above).
    enum : uint8_t { ListedUpdate = 1, ListedFixedUpdate = 2, ListedLateUpdate = 4, ListedStart = 8 };

    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false; // OnEnable ran and no OnDisable since
    bool m_inLive = false;        // awoken and not yet being freed
    uint8_t m_phaseFlags = 0;
    uint8_t m_listed = 0;
    int m_order = 0; // ExecutionOrder(), read once at awakening
    uint64_t m_seq = 0;
    std::unique_ptr<std::unordered_map<std::string, std::function<void(const std::any&)>>> m_handlers;
};

} // namespace sky

// The lookup templates above are defined with SceneObject; include it so every user can instantiate them.
#include "platform/core/SceneObject.h"
