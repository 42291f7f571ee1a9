#pragma once
// The mech's body: a walking vehicle moved by its animator's root motion. While driven it can only yaw
// and carries its pooled guns.

#include "vehicles/DrivableVehicle.h"

#include <string>

class MechAnimationController;
class MechGunController;

class DrivableMech : public DrivableVehicle {
public:
    std::string GunControllerPrefab;                       // template of the guns; none: the mech is unarmed
    sky::Ref<MechAnimationController> AnimationController; // found on the body when not set
    sky::Ref<sky::SceneObject> rotatedPart;                // the spider's part that turns with the camera
    sky::Ref<sky::SceneObject> LasergunPoint1;
    sky::Ref<sky::SceneObject> LasergunPoint2;
    sky::Ref<sky::SceneObject> LauncherPoint1; // the launcher's muzzle; the launcher hangs on its parent
    sky::Ref<MechGunController> gunControll;

    MechGunController* GunController() const { return gunControll.Get(); }

    void Init() override;
    void DeInit() override;
    VehicleType GetVehicleType() const override { return VehicleType::Mech; }
    bool HasExitAnimation() const override { return false; }
    bool HasEnterAnimation() const override { return false; }
    void Drive(HitEntity* driver) override;
    void GetOut() override;

private:
    void ReturnGuns();
};
