#pragma once
// The mech's guns, pooled with its controller: two lasers that fire only inside a cone in front of the
// model and a missile launcher that fires anywhere, all along the crosshair's shot ray.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>

namespace sky {
class AudioSource;
class Image;
} // namespace sky
class DrivableMech;
class HitEntity;
class RangedWeapon;
class RangeWeaponProjectile;
class VehicleStatus;
class Weapon;

class MechGunController : public sky::Component {
public:
    static constexpr const char* FirstWeaponShootStateName = "Fire";
    static constexpr const char* SecondWeaponShootStateName = "Fire2";
    // The model's front faces against its forward axis: a shot must point at least this far backwards.
    static constexpr float FrontDot = -0.2f;

    bool LimitedShotDirections = false;
    int PermittedAngleForShooting = 25;
    std::string RangedWeaponPrefab; // laser template
    std::string LauncherPrefab;
    sky::Ref<sky::AudioSource> audioSource;
    sky::Ref<RangedWeapon> rangedWeapon1;
    sky::Ref<RangedWeapon> rangedWeapon2;
    sky::Ref<RangeWeaponProjectile> rangeWeaponProjectile;
    sky::Ref<sky::Image> RechargeIndicator;
    sky::Ref<VehicleStatus> vehStatus;
    sky::Ref<DrivableMech> currentMech;

    void Awake() override;
    void Init(DrivableMech* mech);
    void DeInit();
    bool IsMounted() const { return static_cast<bool>(currentMech); }
    bool DirectionPermittedForShooting(const sky::Vector3& direction) const;
    void Update() override;

private:
    HitEntity* Driver() const;
    void LauncherAttacked(Weapon* weapon);
    void LaserAttacked(Weapon* weapon);
    void LaserDamage(Weapon* weapon, HitEntity* owner, HitEntity* victim, sky::Vector3 hitPosition,
                     sky::Vector3 hitVector, float defenceReduction);
    void FireLauncher();
    void FireLaser(RangedWeapon& laser);
};
