#pragma once
// The tank body: two rows of wheel colliders under two tracks, a turret on a hinge with its barrel and
// muzzle. The hero gets in and out without animations; the turret controller joins the body while he
// drives. An AI tank is the same body driven by its crew, whose turret has its own logic. People the
// tank runs into are crushed.

#include "platform/core/Object.h"
#include "vehicles/DrivableVehicle.h"

#include <string>
#include <vector>

namespace sky {
class Renderer;
class Transform;
class WheelCollider;
} // namespace sky
class TankGunController;

class DrivableTank : public DrivableVehicle {
public:
    static constexpr float CrushDamage = 100.0f;

    std::string GunController; // turret controller template; empty for none
    std::vector<sky::Ref<sky::SceneObject>> WheelTransformLeft, WheelTransformsRight;
    std::vector<sky::Ref<sky::WheelCollider>> WheelCollidersLeft, WheelCollidersRight;
    std::vector<sky::Ref<sky::SceneObject>> UselessGearTransformsLeft, UselessGearTransformsRight;
    std::vector<sky::Ref<sky::SceneObject>> TrackBoneTransformsLeft, TrackBoneTransformsRight;
    sky::Ref<sky::Renderer> TrackObjectLeft, TrackObjectRight;
    sky::Ref<sky::SceneObject> ExhaustGasPoint;
    sky::Ref<sky::SceneObject> Tower, MainGun, MainGunOut;

    // Also reports an AI turret the template never wires for set-up.
    void CheckPooledTemplate(const std::string& templateName) const override;
    void DeInit() override;
    VehicleType GetVehicleType() const override { return VehicleType::Tank; }
    bool HasExitAnimation() const override { return false; }
    bool HasEnterAnimation() const override { return false; }
    bool IsControlsPlayerAnimations() const override { return false; }
    // An AI tank (one with a crew seated) only once its crew is out or its driver is dead.
    bool IsAbleToEnter() const override;
    void Drive(HitEntity* driver) override;
    void GetOut() override;
    void OnCollisionSpecific(const sky::Collision& collision) override;

    TankGunController* Gun() const { return gunControll.Get(); }
    // Whether an AI crew sits in the tank with a live driver.
    bool CrewAlive() const;

private:
    void ReturnGun();
    sky::Ref<TankGunController> gunControll;
};
