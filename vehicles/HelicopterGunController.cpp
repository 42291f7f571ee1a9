/*
 * Runs a helicopter's two pooled weapons. Init takes them from the pool, mounts them on the body
 * and subscribes to their events; DeInit unhooks them and gives them back. In between, FixedUpdate
 * reads the fire buttons, and Shoot aims through the camera and starts the attack. The weapons
 * answer through their events, where this class deals the minigun's damage, plays the sounds and
 * moves the launcher on to its next rocket point.
 */
#include "vehicles/HelicopterGunController.h"

#include "character/HitEntity.h"
#include "character/TargetManager.h"
#include "city/DriverStatus.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/RangedWeapon.h"
#include "controls/ControlPanel.h"
#include "controls/Controls.h"
#include "foundation/PoolManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Graphic.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Null when no pool exists; DeInit can then still unhook the weapons, with nowhere to return them.
PoolManager* Pool() {
    return PoolManager::HasInstance() ? &PoolManager::Instance() : nullptr;
}

// The weapon rides on `point`, which is also its muzzle.
void Mount(RangedWeapon& weapon, sky::SceneObject* point) {
    // Without a point the weapon keeps its place and its muzzle is cleared, so no muzzle from an
    // earlier mount stays.
    if (point) {
        weapon.sceneObject()->SetParent(point, false);
        weapon.transform().SetLocalPosition(sky::Vec3::zero);
        weapon.transform().SetLocalRotation(sky::Quat::Identity());
    }
    weapon.Muzzle = point;
}

} // namespace

void HelicopterGunController::Awake() {
    audioSource = GetComponent<sky::AudioSource>();
}

RangedWeapon* HelicopterGunController::Minigun() const {
    return minigunInstance.Get();
}

RangeWeaponProjectile* HelicopterGunController::Launcher() const {
    return launcherInstance.Get();
}

void HelicopterGunController::Init(DrivableHelicopter* helicopter, HitEntity* driver) {
    if (!helicopter) return;
    launcherPoints = helicopter->RocketsPoints;
    // Each entry starts again at the first rocket point, the one the launcher is mounted on below.
    currentLauncherPointIndex = 0;
    currentHelicopter = helicopter;
    helicopterController = helicopter->FlightController();
    vehStatus = helicopter->GetVehicleStatus();
    PoolManager* pool = Pool();
    if (!pool) return;

    // An empty template name means the helicopter goes without this gun; Shoot and DeInit accept
    // the missing instance.
    if (auto* minigun = MinigunPrefab.empty() ? nullptr : pool->GetFromPool<RangedWeapon>(MinigunPrefab)) {
        Mount(*minigun, helicopter->MinigunPoint.Get());
        minigun->Init();
        minigun->SetWeaponOwner(driver);
        minigun->InflictDamageEvent.Add(this, &HelicopterGunController::OnMinigunDamage);
        minigun->PerformAttackEvent.Add(this, &HelicopterGunController::OnMinigunAttack);
        minigun->SetScatterCalculateFromMuzzle();
        minigunInstance = minigun;
    }
    if (auto* launcher =
            LauncherPrefab.empty() ? nullptr : pool->GetFromPool<RangeWeaponProjectile>(LauncherPrefab)) {
        Mount(*launcher, launcherPoints.empty() ? nullptr : launcherPoints.front().Get());
        launcher->BaseRigidbody = helicopter->MainRigidbody(); // rockets start with the helicopter's motion
        launcher->Init();
        launcher->SetWeaponOwner(driver);
        launcher->PerformAttackEvent.Add(this, &HelicopterGunController::OnLauncherAttack);
        launcher->RechargeStartedEvent.Add(this, &HelicopterGunController::OnLauncherReload);
        launcher->SetScatterCalculateFromMuzzle();
        launcherInstance = launcher;
    }
}

void HelicopterGunController::DeInit() {
    PoolManager* pool = Pool();
    if (RangedWeapon* minigun = minigunInstance.Get()) {
        // A pooled weapon serves other holders next: nothing of this controller stays on it.
        minigun->InflictDamageEvent.Remove(this, &HelicopterGunController::OnMinigunDamage);
        minigun->PerformAttackEvent.Remove(this, &HelicopterGunController::OnMinigunAttack);
        minigun->DeInit();
        if (pool) pool->ReturnToPool(minigun);
    }
    if (RangeWeaponProjectile* launcher = launcherInstance.Get()) {
        launcher->RechargeStartedEvent.Remove(this, &HelicopterGunController::OnLauncherReload);
        launcher->PerformAttackEvent.Remove(this, &HelicopterGunController::OnLauncherAttack);
        // A launcher waiting in the pool must not stay tied to this helicopter's motion.
        launcher->BaseRigidbody.Reset();
        launcher->DeInit();
        if (pool) pool->ReturnToPool(launcher);
    }
    minigunInstance.Reset();
    launcherInstance.Reset();
    currentHelicopter.Reset();
    helicopterController.Reset();
    vehStatus.Reset();
    launcherPoints.clear();
}

sky::Image* HelicopterGunController::ShootIndicator() {
    if (!indicatorLookedUp) {
        // Set before the lookup, so a missing panel costs one exception and not one on each
        // physics step.
        indicatorLookedUp = true;
        try {
            shootIndicator = HelicopterControlPanel::Instance().ReloadIndicator.Get();
        } catch (const std::runtime_error&) {
            shootIndicator.Reset(); // no control panel: the guns fire without a read-out
        }
    }
    return shootIndicator.Get();
}

void HelicopterGunController::FixedUpdate() {
    const HelicopterController* flight = helicopterController.Get();
    // While the entry is unfinished or the helicopter is on the ground, the buttons are ignored
    // and the read-out stays as it was.
    if (!flight || !flight->InitializedGetter() || flight->IsGrounded()) return;
    RangeWeaponProjectile* launcher = launcherInstance.Get();
    // The indicator shows the remainder: a recharge status of 0.25 fills it to 0.75.
    if (launcher)
        if (sky::Image* indicator = ShootIndicator())
            indicator->SetFillAmount(1.0f - launcher->GetRechargeStatus());
    if (Controls::GetButton(MinigunShootStateName)) Shoot(minigunInstance.Get());
    if (launcher && Controls::GetButton(LauncherShootStateName)) {
        // The muzzle is chosen before the shot, and the index moves on only in OnLauncherAttack,
        // so holding the button without an attack skips no point.
        if (currentLauncherPointIndex < static_cast<int>(launcherPoints.size()))
            launcher->Muzzle = launcherPoints[static_cast<size_t>(currentLauncherPointIndex)].Get();
        Shoot(launcher);
    }
}

sky::Vector3 HelicopterGunController::ForwardShot(const sky::Vector3& direction) const {
    const DrivableHelicopter* body = currentHelicopter.Get();
    if (!body) return direction;
    const sky::Transform& t = body->transform();
    // Only the backward part is cut off, measured in the helicopter's own frame so that its
    // heading and tilt count: a local (0.6, 0, -0.8) becomes (0.6, 0, 0), while (0.6, 0, 0.8)
    // passes unchanged.
    sky::Vector3 local = t.InverseTransformDirection(direction);
    local.z = std::max(local.z, 0.0f);
    return t.TransformDirection(local);
}

void HelicopterGunController::Shoot(RangedWeapon* weapon) {
    TargetManager* aiming = TargetManager::Instance();
    if (!weapon || !aiming) return;
    sky::Vector3 direction(0.0f);
    aiming->ShootFromCamera(weapon->WeaponOwner(), weapon->GetScatterVector(), direction,
                            weapon->AttackDistance, weapon, false);
    const VehicleStatus* status = vehStatus.Get();
    // The attack is credited to whoever drives now; the weapon's own owner stands in when the
    // status gives no driver.
    HitEntity* driver = status ? status->GetVehicleDriver() : nullptr;
    weapon->Attack(driver ? driver : weapon->WeaponOwner(), ForwardShot(direction));
}

void HelicopterGunController::OnMinigunDamage(Weapon* weapon, HitEntity* owner, HitEntity* victim,
                                              sky::Vector3 hitPoint, sky::Vector3 hitVector,
                                              float defenceReduction) {
    if (!victim || !weapon) return;
    // The minigun's hits reach the victim through this handler; the launcher has no such
    // subscription here.
    victim->OnHit(DamageType::Bullet, owner, weapon->Damage, hitPoint, hitVector, defenceReduction);
}

void HelicopterGunController::OnMinigunAttack(Weapon* weapon) {
    if (weapon) weapon->PlayAttackSound(audioSource.Get());
}

void HelicopterGunController::OnLauncherAttack(Weapon* weapon) {
    const int points = static_cast<int>(launcherPoints.size());
    // Points take turns and wrap around: with two, the index runs 0, 1, 0. The check avoids a
    // remainder by zero when there are none.
    if (points > 0) currentLauncherPointIndex = (currentLauncherPointIndex + 1) % points;
    if (weapon) weapon->PlayAttackSound(audioSource.Get());
}

void HelicopterGunController::OnLauncherReload(Weapon* weapon) {
    // The cast also yields null for a null weapon, so no separate check is needed.
    if (auto* launcher = dynamic_cast<RangedWeapon*>(weapon)) launcher->PlayRechargeSound(audioSource.Get());
}
