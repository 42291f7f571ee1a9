#pragma once
// The object that carries the ads controller into the first scene: the first copy stays across scene
// loads, a later copy removes its own object.

#include "platform/core/Component.h"

class AdsPrefabController : public sky::Component {
public:
    // Whether a live copy is kept.
    static bool created();

    void Awake() override;
    void OnDestroy() override;
};
