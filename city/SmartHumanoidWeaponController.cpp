/*
 * Lends an NPC a pooled case of weapons, keeps one of them in hand and turns its events into
 * sounds, muzzle flashes and hits. The controller's Init fetches the case by template name, the
 * case fills the Weapons list, and a first weapon is chosen from that list; DeInit puts the weapon
 * away and hands the case back. Weapon switches go through ChangeWeapon, which moves the event
 * handlers along with the weapon. Attack only records a victim, which AttackWithWeapon later
 * passes to whatever is in hand.
 */
#include "city/SmartHumanoidWeaponController.h"

#include "city/BaseNPC.h"
#include "city/BaseStatusNPC.h"
#include "city/SpecificNPCLinks.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponManager.h"
#include "foundation/PoolManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

// ---------------------------------------------------------------- the case

void WeaponForSmartHumanoidNPC::InitWeapons() {
    // The search runs on the first Init only and includes inactive children. Both lists are filled
    // in step, so index i means the same weapon in each.
    if (!weaponsFound) {
        weaponsFound = true;
        for (Weapon* w : sceneObject()->GetComponentsInChildren<Weapon>(true)) {
            weaponsInCase.emplace_back(w);
            auto* gun = dynamic_cast<RangedWeapon*>(w);
            // A weapon that is no gun gets a 0 to keep the lists aligned: a gun with 90 rounds in
            // reserve followed by a knife gives {90, 0}.
            weaponsStartAmmo.push_back(gun ? gun->AmmoOutOfCartridgeCount : 0);
            // Weapons wait switched off; ChangeWeapon switches on the one it puts in hand.
            w->sceneObject()->SetActive(false);
        }
        return;
    }
    // A case taken again starts with its authored reserves, whatever the last NPC shot away.
    for (size_t i = 0; i < weaponsInCase.size(); ++i)
        if (auto* gun = dynamic_cast<RangedWeapon*>(weaponsInCase[i].Get()))
            gun->AmmoOutOfCartridgeCount = weaponsStartAmmo[i];
}

// Without links or a hand bone, a placeholder stays where it is and the weapons are still handed
// to the controller.
void WeaponForSmartHumanoidNPC::Init(BaseNPC* npc, SmartHumanoidWeaponController* controller) {
    InitWeapons();
    currentWeaponController = controller;
    const SpecificNPCLinks* links = npc ? npc->SpecificNpcLinks.Get() : nullptr;
    if (links && links->RightHand)
        if (sky::SceneObject* right = RightHandWeaponPlaceholder.Get())
            right->SetParent(links->RightHand, false);
    if (links && links->LeftHand)
        if (sky::SceneObject* left = LeftHandWeaponPlaceholder.Get()) left->SetParent(links->LeftHand, false);
    if (controller) {
        controller->Weapons.clear();
        // Entries whose weapon is gone are skipped, so indexes in Weapons need not match those in
        // weaponsInCase.
        for (const auto& w : weaponsInCase)
            if (w) controller->Weapons.push_back(w);
    }
}

// Takes the placeholders back under the case; otherwise they would stay in the NPC's hands after
// the case has left.
void WeaponForSmartHumanoidNPC::DeInit() {
    if (SmartHumanoidWeaponController* controller = currentWeaponController.Get())
        controller->Weapons.clear();
    currentWeaponController = nullptr;
    if (sky::SceneObject* right = RightHandWeaponPlaceholder.Get()) right->SetParent(sceneObject(), false);
    if (sky::SceneObject* left = LeftHandWeaponPlaceholder.Get()) left->SetParent(sceneObject(), false);
}

// ---------------------------------------------------------------- the controller

void SmartHumanoidWeaponController::Init(BaseNPC* npc) {
    // The NPC's own status link wins and the search among its children is the fallback. The result
    // is the attacker named in AttackWithWeapon.
    controllerOwner = npc ? npc->StatusNpc.Get() : nullptr;
    if (npc && !controllerOwner) controllerOwner = npc->GetComponentInChildren<BaseStatusNPC>();
    const SpecificNPCLinks* links = npc ? npc->SpecificNpcLinks.Get() : nullptr;
    usingWeapons = links ? links->UsingWeapons : std::string();
    if (!usingWeapons.empty() && PoolManager::HasInstance()) {
        sky::SceneObject* copy = PoolManager::Instance().GetFromPool(usingWeapons);
        auto* weaponCase = copy ? copy->GetComponent<WeaponForSmartHumanoidNPC>() : nullptr;
        if (copy && !weaponCase) {
            sky::Log::Error("Weapon case " + usingWeapons + " has no WeaponForSmartHumanoidNPC");
            // A copy without the component cannot serve as a case, so it goes straight back
            // instead of staying checked out of the pool.
            PoolManager::Instance().ReturnToPool(copy);
        }
        if (weaponCase) {
            copy->SetParent(sceneObject(), false);
            copy->transform().SetLocalPosition(sky::Vec3::zero);
            copy->transform().SetLocalRotation(sky::Quat::Identity());
            currentInitedWeapons = weaponCase;
            // This fills Weapons, so it has to come before the choice below.
            weaponCase->Init(npc, this);
        }
    }
    // A single weapon is taken directly because ActivateWeaponByType refuses lists shorter than
    // two; this way even a gun without ammo is drawn. With more weapons, a gun that has ammo comes
    // first, then a melee weapon, and if neither is found nothing is drawn.
    if (Weapons.size() == 1)
        ChangeWeapon(Weapons.front().Get());
    else if (!ActivateWeaponByType(WeaponArchetype::Ranged))
        ActivateWeaponByType(WeaponArchetype::Melee);
}

void SmartHumanoidWeaponController::DeInit() {
    controllerOwner = nullptr;
    // Done while the case is still held: ChangeWeapon needs the old weapon's object to unhook the
    // handlers and switch it off.
    ChangeWeapon(nullptr);
    attackTargetParameters = {};
    if (WeaponForSmartHumanoidNPC* weaponCase = currentInitedWeapons.Get()) {
        weaponCase->DeInit();
        // The case is destroyed only if there is no pool or the pool does not take it back.
        if (!PoolManager::HasInstance() || !PoolManager::Instance().ReturnToPool(weaponCase->sceneObject()))
            sky::Destroy(weaponCase->sceneObject());
    }
    currentInitedWeapons = nullptr;
    Weapons.clear();
}

WeaponArchetype SmartHumanoidWeaponController::CurrentArchetype() const {
    const Weapon* w = CurrentWeapon();
    // An empty hand also reports Ranged, so callers that must tell the two apart need
    // CurrentWeapon.
    return w ? w->Archetype : WeaponArchetype::Ranged;
}

// True means a weapon of this kind is in hand on return. One already held counts even when it is a
// gun out of ammo; a newly drawn gun must have some. With a knife in hand and guns holding 0 and
// 12 rounds, a request for Ranged skips the first and draws the second.
bool SmartHumanoidWeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
    const Weapon* inHand = CurrentWeapon();
    if (inHand && inHand->Archetype == archetype) return true;
    if (Weapons.size() < 2) return false;
    for (const auto& ref : Weapons) {
        Weapon* w = ref.Get();
        if (!w || w->Archetype != archetype) continue;
        auto* gun = dynamic_cast<RangedWeapon*>(w);
        if (gun && gun->AmmoCount() <= 0) continue;
        ChangeWeapon(w);
        return true;
    }
    return false;
}

// Null empties the hand. Asking for the weapon already held does nothing, so it is not shut down
// and set up again.
void SmartHumanoidWeaponController::ChangeWeapon(Weapon* weapon) {
    Weapon* old = CurrentWeapon();
    if (weapon && weapon == old) return;
    if (old) {
        // The handlers come off before DeInit, so nothing the old weapon raises while shutting
        // down reaches this controller.
        old->PerformAttackEvent.Remove(this, &SmartHumanoidWeaponController::OnPerformAttack);
        old->InflictDamageEvent.Remove(this, &SmartHumanoidWeaponController::OnInflictDamage);
        if (auto* gun = dynamic_cast<RangedWeapon*>(old))
            gun->RechargeStartedEvent.Remove(this, &SmartHumanoidWeaponController::OnRechargeStarted);
        old->DeInit();
        old->sceneObject()->SetActive(false);
    }
    currentWeapon = weapon;
    if (!weapon) return;
    weapon->sceneObject()->SetActive(true);
    weapon->Init();
    // Clearing first keeps each handler subscribed once. It also drops every other listener added
    // before this point, so outside subscribers have to attach after the weapon is drawn.
    weapon->PerformAttackEvent.Clear();
    weapon->PerformAttackEvent.Add(this, &SmartHumanoidWeaponController::OnPerformAttack);
    weapon->InflictDamageEvent.Clear();
    weapon->InflictDamageEvent.Add(this, &SmartHumanoidWeaponController::OnInflictDamage);
    if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) {
        gun->RechargeStartedEvent.Clear();
        gun->RechargeStartedEvent.Add(this, &SmartHumanoidWeaponController::OnRechargeStarted);
    }
}

const AttackState& SmartHumanoidWeaponController::UpdateAttackState(bool attack) {
    AttackState& s = attackState;
    // The same object is reused and returned by reference, so each call first resets it to
    // neutral; a caller that keeps the reference sees the next call's values.
    s.Aim = false;
    s.CanAttack = false;
    s.MeleeAttackState = MeleeAttackState::None;
    s.RangedAttackState = RangedAttackState::None;
    s.RangedWeaponType = RangedWeaponType::None;
    s.MeleeWeaponType = MeleeWeaponType::Hand;
    Weapon* w = CurrentWeapon();
    auto* gun = dynamic_cast<RangedWeapon*>(w);
    // The gun's type is reported even when no attack is wanted, while a melee weapon's type is
    // filled in only during an attack.
    if (gun) s.RangedWeaponType = gun->RangedWeaponType;
    if (!attack || !w) return s;
    if (gun) {
        s.Aim = true;
        s.RangedAttackState = gun->GetRangedAttackState();
        s.CanAttack = s.RangedAttackState == RangedAttackState::Shoot;
    } else if (auto* melee = dynamic_cast<MeleeWeapon*>(w)) {
        s.MeleeWeaponType = melee->MeleeType;
        // The cooldown reports Idle, which keeps CanAttack false until the next swing is allowed.
        // The cast needs the weapon's numbers to match the MeleeAttackState values.
        s.MeleeAttackState = melee->IsOnCooldown()
                                 ? MeleeAttackState::Idle
                                 : static_cast<MeleeAttackState>(melee->GetMeleeAttackState());
        s.CanAttack =
            s.MeleeAttackState != MeleeAttackState::None && s.MeleeAttackState != MeleeAttackState::Idle;
    }
    return s;
}

void SmartHumanoidWeaponController::Attack(HitEntity* victim) {
    attackTargetParameters.AttackMethod = AttackMethod::AttackEntity;
    attackTargetParameters.Victim = victim;
}

void SmartHumanoidWeaponController::AttackWithWeapon() {
    Weapon* w = CurrentWeapon();
    if (!w) return;
    // A melee weapon does its damage through its swings only.
    w->Attack(controllerOwner.Get(), attackTargetParameters.Victim.Get());
}

void SmartHumanoidWeaponController::MeleeWeaponAttack(int meleeAttackState) {
    if (auto* melee = dynamic_cast<MeleeWeapon*>(CurrentWeapon())) melee->MeleeAttack(meleeAttackState);
}

bool SmartHumanoidWeaponController::CheckCurrentWeaponAmmoExist() const {
    const auto* gun = dynamic_cast<const RangedWeapon*>(CurrentWeapon());
    // A melee weapon or an empty hand counts as having ammo; only a gun can answer false.
    return !gun || gun->AmmoCount() > 0;
}

void SmartHumanoidWeaponController::HideWeapon() {
    // Only the object is switched off; the weapon stays current with its handlers attached, so
    // ShowWeapon can bring it back as it was.
    if (Weapon* w = CurrentWeapon()) w->sceneObject()->SetActive(false);
}

void SmartHumanoidWeaponController::ShowWeapon() {
    if (Weapon* w = CurrentWeapon()) w->sceneObject()->SetActive(true);
}

void SmartHumanoidWeaponController::CheckReloadOnWakeUp() {
    auto* gun = dynamic_cast<RangedWeapon*>(CurrentWeapon());
    // Runs from OnEnable: a gun with an empty cartridge goes straight to RechargeFinish.
    if (gun && gun->IsCartridgeEmpty()) gun->RechargeFinish();
}

void SmartHumanoidWeaponController::Update() {
    if (!DebugLog) return;
    const Weapon* w = CurrentWeapon();
    sky::Log::Info("Weapon in hand: " + (w ? w->sceneObject()->name() : std::string("none")));
}

void SmartHumanoidWeaponController::OnPerformAttack(Weapon* weapon) {
    weapon->PlayAttackSound(WeaponAudio.Get());
    auto* gun = dynamic_cast<RangedWeapon*>(weapon);
    WeaponManager* effects = WeaponManager::Instance();
    // The flash needs a gun, a muzzle and a running WeaponManager; the attack sound above needs
    // none of them.
    if (gun && gun->Muzzle && effects) effects->StartShootSFX(gun->Muzzle->transform(), gun->ShotSfx);
}

void SmartHumanoidWeaponController::OnInflictDamage(Weapon* weapon, HitEntity* owner, HitEntity* victim,
                                                    sky::Vector3 hitPos, sky::Vector3 hitVector,
                                                    float defenceReduction) {
    // A hit without a victim is dropped here. Damage and its type are read from the weapon at the
    // moment of the hit.
    if (victim)
        victim->OnHit(weapon->WeaponDamageType, owner, weapon->Damage, hitPos, hitVector, defenceReduction);
}

void SmartHumanoidWeaponController::OnRechargeStarted(Weapon* weapon) {
    if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) gun->PlayRechargeSound(WeaponAudio.Get());
}
