/*
 * Each physics step refreshes the water surface, while the drowning test and the splash run on a
 * slower throttle created in Awake, so Awake must come before the first step. Both tests compare
 * waterHeight with the owner's origin.
 */
#include "character/CharacterWaterSensor.h"

#include "character/HitEntity.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/ParticleSystem.h"

void CharacterWaterSensor::Awake() {
    WaterSensor::Awake();
    if (auto* fx = WaterEffect.Get()) fx->Stop();
    slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, slowUpdateTime);
}

void CharacterWaterSensor::Init(HitEntity* entity) {
    CheckSurface();
    currentHitEntity = entity;
}

void CharacterWaterSensor::FixedUpdate() {
    CheckSurface();
    slowUpdateProc->ProceedOnFixedUpdate();
}

void CharacterWaterSensor::SlowUpdate() {
    HitEntity* owner = currentHitEntity.Get();
    // Until an owner is set (a pooled copy between uses) there is nobody to drown.
    if (owner) {
        // With an owner at height 10 and a depth of 1.6, drowning starts at a surface of 11.6 and
        // passes 10 on.
        if (waterHeight >= owner->transform().position().y + DepthForDrowning)
            owner->Drowning(waterHeight - 1.6f, 1.0f);
        else
            owner->IsInWater = false;
    }
    sky::ParticleSystem* fx = WaterEffect.Get();
    if (!fx) return;
    // Without an owner the sensor's own height decides the splash.
    const float ownerHeight = owner ? owner->transform().position().y : transform().position().y;
    if (waterHeight >= ownerHeight + 0.2f) {
        fx->Play();
        const sky::Vector3 at = transform().position();
        fx->transform().SetPosition({at.x, waterHeight, at.z});
    } else {
        fx->Stop();
    }
}
