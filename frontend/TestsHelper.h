#pragma once
// Test-scene helpers bound to buttons: hurt or topple an entity, hurry the helpful ads.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class HitEntity;

class TestsHelper : public sky::Component {
public:
    sky::Ref<HitEntity> CurrentHitEntity; // the hero when not set
    float dmg = 100.0f;
    bool CanWakeUp = true;

    void Awake() override;
    void Start() override;
    void SetDamage();
    void ChangeOnRagdoll();
    void HelpfulAds();
};
