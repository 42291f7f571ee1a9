#pragma once
// The water sensor of an NPC or a ragdoll: four times a second it drowns its owner once the water stands
// far enough above the owner's origin, and shows a splash at the surface while the owner wades.

#include "character/WaterSensor.h"
#include "foundation/SlowUpdateProc.h"

#include <memory>

class HitEntity;
namespace sky {
class ParticleSystem;
}

class CharacterWaterSensor : public WaterSensor {
public:
    static constexpr float slowUpdateTime = 0.25f;

    bool CWS_DebugLog = false;
    sky::Ref<sky::ParticleSystem> WaterEffect;
    float DepthForDrowning = 1.6f;
    int DrowningDamageMult = 1;

    // One surface check, then the owner to drown; NPCs and ragdolls call it when they are set up.
    void Init(HitEntity* entity);
    using WaterSensor::Init;
    HitEntity* CurrentHitEntity() const { return currentHitEntity.Get(); }

    void Awake() override;
    void FixedUpdate() override;

private:
    void SlowUpdate();

    sky::Ref<HitEntity> currentHitEntity;
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
};
