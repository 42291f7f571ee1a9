#pragma once
// Shared fixture pieces of the pool, sector and respawner tests.

#include "foundation/IInitable.h"
#include "foundation/PoolManager.h"
#include "platform/core/Engine.h"

#include <string>
#include <vector>

namespace pooltest {

// Records the pool's calls and the object's state at each.
struct Initable : sky::Component, IInitable {
    int inits = 0;
    int deinits = 0;
    bool activeAtInit = false;
    bool activeAtDeInit = true;
    sky::Vector3 positionAtInit{0.0f};
    void Init() override {
        ++inits;
        activeAtInit = sceneObject()->activeInHierarchy();
        positionAtInit = transform().position();
    }
    void DeInit() override {
        ++deinits;
        activeAtDeInit = sceneObject()->activeInHierarchy();
    }
};

// Numbers every instance made, prototypes included, so tests can tell copies apart by age.
struct Marker : sky::Component {
    static inline int made = 0;
    int serial = ++made;
};

inline sky::SceneObject* MakePoolManager() {
    return sky::SceneObject::Create("PoolManager")->AddComponent<PoolManager>()->sceneObject();
}

// Steps the engine by whole physics steps.
inline void Steps(sky::Engine& engine, int count) {
    for (int i = 0; i < count; ++i)
        engine.Frame(engine.settings().fixedDeltaTime);
}

} // namespace pooltest
