#pragma once
// Root of every weapon of the game (the hero's, NPCs', vehicle guns): identity, damage, cool-down, sounds,
// models and the two listener lists through which the holder learns of attacks and hits. Weapons never fire
// on input: the holder's shooting or melee animation calls one of the three Attack forms.

#include "character/HitEntity.h"
#include "combat/WeaponNameList.h"
#include "combat/WeaponTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {
class AudioClip;
class AudioSource;
} // namespace sky

class Weapon : public sky::Component {
public:
    using AttackEvent = sky::Event<Weapon*>;
    // weapon, owner, victim, hit position, hit vector, defence reduction
    using DamageEvent = sky::Event<Weapon*, HitEntity*, HitEntity*, sky::Vector3, sky::Vector3, float>;

    bool DebugLog = false;
    WeaponArchetype Archetype = WeaponArchetype::Ranged;
    WeaponTypes Type = WeaponTypes::None;
    ::AmmoTypes AmmoType = ::AmmoTypes::None;
    WeaponNameList WeaponNameInList = WeaponNameList::None;
    std::string Name;
    float AttackDistance = 0.0f; // 0 or less: replaced when the weapon starts
    float Damage = 0.0f;
    DamageType WeaponDamageType = DamageType::Bullet;
    float DefenceIgnorence = 0.0f;
    float AttackDelay = 0.0f;
    std::shared_ptr<sky::AudioClip> SoundAttack;
    std::shared_ptr<sky::AudioClip> SoundHit;
    std::string image; // sprite name
    std::vector<sky::Ref<sky::SceneObject>> WeaponObjects;
    sky::Vector2 AimOffset{0.0f};
    float lastAttackTime = 0.0f;
    AttackEvent PerformAttackEvent;
    DamageEvent InflictDamageEvent;

    HitEntity* WeaponOwner() const { return weaponOwner.Get(); }
    void SetWeaponOwner(HitEntity* newOwner) { weaponOwner = newOwner; }

    void Start() override;
    // Taken up by a holder: the owner is the first damageable entity at or above the weapon (a body part
    // stands for its whole body).
    virtual void Init();
    virtual void DeInit() {}
    virtual void Attack(HitEntity* owner) = 0;
    virtual void Attack(HitEntity* owner, const sky::Vector3& direction) = 0;
    virtual void Attack(HitEntity* owner, HitEntity* victim) = 0;

    bool IsOnCooldown() const;
    static void PlaySound(sky::AudioSource* audioSource, const std::shared_ptr<sky::AudioClip>& audioClip);
    void PlayAttackSound(sky::AudioSource* audioSource) const { PlaySound(audioSource, SoundAttack); }
    void PlayHitSound(const sky::Vector3& hitPosition) const;

private:
    sky::Ref<HitEntity> weaponOwner;
};
