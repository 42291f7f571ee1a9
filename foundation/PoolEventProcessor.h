#pragma once
// Callbacks registered by owners of references to pooled objects; each runs once, just before its object
// next goes back to the pool, so counters and links can be undone.

#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace sky {
class SceneObject;
}

class PoolEventProcessor {
public:
    // A callback taking the pooled object. Two callbacks are equal when they have the same target and
    // operation: one member function on one object (`Of`), or copies of one callback made from a function.
    class PoolEvent {
    public:
        using Fn = std::function<void(sky::SceneObject*)>;
        PoolEvent() = default;
        PoolEvent(Fn fn);

        // Skipped once `target` was destroyed, when it is an engine object.
        template <class T> static PoolEvent Of(T* target, void (T::*method)(sky::SceneObject*)) {
            PoolEvent e;
            e.m_fn = [target, method](sky::SceneObject* o) { (target->*method)(o); };
            e.m_target = target;
            e.m_type = &typeid(T);
            static_assert(sizeof(method) <= sizeof(e.m_key), "member pointer too large");
            std::memcpy(e.m_key.data(), &method, sizeof(method));
            if constexpr (std::is_base_of_v<sky::Object, T>) {
                e.m_life = static_cast<const sky::Object*>(target)->life();
                e.m_hasLife = true;
            }
            return e;
        }

        explicit operator bool() const { return static_cast<bool>(m_fn); }
        bool operator==(const PoolEvent& o) const;
        // False when the callback is empty or its target object is gone.
        bool Callable() const;
        void operator()(sky::SceneObject* o) const { m_fn(o); }

    private:
        Fn m_fn;
        const void* m_target = nullptr;
        const std::type_info* m_type = nullptr;
        std::array<unsigned char, 16> m_key{};
        uint64_t m_id = 0;
        std::weak_ptr<sky::ObjectLife> m_life;
        bool m_hasLife = false;
    };

    // Adds the callback to o's list unless an equal one is already there.
    void AddBeforeReturnToPoolEvent(sky::SceneObject* o, PoolEvent poolEvent);
    // Runs o's callbacks, last added first, then forgets them. A failing callback is logged and the
    // others still run. False when o had none.
    bool InvokeBeforeReturnToPoolEvents(sky::SceneObject* o);
    // Callbacks waiting for o's next return.
    int EventCount(const sky::SceneObject* o) const;

private:
    struct Entry {
        std::weak_ptr<sky::ObjectLife> life; // tells a reused address from the object the list was made for
        std::vector<PoolEvent> events;
    };
    Entry* Find(const sky::SceneObject* o);
    std::unordered_map<const sky::SceneObject*, Entry> beforeReturnToPoolEvent;
    std::vector<PoolEvent> running; // callbacks of the returns under way, innermost last
};
