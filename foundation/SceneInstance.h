#pragma once
// The registration slot of a single scene component reached through a static `Instance`: it holds a
// weak handle, so a destroyed (or destroying) manager reads as none.

#include "platform/core/Object.h"

#include <stdexcept>

template <class T> class SceneInstance {
public:
    // The registered live component, or nothing.
    T* Get() const {
        T* p = m_ref.Get();
        return p && !p->IsDestroying() ? p : nullptr;
    }
    // The registered component; throws std::runtime_error with `message` when there is none.
    T& Require(const char* message) const {
        T* p = Get();
        if (!p) throw std::runtime_error(message);
        return *p;
    }
    // Registers `self` unless another live one is registered; false when one is.
    bool Register(T* self) {
        if (T* live = Get(); live && live != self) return false;
        m_ref.Reset(self);
        return true;
    }
    // Clears the slot when `self` is the registered one.
    void Unregister(const T* self) {
        if (m_ref.Get() == self) m_ref.Reset();
    }
    void Set(T* p) { m_ref.Reset(p); }

private:
    sky::Ref<T> m_ref;
};
