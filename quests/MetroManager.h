#pragma once
// The metro's fast travel between stations. Here whether the hero rides it; boarding, the map, the travel
// and the cutscenes join with the metro itself.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"

class MetroManager : public sky::Component {
public:
    // The hero is boarding, on the map or arriving.
    bool InMetro = false;

    // Throws "Metro Manager not find" while none is registered.
    static MetroManager& Instance();
    static bool InstanceExists() { return instance.Get() != nullptr; }

    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Unregister(this); }

private:
    static inline SceneInstance<MetroManager> instance;
};
