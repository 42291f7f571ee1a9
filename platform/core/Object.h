#pragma once
// Base of scene objects and components, and weak handles that read as empty once the target is gone.

#include <memory>
#include <string>

namespace sky {

struct ObjectLife {
    bool alive = true;
};

class Object {
public:
    Object() : m_life(std::make_shared<ObjectLife>()) {}
    virtual ~Object() { m_life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectLife>& life() const { return m_life; }
    // True from a Destroy call on; the object is still in memory until the end of the frame.
    bool IsDestroying() const { return m_destroying; }

protected:
    friend class Engine;
    std::shared_ptr<ObjectLife> m_life;
    bool m_destroying = false;
};

// Weak handle to an Object-derived target; empty once the target was destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& o) {
        Reset(o.Get());
    }

    void Reset(T* p = nullptr) {
        m_ptr = p;
        if (p) {
            m_life = static_cast<const Object*>(p)->life();
            m_lifeState = static_cast<const Object*>(p)->life().get();
        } else {
            m_life.reset();
            m_lifeState = nullptr;
        }
    }
    // Objects live on the main thread, so an unexpired handle can read the state without locking it.
    T* Get() const {
        if (!m_ptr || m_life.expired()) return nullptr;
        return m_lifeState->alive ? m_ptr : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    // True for a handle that once pointed at something that has been destroyed since.
    bool IsDestroyedTarget() const { return m_ptr && !Get(); }

private:
    T* m_ptr = nullptr;
    std::weak_ptr<ObjectLife> m_life;
    const ObjectLife* m_lifeState = nullptr; // valid while m_life is unexpired
};

// Whether a possibly destroyed object is alive (a raw pointer can't tell, so this takes the weak state).
inline bool IsAlive(const std::weak_ptr<ObjectLife>& l) {
    auto s = l.lock();
    return s && s->alive;
}

} // namespace sky
