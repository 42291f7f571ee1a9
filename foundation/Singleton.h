#pragma once
// Persistent singleton base: the first T found or made is kept across scene loads; later copies destroy
// themselves. Once a registered T was destroyed (the app is quitting) `Instance` answers nothing for the
// rest of that engine's life; a new engine starts afresh.

#include "foundation/DuplicateGuard.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <mutex>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

// The last "::"-separated part of a type's name ("Game::Foo" gives "Foo").
std::string SingletonTypeName(const std::type_info& type);

// The singleton types whose registered instance has ended, kept by the engine they ended in.
class SingletonEnds : public sky::EngineSystem {
public:
    static void Mark(const std::type_info& type);
    // True also when no engine runs: there is nothing to make an instance in.
    static bool Ended(const std::type_info& type);

private:
    std::vector<std::type_index> ended;
};

template <class T> class Singleton : public sky::Component {
public:
    static T* Instance() {
        if (SingletonEnds::Ended(typeid(T))) return nullptr;
        std::lock_guard lock(_lock);
        if (!_instance) {
            if (T* found = sky::FindObjectOfType<T>()) {
                _instance = found;
            } else {
                const std::string name = SingletonTypeName(typeid(T));
                sky::SceneObject* made = nullptr;
                T* component = nullptr;
                if (sky::Engine::HasTemplate(name)) {
                    made = sky::Instantiate(name);
                    component = made->GetComponent<T>();
                } else {
                    made = sky::SceneObject::Create(name);
                    component = made->AddComponent<T>();
                }
                made->SetName("(singleton) " + name);
                _instance = component;
            }
        }
        return _instance.Get();
    }
    // Asking makes one.
    static bool InstanceExists() { return Instance() != nullptr; }

    void Awake() override {
        if (T* live = _instance.Get(); live && live != this) {
            DestroyDuplicateObject(*this);
            return;
        }
        _instance = static_cast<T*>(this);
        sky::KeepAcrossLoads(sceneObject());
    }
    // Only the registered instance's end means the app is quitting; a discarded copy's does not.
    void OnDestroy() override {
        StopAllRoutines();
        if (_instance.Get() == this) SingletonEnds::Mark(typeid(T));
    }

protected:
    static inline sky::Ref<T> _instance;
    static inline std::mutex _lock;
};
