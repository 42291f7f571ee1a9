#pragma once
// The trigger volume of one melee swing: while the swing has it on, each damageable body that enters is
// hit once (a struck bone stands for its whole body), unless it is the wielder or a friend of his.

#include "character/HitEntity.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

class MeleeWeapon;
namespace sky {
class Collider;
}

class MeleeDamageTrigger : public sky::Component {
public:
    bool DebugLog = false;
    sky::Ref<sky::Collider> DamageTrigger;
    sky::Ref<HitEntity> owner;
    sky::Ref<MeleeWeapon> parentWeapon;
    std::vector<sky::Ref<HitEntity>> hitedObjectsList; // victims of the current swing

    void Init(MeleeWeapon* weapon);
    // Switches the volume on (a fresh swing: nobody hit yet) or off.
    void SetAttackStatus(bool status);

    void OnTriggerEnter(sky::Collider* other) override;

private:
    bool AlreadyHit(const HitEntity* victim) const;
};
