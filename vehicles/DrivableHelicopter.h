#pragma once
// The helicopter's body. Alone it spins its blades down, sets the blade sound's pitch and its air drag by
// blade speed and shows extra navigation obstacles; flying is the pooled HelicopterController's, and the
// guns come with a pooled HelicopterGunController while someone sits in it.

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "vehicles/DrivableVehicle.h"

#include <string>
#include <vector>

namespace sky {
class AudioSource;
}
class HelicopterController;
class HelicopterGunController;

class DrivableHelicopter : public DrivableVehicle {
public:
    static constexpr const char* WaterLayerName = "Water";
    static inline int waterLayerNumber = -1; // looked up by the first body made

    std::string GunController;                             // gun controller template; empty: no guns
    sky::Ref<sky::SceneObject> MinigunPoint;               // mount and muzzle of the minigun
    std::vector<sky::Ref<sky::SceneObject>> RocketsPoints; // launch points of the rockets, used in turn
    sky::Ref<sky::SceneObject> BigBlade;                   // main rotor: turns about its own up axis
    sky::Ref<sky::SceneObject> SmallBlade;                 // tail rotor: turns about its own right axis
    sky::Ref<sky::SceneObject> AdditionalObstacles;        // shown while the helicopter is an obstacle
    float RigidbodyMaxDrag = 1.0f;                         // air drag at full blade speed

    // Also refuses a template whose controller template has no HelicopterController, or one whose
    // MaxBladesRotateSpeed is 0 or less (the blade pitch and the drag divide by it).
    void CheckPooledTemplate(const std::string& templateName) const override;

    void Init() override;
    void DeInit() override;
    VehicleType GetVehicleType() const override { return VehicleType::Copter; }
    void Awake() override;
    void Drive(HitEntity* driver) override;
    void GetOut() override;
    bool AddObstacle() override;
    void RemoveObstacle() override;
    void FixedUpdate() override;

    // True unless a flight controller is attached and reports the helicopter airborne.
    virtual bool IsGrounded() const;

    float CurrentBladesRotateSpeed() const { return bladesRotateSpeed; }
    void SetBladesRotateSpeed(float speed) { bladesRotateSpeed = speed; }
    float MaxBladeRotateSpeed() const { return maxBladeRotateSpeed; }
    HelicopterGunController* Guns() const { return gunControllerLocal.Get(); }
    HelicopterController* FlightController() const;
    // After an exit in the air: `delay` seconds later the empty helicopter rolls over and falls, unless
    // someone got in again or the body went back to the pool meanwhile.
    void TipOverAfter(float delay, float force);

private:
    sky::Routine TipOver(float delay, float force, unsigned take);
    void ReturnGuns();
    float BladeShare() const;

    float bladesRotateSpeed = 0.0f;
    sky::Ref<HelicopterGunController> gunControllerLocal;
    sky::Ref<sky::AudioSource> bladesAudioSource;
    float maxBladeRotateSpeed = 0.0f;
    unsigned takes = 0; // counts drives and pool takes, so a late tip-over knows it is stale
};
