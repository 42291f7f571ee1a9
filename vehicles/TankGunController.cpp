/*
 * Swings a tank's turret toward a point, tilts its barrel within limits and fires a pooled cannon
 * held at the muzzle. Mount has to run first, since it fetches the cannon, turret body and hinge
 * that the rest works on. A physics step then hands MoveBarrel a target point: the hero's comes
 * from a cast through the camera, the AI crew's from the body of the hero or his vehicle. A shot
 * comes back through the cannon's attack event to Recoil, which plays the effects, kicks the
 * turret and calls for the reload.
 */
#include "vehicles/TankGunController.h"

#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/TargetManager.h"
#include "city/DriverStatus.h"
#include "city/DummyDriver.h"
#include "city/FactionsManager.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/WeaponManager.h"
#include "controls/ControlPanel.h"
#include "controls/Controls.h"
#include "foundation/PoolManager.h"
#include "foundation/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Graphic.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/TankController.h"

#include <algorithm>
#include <stdexcept>

namespace {
constexpr float kShortVector = 0.00001f; // too short to give a direction
}

// ---------------------------------------------------------------- shared

void TankTurret::Mount(DrivableTank* tank, HitEntity* owner) {
    currTankController = tank ? dynamic_cast<TankController*>(tank->Controller()) : nullptr;
    if (tank) {
        Tower = tank->Tower;
        MainGun = tank->MainGun;
        MainGunOut = tank->MainGunOut;
    }
    if (!LauncherPrefab.empty() && PoolManager::HasInstance())
        if (auto* cannon = PoolManager::Instance().GetFromPool<RangeWeaponProjectile>(LauncherPrefab)) {
            // The zero local pose gives the cannon the muzzle's own position and forward axis, and
            // FireAlongBarrel shoots along that axis.
            if (sky::SceneObject* muzzle = MainGunOut.Get()) cannon->sceneObject()->SetParent(muzzle, false);
            cannon->transform().SetLocalPosition(sky::Vec3::zero);
            cannon->transform().SetLocalRotation(sky::Quat::Identity());
            cannon->Init();
            cannon->SetWeaponOwner(owner);
            cannon->PerformAttackEvent.Add(this, [this](Weapon* weapon) { Recoil(weapon); });
            tankWeapon = cannon;
        }
    sky::SceneObject* tower = Tower.Get();
    rigidBody = tower ? tower->GetComponent<sky::RigidBody>() : nullptr;
    if (sky::RigidBody* rb = rigidBody.Get()) rb->SetMaxAngularVelocity(MaximumAngularVelocity);
    joint = tower ? tower->GetComponent<sky::HingeJoint>() : nullptr;
    if (sky::HingeJoint* hinge = joint.Get()) {
        if (UseLimitsForRotation) {
            // Reading, changing and writing back keeps the hinge's other limit settings. The
            // default 160 allows -160 to 160 degrees and bars a 40 degree arc.
            sky::JointLimits limits = hinge->limits();
            limits.min = -static_cast<float>(MaximumRotaitonLimit);
            limits.max = static_cast<float>(MaximumRotaitonLimit);
            hinge->SetLimits(limits);
            hinge->SetUseLimits(true);
        } else {
            hinge->SetUseLimits(false);
        }
    }
}

// The attack handler comes off before the cannon returns to the pool, or the cannon's next user
// could still kick this turret. A second call finds no cannon and merely raises the barrel again.
void TankTurret::Unmount() {
    if (RangeWeaponProjectile* cannon = tankWeapon.Get()) {
        cannon->PerformAttackEvent.RemoveTarget(this);
        cannon->DeInit();
    }
    if (sky::SceneObject* gun = MainGun.Get()) {
        // Raised, keeping its heading.
        const sky::Vector3 e = gun->transform().eulerAngles();
        gun->transform().SetRotation(sky::Quat::Euler(-MaxElevationLimit, e.y, e.z));
    }
    if (RangeWeaponProjectile* cannon = tankWeapon.Get())
        if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(cannon);
    tankWeapon.Reset();
    currTankController.Reset();
}

// The torque follows the sideways share of the target's direction in the turret's space, so it
// fades as the target comes dead ahead. A target at local (3, 0, 4) is 5 away, giving 0.6 and a
// torque of 60 at the default RotationTorque of 100. The barrel closes a part of its remaining
// angle per step: 0.1 of it for a dt of 0.02 and a speed of 5.
void TankTurret::MoveBarrel(const sky::Vector3& target, float dt) {
    if (sky::SceneObject* tower = Tower.Get()) {
        const sky::Vector3 local = tower->transform().InverseTransformPoint(target);
        const float distance = sky::Vec3::Magnitude(local);
        const float a = distance > kShortVector ? local.x / distance : 0.0f;
        if (sky::RigidBody* rb = rigidBody.Get())
            rb->AddRelativeTorque({0.0f, a * static_cast<float>(RotationTorque), 0.0f},
                                  sky::ForceMode::Force);
    }
    sky::SceneObject* gun = MainGun.Get();
    if (!gun) return;
    const sky::Vector3 toTarget = target - gun->transform().position();
    if (sky::Vec3::Magnitude(toTarget) > kShortVector)
        gun->transform().SetRotation(sky::Quat::Slerp(gun->transform().rotation(),
                                                      sky::Quat::LookRotation(toTarget),
                                                      dt * static_cast<float>(MainGunSlerpSpeed)));
    // The Slerp also turns the barrel sideways, so the clamp comes after it to drop that yaw and
    // leave the heading to the turret.
    ClampElevation();
}

// Angles are read as 0 to 360, so a raised barrel shows as just under 360. With the default limits
// 12 becomes 10, 350 becomes -10 and stays, and 330 becomes -30 and is held at -25. Exactly 0 or
// 180 leaves the rotation untouched.
void TankTurret::ClampElevation() {
    sky::SceneObject* gun = MainGun.Get();
    if (!gun) return;
    float x = gun->transform().localEulerAngles().x;
    if (x > 0.0f && x < 180.0f) {
        x = std::min(x, MinElevationLimit); // pointing down
    } else if (x > 180.0f && x < 360.0f) {
        x = std::max(x - 360.0f, -MaxElevationLimit); // pointing up
    } else {
        return;
    }
    gun->transform().SetLocalEulerAngles({x, 0.0f, 0.0f});
}

void TankTurret::Recoil(Weapon* weapon) {
    auto* cannon = dynamic_cast<RangeWeaponProjectile*>(weapon);
    if (!cannon) return;
    const sky::Transform& at = cannon->transform();
    if (cannon->SoundAttack)
        SoundManager::PlaySoundAtPosition(cannon->SoundAttack, at.position(),
                                          SoundManager::SoundType::GameSound);
    if (WeaponManager* effects = WeaponManager::Instance()) effects->StartShootSFX(at, cannon->ShotSfx);
    // VelocityChange ignores the body's mass, so FirekickForce acts as a change of speed against
    // the turret's forward axis.
    if (sky::RigidBody* rb = rigidBody.Get())
        rb->AddForce(-rb->transform().forward() * static_cast<float>(FirekickForce),
                     sky::ForceMode::VelocityChange);
    cannon->RechargeCall();
}

void TankTurret::FireAlongBarrel() {
    if (RangeWeaponProjectile* cannon = tankWeapon.Get())
        cannon->Attack(cannon->WeaponOwner(), cannon->transform().forward());
}

// ---------------------------------------------------------------- the hero's turret

void TankGunController::Init(DrivableTank* tank, HitEntity* driver) {
    Mount(tank, driver);
    if (RangeWeaponProjectile* cannon = tankWeapon.Get())
        cannon->RechargeStartedEvent.Add(this, [this](Weapon* weapon) {
            if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) gun->PlayRechargeSound(AudioSource.Get());
        });
}

void TankGunController::DeInit() {
    // Has to precede Unmount, which clears tankWeapon and with it the way to reach this handler.
    if (RangeWeaponProjectile* cannon = tankWeapon.Get()) cannon->RechargeStartedEvent.RemoveTarget(this);
    Unmount();
}

bool TankGunController::HullEngineRuns() const {
    const TankController* hull = currTankController.Get();
    return hull && hull->IsInitialized && hull->EngineEnabled();
}

void TankGunController::FixedUpdate() {
    RangeWeaponProjectile* cannon = tankWeapon.Get();
    TargetManager* aiming = TargetManager::Instance();
    if (!cannon || !aiming || !HullEngineRuns()) return;
    const CastResult& cast =
        aiming->ShootFromCamera(cannon->WeaponOwner(), cannon->GetScatterVector(), cannon);
    MoveBarrel(cast.HitPosition, sky::Time::fixedDeltaTime());
}

void TankGunController::Update() {
    RangeWeaponProjectile* cannon = tankWeapon.Get();
    if (!cannon || !HullEngineRuns()) return;
    if (!indicatorLookedUp) {
        // Set before the lookup, so a scene without the panel costs one failed try and not one per
        // frame.
        indicatorLookedUp = true;
        try {
            shootIndicator = TankControlPanel::Instance().ReloadIndicator.Get();
        } catch (const std::runtime_error&) {
            shootIndicator = nullptr; // a scene without the tank panel shows no reload
        }
    }
    // The image shows the complement of the recharge status: a status of 0.25 fills 0.75 of it.
    if (sky::Image* indicator = shootIndicator.Get())
        indicator->SetFillAmount(1.0f - cannon->GetRechargeStatus());
    if (Controls::GetButton(ShootStateName)) FireAlongBarrel();
}

// ---------------------------------------------------------------- the AI crew's turret

void AutoPilotGunController::Setup() {
    auto* tank = dynamic_cast<DrivableTank*>(AutopilotVehicle.Get());
    const ::DummyDriver* crew = tank ? tank->DummyDriver.Get() : nullptr;
    DriverStatus* driver = crew ? crew->DriverStatus.Get() : nullptr;
    if (tank && driver) Init(tank, driver);
}

void AutoPilotGunController::Init(DrivableTank* tank, HitEntity* driver) {
    // A second Mount would take another cannon from the pool and lose hold of the first.
    if (isInit) return;
    Mount(tank, driver);
    isInit = true;
}

void AutoPilotGunController::DeInit() {
    if (!isInit) return;
    isInit = false;
    Unmount();
}

// Once the crew and relations checks pass, the turret tracks the hero at any range; distance and
// angle hold back just the shot.
void AutoPilotGunController::FixedUpdate() {
    if (!isInit) return;
    auto* tank = dynamic_cast<DrivableTank*>(AutopilotVehicle.Get());
    // The crew dropped out or lost its driver.
    if (!tank || !tank->CrewAlive()) return;
    FactionsManager* factions = FactionsManager::Find();
    if (!factions || !(factions->GetPlayerRelationsValue(Faction::Police) < 0.0f)) return;

    auto* interactions = PlayerInteractionsManager::Find();
    auto* hero = interactions ? dynamic_cast<Player*>(interactions->Player()) : nullptr;
    if (!hero || hero->CurrentRagdoll()) return;
    const sky::RigidBody* target = nullptr;
    if (interactions->inVehicle)
        if (DrivableVehicle* vehicle = interactions->LastDrivableVehicle.Get())
            target = vehicle->MainRigidbody();
    if (!target) target = hero->GetComponent<sky::RigidBody>();
    if (!target) return;

    const sky::Vector3 aim = target->position();
    MoveBarrel(aim, sky::Time::fixedDeltaTime());
    RangeWeaponProjectile* cannon = tankWeapon.Get();
    if (!cannon) return;
    const sky::Vector3 toTarget = aim - cannon->transform().position();
    // Comparing squares needs no square root: 12 m gives 144, below 225, and passes, while exactly
    // 15 m holds fire.
    if (sky::Vec3::SqrMagnitude(toTarget) >= FireDistance * FireDistance) return;
    const sky::Vector3 forward = transform().forward();
    const bool angleKnown =
        sky::Vec3::Magnitude(toTarget) > kShortVector && sky::Vec3::Magnitude(forward) > kShortVector;
    // When a vector is too short to give an angle, this check is skipped and the cannon fires.
    // Otherwise 34 degrees fires and 35 does not.
    if (angleKnown && !(sky::Vec3::Angle(toTarget, forward) < FireAngle)) return;
    FireAlongBarrel();
}
