/*
 * Keeps an ordered list of callbacks and calls them all with the same arguments. Each listener is
 * a shared record: the list and the snapshot of a running call point at the same one, so a removal
 * marks the record before erasing it and the call in progress sees the mark. Whether an owner
 * still exists is asked of its life token, not of the stored pointer, which may dangle by then.
 */
#pragma once
// Listener lists. A call runs over a snapshot: listeners added during it wait for the next call, listeners
// removed during it are skipped. Member-function listeners compare by (target, function); listeners whose
// owner object was destroyed are dropped.

#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace sky {

using ListenerId = uint64_t;

template <class... A> class Event {
public:
    using Fn = std::function<void(A...)>;

    ListenerId Add(Fn fn) { return Push(std::move(fn), nullptr, {}, false, {}); }

    // Dropped once `owner` is destroyed.
    ListenerId Add(const Object* owner, Fn fn) {
        // A null owner passes an empty token, which Push reads as nothing to watch, so the
        // listener stays until it is removed by hand.
        return Push(std::move(fn), owner, owner ? owner->life() : std::shared_ptr<ObjectLife>{}, false, {});
    }

    template <class T> ListenerId Add(T* target, void (T::*method)(A...)) {
        std::weak_ptr<ObjectLife> life;
        // A target that is not an Object has no token, so its listener must be removed before the
        // target dies.
        if constexpr (std::is_base_of_v<Object, T>) life = static_cast<const Object*>(target)->life();
        return Push([target, method](A... a) { (target->*method)(a...); }, target, life, true, Key(method));
    }

    // Removes the last added listener with this (target, function).
    template <class T> void Remove(T* target, void (T::*method)(A...)) {
        auto key = Key(method);
        for (auto it = m_list.rbegin(); it != m_list.rend(); ++it) {
            auto& l = **it;
            if (!l.removed && l.isMember && l.target == target && l.key == key) {
                l.removed = true;
                // The base of a reverse iterator points one past its element, hence the extra
                // step. With three listeners, rbegin has base end(), and the next one's base is
                // index 2, the last element.
                m_list.erase(std::next(it).base());
                return;
            }
        }
    }

    void Remove(ListenerId id) {
        for (auto it = m_list.begin(); it != m_list.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                m_list.erase(it);
                return;
            }
        }
    }

    // Removes every listener whose target is `target`.
    void RemoveTarget(const void* target) {
        // Listeners added without an owner store a null target, so a null argument removes those.
        for (auto it = m_list.begin(); it != m_list.end();) {
            if ((*it)->target == target) {
                (*it)->removed = true;
                it = m_list.erase(it);
            } else {
                ++it;
            }
        }
    }

    template <class T> bool Contains(T* target, void (T::*method)(A...)) const {
        auto key = Key(method);
        for (auto& l : m_list)
            if (l->isMember && l->target == target && l->key == key) return true;
        return false;
    }

    void Clear() {
        for (auto& l : m_list)
            l->removed = true;
        m_list.clear();
    }

    int Count() const {
        int n = 0;
        for (auto& l : m_list)
            n += Alive(*l);
        return n;
    }
    bool Empty() const { return Count() == 0; }

    // Dead listeners are pruned before the call, not after: a listener may destroy the event itself.
    void Invoke(A... args) {
        Prune();
        if (m_list.empty()) return;
        // Copying the shared pointers keeps each record and its function alive even if that
        // listener removes itself. From here on the loop uses only locals, so the event may go
        // away meanwhile.
        auto snapshot = m_list;
        for (auto& l : snapshot)
            if (!l->removed && Alive(*l)) l->fn(args...);
    }
    void operator()(A... args) { Invoke(args...); }

private:
    using KeyBytes = std::array<unsigned char, 16>;
    struct Listener {
        Fn fn;
        const void* target = nullptr;
        std::weak_ptr<ObjectLife> life;
        // Tells "never had an owner" from "owner is gone", since the weak pointer is expired in
        // both cases.
        bool hasLife = false;
        bool isMember = false;
        KeyBytes key{};
        ListenerId id = 0;
        bool removed = false;
    };

    template <class M> static KeyBytes Key(M method) {
        static_assert(sizeof(M) <= sizeof(KeyBytes), "member pointer too large");
        // Zeroed first, so that the bytes beyond a shorter member pointer compare equal.
        KeyBytes k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    static bool Alive(const Listener& l) { return !l.hasLife || IsAlive(l.life); }

    ListenerId Push(Fn fn, const void* target, std::weak_ptr<ObjectLife> life, bool member, KeyBytes key) {
        auto l = std::make_shared<Listener>();
        l->fn = std::move(fn);
        l->target = target;
        // Must be read before the next line moves the token out.
        l->hasLife = !life.expired();
        l->life = std::move(life);
        l->isMember = member;
        l->key = key;
        l->id = ++m_nextId;
        m_list.push_back(std::move(l));
        return m_nextId;
    }

    void Prune() {
        for (auto it = m_list.begin(); it != m_list.end();) {
            if (!Alive(**it))
                it = m_list.erase(it);
            else
                ++it;
        }
    }

    std::vector<std::shared_ptr<Listener>> m_list;
    ListenerId m_nextId = 0;
};

} // namespace sky
