#pragma once
// A particle effect switched on and off by whatever a subclass subscribes it to (super-flight, ...).
// Off when it starts and when it is destroyed.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/graphics/ParticleSystem.h"

#include <vector>

class TriggerableVFX : public sky::Component {
public:
    std::vector<sky::Ref<sky::ParticleSystem>> ParticleSystems;
    bool ShowDebug = false;

    // Plays every system of the list in order.
    void StartVFX();
    void StopVFX();

    void Start() override;
    void OnDestroy() override;

protected:
    // Subscribe to and unsubscribe from what triggers the effect.
    virtual void SetTriggerEvent() {}
    virtual void UnsetTriggerEvent() {}

private:
    bool Debugging() const;
};
