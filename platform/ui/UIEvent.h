#pragma once
// A widget's notification: authored bindings to named operations on scene objects (run first, in the
// order they were bound) and then listeners added from code. A binding reaches the operation through the
// object's named handlers; an operation nobody handles is an authoring error and is logged.

#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace sky {

template <class... A> class UIEvent {
public:
    // Bound with a fixed argument, or, without one, passed the event's own argument (if it has one).
    void Bind(SceneObject* target, std::string operation, std::optional<std::any> argument = std::nullopt) {
        m_bindings.push_back({Ref<SceneObject>(target), std::move(operation), std::move(argument)});
    }
    int bindingCount() const { return static_cast<int>(m_bindings.size()); }
    void ClearBindings() { m_bindings.clear(); }

    template <class... L> ListenerId AddListener(L&&... listener) {
        return m_listeners.Add(std::forward<L>(listener)...);
    }
    template <class T> void RemoveListener(T* target, void (T::*method)(A...)) {
        m_listeners.Remove(target, method);
    }
    void RemoveListener(ListenerId id) { m_listeners.Remove(id); }
    void RemoveAllListeners() { m_listeners.Clear(); }
    int listenerCount() const { return m_listeners.Count(); }

    void Invoke(A... args) {
        auto bindings = m_bindings;
        for (auto& b : bindings) {
            SceneObject* target = b.target.Get();
            if (!target) continue; // its object was destroyed
            std::any arg = b.argument ? *b.argument : EventArgument(args...);
            if (!target->SendMessage(b.operation, arg))
                Log::ErrorFormat("No operation {0} on {1} for an interface event", b.operation,
                                 target->name());
        }
        m_listeners.Invoke(args...);
    }

private:
    struct Binding {
        Ref<SceneObject> target;
        std::string operation;
        std::optional<std::any> argument;
    };
    static std::any EventArgument() { return {}; }
    template <class First, class... Rest> static std::any EventArgument(const First& first, const Rest&...) {
        return std::any(first);
    }

    std::vector<Binding> m_bindings;
    Event<A...> m_listeners;
};

} // namespace sky
