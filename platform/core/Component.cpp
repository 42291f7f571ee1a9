/*
 * Forwards a component's requests to the running engine and keeps its named handlers. Routines and
 * delayed calls live in the engine, keyed by this component, so the methods here mostly pass
 * themselves along as the owner. Handlers live in the component, and the engine comes back through
 * CallHandler when a delayed call has no function of its own.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace sky {

Transform& Component::transform() const {
    return m_object->transform();
}

const std::string& Component::name() const {
    return m_object->name();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Before the component has awoken just the flag changes; the engine's activation walk reads it
    // later and calls OnEnable if it is still set.
    if (!m_object || !m_awoken || IsDestroying()) return;
    Engine& engine = Engine::Get();
    // m_enabledCalled keeps the hooks in pairs: no second OnEnable without an OnDisable between,
    // and no OnDisable without an OnEnable before it.
    if (enabled && m_object->activeInHierarchy() && !m_enabledCalled)
        engine.OnComponentEnabled(this);
    else if (!enabled && m_enabledCalled)
        engine.OnComponentDisabled(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Get().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Get().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    Engine::Get().StopRoutinesOf(this);
}

void Component::SetHandler(const std::string& name, std::function<void(const std::any&)> handler) {
    // The map is made with the first handler, so a component without handlers carries just a null
    // pointer.
    if (!m_handlers)
        m_handlers =
            std::make_unique<std::unordered_map<std::string, std::function<void(const std::any&)>>>();
    (*m_handlers)[name] = std::move(handler);
}

void Component::SetHandler(const std::string& name, std::function<void()> handler) {
    // Wrapped to drop the argument, so both kinds of handler share one map and a later one of
    // either kind replaces the earlier.
    SetHandler(name, [h = std::move(handler)](const std::any&) { h(); });
}

bool Component::HasHandler(const std::string& name) const {
    return m_handlers && m_handlers->count(name);
}

bool Component::CallHandler(const std::string& name, const std::any& arg) {
    if (!m_handlers) return false;
    auto it = m_handlers->find(name);
    if (it == m_handlers->end()) return false;
    auto fn = it->second; // the handler may replace itself
    fn(arg);
    return true;
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    // A rate that isn't above zero marks a call that runs once.
    Engine::Get().AddInvoke(this, name, delay, -1.0f, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    Engine::Get().AddInvoke(this, name, delay, rate, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) {
    Engine::Get().CancelInvoke(this, &name);
}

void Component::CancelInvoke() {
    // A null name stands for all delayed calls of this component.
    Engine::Get().CancelInvoke(this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
    return Engine::Get().IsInvoking(this, name);
}

} // namespace sky
