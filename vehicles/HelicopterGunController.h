#pragma once
// The helicopter's guns, pooled while someone sits in it: a minigun and a rocket launcher whose rockets
// leave from the body's rocket points in turn. They fire only in the air, along the crosshair's shot, never
// backwards out of the helicopter.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace sky {
class AudioSource;
class Image;
} // namespace sky
class DrivableHelicopter;
class HelicopterController;
class HitEntity;
class RangedWeapon;
class RangeWeaponProjectile;
class VehicleStatus;
class Weapon;

class HelicopterGunController : public sky::Component {
public:
    static constexpr const char* MinigunShootStateName = "Fire";
    static constexpr const char* LauncherShootStateName = "Fire2";
    // Aim limits of each gun; the shot is not bounded by them.
    static constexpr float MinigunXMaxAngle = 45.0f;
    static constexpr float MinigunYMaxAngle = 70.0f;
    static constexpr float LauncherXMaxAngle = 10.0f;
    static constexpr float LauncherYMaxAngle = 70.0f;

    std::string MinigunPrefab;  // ranged weapon template
    std::string LauncherPrefab; // projectile weapon template

    void Awake() override;
    void FixedUpdate() override;
    void Init(DrivableHelicopter* helicopter, HitEntity* driver);
    void DeInit();

    RangedWeapon* Minigun() const;
    RangeWeaponProjectile* Launcher() const;
    int CurrentLauncherPointIndex() const { return currentLauncherPointIndex; }
    // The shot direction in world space with its forward part (in the helicopter's frame) made
    // non-negative: a shot aimed behind the helicopter is mirrored forward.
    sky::Vector3 ForwardShot(const sky::Vector3& direction) const;

private:
    void Shoot(RangedWeapon* weapon);
    void OnMinigunDamage(Weapon* weapon, HitEntity* owner, HitEntity* victim, sky::Vector3 hitPoint,
                         sky::Vector3 hitVector, float defenceReduction);
    void OnMinigunAttack(Weapon* weapon);
    void OnLauncherAttack(Weapon* weapon);
    void OnLauncherReload(Weapon* weapon);
    sky::Image* ShootIndicator();

    std::vector<sky::Ref<sky::SceneObject>> launcherPoints;
    int currentLauncherPointIndex = 0;
    sky::Ref<RangedWeapon> minigunInstance;
    sky::Ref<RangeWeaponProjectile> launcherInstance;
    sky::Ref<DrivableHelicopter> currentHelicopter;
    sky::Ref<HelicopterController> helicopterController;
    sky::Ref<VehicleStatus> vehStatus;
    sky::Ref<sky::Image> shootIndicator;
    bool indicatorLookedUp = false;
    sky::Ref<sky::AudioSource> audioSource;
};
