/*
 * Turns contacts with a trigger volume into melee hits. Init ties the volume to its weapon and
 * wielder, and SetAttackStatus opens it for a swing. OnTriggerEnter then finds the entity behind
 * the collider, drops those that must not be hurt and reports the rest through the weapon's
 * InflictDamageEvent. The list hitedObjectsList holds each swing to one hit per victim.
 */
#include "combat/MeleeDamageTrigger.h"

#include "city/BodyPartDamageReciever.h"
#include "city/FactionsManager.h"
#include "city/RagdollDamageReciever.h"
#include "city/RagdollStatus.h"
#include "combat/MeleeWeapon.h"
#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace {
constexpr float kShortest = 1e-5f;

// The entity that takes a hit on this collider: a bone stands for its whole body.
HitEntity* VictimOf(sky::Collider* collider) {
    // May return null, either because the collider has no entity or because a bone's link to its
    // body is empty; the caller drops both.
    HitEntity* victim = collider->GetComponent<HitEntity>();
    if (auto* part = dynamic_cast<BodyPartDamageReciever*>(victim)) return part->RerouteEntity.Get();
    if (auto* bone = dynamic_cast<RagdollDamageReciever*>(victim)) return bone->RdStatus.Get();
    return victim;
}
} // namespace

void MeleeDamageTrigger::Init(MeleeWeapon* weapon) {
    if (!DamageTrigger) DamageTrigger = GetComponent<sky::Collider>();
    owner = GetComponentInParent<HitEntity>();
    parentWeapon = weapon;
}

void MeleeDamageTrigger::SetAttackStatus(bool status) {
    // Before its weapon starts, the volume is the collider beside it all the same.
    sky::Collider* collider = DamageTrigger ? DamageTrigger.Get() : GetComponent<sky::Collider>();
    if (collider) collider->SetEnabled(status);
    // The list is emptied on opening, not on closing, so each new swing can hit the same victims
    // again.
    if (status) hitedObjectsList.clear();
}

bool MeleeDamageTrigger::AlreadyHit(const HitEntity* victim) const {
    for (const auto& hit : hitedObjectsList)
        if (hit.Get() == victim) return true;
    return false;
}

void MeleeDamageTrigger::OnTriggerEnter(sky::Collider* other) {
    HitEntity* victim = other ? VictimOf(other) : nullptr;
    HitEntity* wielder = owner.Get();
    MeleeWeapon* weapon = parentWeapon.Get();
    // A victim already listed is skipped, so a body with many bones is hurt once even when the
    // volume passes through several of them.
    if (!victim || victim == wielder || AlreadyHit(victim) || !weapon) return;
    if (DebugLog && GameManager::ShowDebugs) sky::Log::Info("Boom");
    // Without a wielder there is no faction to compare, and the hit goes through.
    if (wielder &&
        FactionsManager::RelationsOrNeutral(wielder->Faction, victim->Faction) == Relations::Friendly)
        return;
    const sky::Vector3 from = transform().position();
    // Aims at the victim's position plus its offset, not at the point of contact.
    const sky::Vector3 to = victim->transform().position() + victim->NPCShootVectorOffset() - from;
    const float length = sky::Vec3::Magnitude(to);
    // When the two points coincide the direction is zero, which avoids dividing by almost nothing.
    const sky::Vector3 direction = length < kShortest ? sky::Vec3::zero : to / length;
    weapon->InflictDamageEvent.Invoke(weapon, wielder, victim, from, direction, 0.0f);
    weapon->PlayHitSound(from);
    // Friendly victims returned earlier and are not listed, so they are judged afresh at each
    // contact.
    hitedObjectsList.emplace_back(victim);
}
