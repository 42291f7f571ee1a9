#pragma once
// A ballistic projectile that, where it hits, sets off its explosion and leaves an effect area behind
// (a pool of fire, a cloud of gas) that goes back to the pool once its time and a delay are over.

#include "combat/Projectile.h"

#include <string>

class EffectArea;

class EffectAreaProjectile : public BallisticProjectile {
public:
    std::string AreaEffectTemplate;
    float ReturnToPoolDelay = 5.0f;

    EffectArea* SpawnedArea() const { return effectAreaScript.Get(); }

    void onHit() override;
    void DeInit() override;

private:
    sky::Ref<sky::SceneObject> effectArea;
    sky::Ref<EffectArea> effectAreaScript;
};
