#pragma once
// Shared speed caps for props: each configuration holds props registered with it and, every physics
// step, keeps the loose ones below its top speed.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <vector>

class PseudoDynamicObject;

class PdoConfiguration {
public:
    int BodyMass = 190;
    float StayImpulse = 9000.0f;
    float MaxVelocity = 75.0f;
    float MaxSqrVelocity = 0.0f; // computed when enabled
    bool isAnimated = false;
    bool IsDebug = false;
    std::vector<sky::Ref<PseudoDynamicObject>> m_UpdateList;

    PdoConfiguration() { OnEnable(); }
    void OnEnable();

    // Registering twice or removing an absent prop does nothing.
    void Add(PseudoDynamicObject* prop);
    void Remove(PseudoDynamicObject* prop);
    void CallOnFixedUpdate();
};

class PDOManager : public sky::Component {
public:
    std::vector<std::shared_ptr<PdoConfiguration>> m_PdoConfigs;

    void FixedUpdate() override;
};
