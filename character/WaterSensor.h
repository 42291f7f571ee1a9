#pragma once
// Tells its owner whether it is in water: counts the water volumes (trigger colliders on the layer "Water")
// its own trigger is inside and remembers the surface height of the last one entered. Vehicles, NPC shells
// and ragdolls carry one; the surface sensors add a look at what lies below.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sky {
class Collider;
}

// The three surface flags, in this order.
struct SurfaceStatePack {
    bool AboveGround = false;
    bool AboveWater = false;
    bool InWater = false;

    SurfaceStatePack() = default;
    SurfaceStatePack(bool aboveGround, bool aboveWater, bool inWater) {
        SetTypePack(aboveGround, aboveWater, inWater);
    }
    void SetTypePack(bool aboveGround, bool aboveWater, bool inWater) {
        AboveGround = aboveGround;
        AboveWater = aboveWater;
        InWater = inWater;
    }
};

class WaterSensor : public sky::Component {
public:
    // The height that stands for no known surface.
    static constexpr float defaultSurfaceHeight = -1000.0f;
    // The layer "Water", looked up once for every sensor.
    static inline int WaterLayerNumber = -1;

    bool DebugLog = false;
    // The sensor's trigger; its own collider when none is authored.
    sky::Ref<sky::Collider> sensorCollider;

    bool InWater() const { return currSurfaceStatePack.InWater; }
    bool AboveWater() const { return currSurfaceStatePack.AboveWater; }
    const SurfaceStatePack& CurrSurfaceStatePack() const { return currSurfaceStatePack; }
    float CurrWaterSurfaceHeight() const { return waterHeight; }
    int WaterTriggersCount() const { return waterTriggersCount; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // One surface check; vehicles call it when taken from the pool.
    virtual void Init();
    // Forgets every volume and height; vehicles call it when returned to the pool.
    virtual void Reset();
    void FixedUpdate() override;
    virtual void CheckSurface();
    void CheckWaterTriggers() {}

    void OnTriggerEnter(sky::Collider* other) override;
    void OnTriggerExit(sky::Collider* other) override;

protected:
    float waterHeight = defaultSurfaceHeight;
    SurfaceStatePack currSurfaceStatePack;
    int waterTriggersCount = 0;
    sky::Ref<sky::Collider> lastEnteredTrigger;
    bool gameIsStarted = false;

    static bool IsWater(const sky::Collider* c);
};
