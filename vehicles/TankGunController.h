#pragma once
// The tank's turret: a rigid body on a hinge that a torque swings toward the target, a barrel that turns
// toward it within its elevation limits, and a pooled cannon at the muzzle that kicks the turret back and
// reloads after every shot. TankGunController serves the hero (the crosshair and the fire button);
// AutoPilotGunController serves an AI tank's crew and fires at the hero while the police hunt him.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>

namespace sky {
class AudioSource;
class HingeJoint;
class Image;
class RigidBody;
} // namespace sky
class DrivableTank;
class DrivableVehicle;
class HitEntity;
class RangeWeaponProjectile;
class TankController;
class Weapon;

// What both turrets share: the objects, tuning, the cannon and the aiming and recoil rules.
class TankTurret : public sky::Component {
public:
    sky::Ref<sky::SceneObject> Tower, MainGun, MainGunOut;
    std::string LauncherPrefab; // the cannon's template
    int FirekickForce = 500;
    int RotationTorque = 100;
    int MainGunSlerpSpeed = 5;
    float MaximumAngularVelocity = 1.0f;
    int MaximumRotaitonLimit = 160; // degrees, both ways
    float MinElevationLimit = 10.0f;
    float MaxElevationLimit = 25.0f;
    bool UseLimitsForRotation = true;

    // Swings the turret and turns the barrel toward `target` for one step of `dt` seconds.
    void MoveBarrel(const sky::Vector3& target, float dt);
    // Clamps the barrel's local pitch to the elevation limits.
    void ClampElevation();
    RangeWeaponProjectile* Cannon() const { return tankWeapon.Get(); }
    sky::RigidBody* TowerBody() const { return rigidBody.Get(); }
    sky::HingeJoint* Joint() const { return joint.Get(); }
    TankController* HullController() const { return currTankController.Get(); }

protected:
    // Mounting: the cannon at the muzzle owned by `owner`, the turret body, the hinge limits.
    void Mount(DrivableTank* tank, HitEntity* owner);
    // Unmounting: the cannon goes back and the barrel is raised.
    void Unmount();
    void Recoil(Weapon* weapon);
    void FireAlongBarrel();

    sky::Ref<sky::RigidBody> rigidBody;
    sky::Ref<RangeWeaponProjectile> tankWeapon;
    sky::Ref<sky::HingeJoint> joint;
    sky::Ref<TankController> currTankController;
};

class TankGunController : public TankTurret {
public:
    static constexpr const char* ShootStateName = "Fire";
    // The tank control panel's reload image.
    static constexpr const char* ShootIndicatorName = "TankShootIndicator";

    sky::Ref<sky::AudioSource> AudioSource; // plays the reload sound

    void Init(DrivableTank* tank, HitEntity* driver);
    void DeInit();
    void FixedUpdate() override;
    void Update() override;

    sky::Image* ShootIndicator() const { return shootIndicator.Get(); }

private:
    bool HullEngineRuns() const;
    sky::Ref<sky::Image> shootIndicator;
    bool indicatorLookedUp = false;
};

class AutoPilotGunController : public TankTurret {
public:
    static constexpr float FireDistance = 15.0f; // m
    static constexpr float FireAngle = 35.0f;    // degrees off the turret's forward axis

    // The crew's vehicle; the autopilot that will drive it sets it when it starts its chase.
    sky::Ref<DrivableVehicle> AutopilotVehicle;

    // Sets the turret up for the crew's tank and its seated driver; nothing without both.
    void Setup();
    void Init(DrivableTank* tank, HitEntity* driver);
    void DeInit();
    void FixedUpdate() override;

    bool IsInit() const { return isInit; }

private:
    bool isInit = false;
};
