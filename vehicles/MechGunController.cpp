/*
 * Hangs two lasers and a launcher from the pool on a mech and fires them along the crosshair's ray
 * while their buttons are held. Init has to come first, as Update does nothing without
 * currentMech. The weapons' events come back here to play sounds, show the shot, start the reload
 * and deal laser damage. DeInit takes those listeners off before the weapons return to the pool,
 * so their next user doesn't call this controller. Lasers must pass a direction check, which the
 * launcher skips.
 */
#include "vehicles/MechGunController.h"

#include "character/HitEntity.h"
#include "character/TargetManager.h"
#include "city/DriverStatus.h"
#include "combat/Projectile.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponManager.h"
#include "controls/ControlPanel.h"
#include "controls/Controls.h"
#include "foundation/PoolManager.h"
#include "foundation/TemplatePrototype.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "vehicles/DrivableMech.h"
#include "vehicles/VehicleStatus.h"

#include <cmath>

namespace {

// A pooled weapon hung at a mount, at its local zero.
template <class T> T* Mount(const std::string& templateName, sky::SceneObject* mount) {
    // Null stands for an empty name, a missing mount, no pool or nothing from the pool; Init then
    // leaves out that one gun and still mounts the others.
    if (templateName.empty() || !mount || !PoolManager::HasInstance()) return nullptr;
    T* weapon = PoolManager::Instance().GetFromPool<T>(templateName);
    if (!weapon) return nullptr;
    weapon->sceneObject()->SetParent(mount, false);
    // A pooled weapon may still have the pose of its last use, so it is reset after parenting,
    // when local values are relative to the mount.
    weapon->transform().SetLocalPosition(sky::Vec3::zero);
    weapon->transform().SetLocalRotation(sky::Quat::Identity());
    return weapon;
}

// Empties the slot before cleaning up the weapon, so a second call finds nothing to do. Without a
// pool the weapon still gets its DeInit.
void Unmount(sky::Ref<RangedWeapon>& slot) {
    RangedWeapon* weapon = slot.Get();
    slot.Reset();
    if (!weapon) return;
    weapon->DeInit();
    if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(weapon);
}

} // namespace

void MechGunController::Awake() {
    if (!audioSource) audioSource = GetComponent<sky::AudioSource>();
}

HitEntity* MechGunController::Driver() const {
    const VehicleStatus* status = vehStatus.Get();
    return status ? status->GetVehicleDriver() : nullptr;
}

void MechGunController::Init(DrivableMech* mech) {
    currentMech = mech;
    vehStatus = mech ? mech->GetVehicleStatus() : nullptr;
    try {
        RechargeIndicator = MechControlPanel::Instance().ReloadIndicator;
    } catch (const std::runtime_error&) {
        RechargeIndicator = nullptr; // a scene without the mech's panel shows no reload
    }
    if (!mech) return;
    // The owner is set once per mounting, while each shot asks for the driver again. It is null
    // without a vehicle status.
    HitEntity* driver = Driver();

    sky::SceneObject* muzzle = mech->LauncherPoint1.Get();
    // The launcher hangs beside the mech's own muzzle point, on that point's parent, and fires
    // from the point itself.
    if (auto* launcher = Mount<RangeWeaponProjectile>(LauncherPrefab, muzzle ? muzzle->parent() : nullptr)) {
        launcher->Muzzle = muzzle;
        launcher->Init();
        launcher->SetWeaponOwner(driver);
        launcher->PerformAttackEvent.Add(this, &MechGunController::LauncherAttacked);
        rangeWeaponProjectile = launcher;
    }
    // The pairs hold pointers to the slots, so both lasers get the same setup and a missing point
    // costs just its own laser.
    for (auto [slot, point] : {std::pair{&rangedWeapon1, mech->LasergunPoint1.Get()},
                               std::pair{&rangedWeapon2, mech->LasergunPoint2.Get()}}) {
        RangedWeapon* laser = Mount<RangedWeapon>(RangedWeaponPrefab, point);
        if (!laser) continue;
        laser->Init();
        laser->SetWeaponOwner(driver);
        laser->InflictDamageEvent.Add(this, &MechGunController::LaserDamage);
        laser->SetScatterCalculateFromMuzzle();
        *slot = laser;
    }
    // Both lasers fire on the same button, so the attack sound listens to the first alone; a
    // second listener would start it twice.
    if (RangedWeapon* first = rangedWeapon1.Get())
        first->PerformAttackEvent.Add(this, &MechGunController::LaserAttacked);
}

void MechGunController::DeInit() {
    for (RangedWeapon* weapon :
         {rangedWeapon1.Get(), rangedWeapon2.Get(), static_cast<RangedWeapon*>(rangeWeaponProjectile.Get())})
        if (weapon) {
            weapon->PerformAttackEvent.RemoveTarget(this);
            weapon->InflictDamageEvent.RemoveTarget(this);
        }
    // Unmount takes a RangedWeapon slot, so the launcher moves to a local one and its own member
    // is cleared here.
    sky::Ref<RangedWeapon> launcher = rangeWeaponProjectile.Get();
    rangeWeaponProjectile.Reset();
    Unmount(launcher);
    Unmount(rangedWeapon1);
    Unmount(rangedWeapon2);
    currentMech.Reset();
    vehStatus.Reset();
}

// The shot effect starts at the muzzle or, without one, at the launcher itself. The reload starts
// even when there is no sound or no WeaponManager.
void MechGunController::LauncherAttacked(Weapon* weapon) {
    auto* launcher = dynamic_cast<RangedWeapon*>(weapon);
    if (!launcher) return;
    if (launcher->SoundAttack)
        sky::AudioSource::PlayClipAtPoint(launcher->SoundAttack, launcher->transform().position());
    if (WeaponManager* shots = WeaponManager::Instance())
        shots->StartShootSFX(launcher->Muzzle ? launcher->Muzzle->transform() : launcher->transform(),
                             launcher->ShotSfx);
    launcher->RechargeCall();
}

void MechGunController::LaserAttacked(Weapon* weapon) {
    weapon->PlayAttackSound(audioSource.Get());
}

// Lasers report their hits and the damage is dealt here; a null victim means there is nothing to
// hurt.
void MechGunController::LaserDamage(Weapon* weapon, HitEntity* owner, HitEntity* victim,
                                    sky::Vector3 hitPosition, sky::Vector3 hitVector,
                                    float defenceReduction) {
    if (victim)
        victim->OnHit(DamageType::Bullet, owner, weapon->Damage, hitPosition, hitVector, defenceReduction);
}

// Lets a shot through when it points backwards along the mech's forward axis and lies within the
// permitted angle of it. With forward (0, 0, 1), a shot (0.34, 0, -0.94) has a dot of -0.94 and a
// cross term of -0.34, about 20 degrees, which passes the default 25. A shot (0.5, 0, -0.87) comes
// to 30 degrees and is refused.
bool MechGunController::DirectionPermittedForShooting(const sky::Vector3& direction) const {
    if (!LimitedShotDirections) return true;
    const DrivableMech* mech = currentMech.Get();
    if (!mech) return false;
    const sky::Vector3 d = sky::Vec3::Normalized(direction); // a zero vector stays zero
    const sky::Vector3 f = mech->transform().forward();
    // The arcsine below gives the same angle for a shot and its mirror image on the other side, so
    // the wrong half must go first. A zero direction gives 0, above -0.2, and is refused too.
    if (sky::Vec3::Dot(d, f) > FrontDot) return false;
    // Clamped: rounding can carry the cross term past 1 for unit vectors.
    const float s = sky::Mathf::Clamp(d.z * f.x - d.x * f.z, -1.0f, 1.0f);
    // The cross term uses x and z alone, so raising a shot makes this angle smaller, not larger.
    const float angle = std::asin(s) * sky::Mathf::Rad2Deg;
    return std::fabs(angle) <= static_cast<float>(PermittedAngleForShooting);
}

void MechGunController::FireLauncher() {
    RangeWeaponProjectile* launcher = rangeWeaponProjectile.Get();
    TargetManager* aiming = TargetManager::Instance();
    if (!launcher || !aiming) return;
    HitEntity* driver = Driver();
    sky::Vector3 direction{0.0f};
    const CastResult hit = aiming->ShootFromCamera(driver, launcher->ScatterVector(), direction,
                                                   launcher->AttackDistance, launcher, false);
    // A homing projectile is given a target instead of a direction: the entity under the crosshair
    // or, with none, the point that was hit.
    if (!launcher->Projectile.empty() && TemplateComponent<HomingProjectile>(launcher->Projectile)) {
        if (HitEntity* target = hit.HitEntity.Get())
            launcher->HomingAttack(driver, target);
        else
            launcher->HomingAttack(driver, hit.HitPosition);
    } else {
        launcher->Attack(driver, direction);
    }
}

void MechGunController::FireLaser(RangedWeapon& laser) {
    TargetManager* aiming = TargetManager::Instance();
    if (!aiming) return;
    HitEntity* driver = Driver();
    sky::Vector3 direction{0.0f};
    aiming->ShootFromCamera(driver, laser.ScatterVector(), direction, laser.AttackDistance, &laser, false);
    // Tested for each laser with its own direction, so one may fire while the other holds back.
    if (DirectionPermittedForShooting(direction)) laser.Attack(driver, direction);
}

void MechGunController::Update() {
    if (!currentMech) return;
    if (Controls::GetButton(SecondWeaponShootStateName)) FireLauncher();
    if (Controls::GetButton(FirstWeaponShootStateName))
        for (RangedWeapon* laser : {rangedWeapon1.Get(), rangedWeapon2.Get()})
            if (laser) FireLaser(*laser);
    // Without a launcher the indicator keeps its last fill.
    if (sky::Image* indicator = RechargeIndicator.Get())
        if (RangeWeaponProjectile* launcher = rangeWeaponProjectile.Get())
            indicator->SetFillAmount(launcher->GetRechargeStatus());
}
