#pragma once
// The pooled body of every vehicle in the city: rigid body, tint, wheels or substrate collider, water
// checks, contact damage and impact sounds, the carving navigation obstacle, door points and the driver
// seat. It has no driving logic: Drive takes the pooled controller of its kind while someone drives, and
// traffic and AI drivers push the body directly.

#include "foundation/IInitable.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/graphics/Material.h"
#include "vehicles/VehicleType.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {
class BoxCollider;
class NavigationObstacle;
class Renderer;
class RigidBody;
} // namespace sky
class DriverStatus;
class DummyDriver;
class HitEntity;
class VehicleController;
class VehicleSource;
class VehicleSpecific;
class VehicleStatus;
class WaterSensor;

class DrivableVehicle : public sky::Component, public IInitable {
public:
    // Authored points of the body.
    struct VehiclePointsContainer {
        sky::Ref<sky::SceneObject> CenterOfMass; // its local position is the centre of mass
        sky::Ref<sky::SceneObject> DriverPosition;
        sky::Ref<sky::SceneObject> TrafficDriverPosition;
        // Door points; the base body leaves by element 0 on the right and by element 1 on the left.
        std::vector<sky::Ref<sky::SceneObject>> EnterFromPositions;
        sky::Ref<sky::SceneObject> JumpOutPosition;
    };

    static constexpr float MaxSpeedToEnter = 20.0f; // m/s
    static constexpr float MagicConstant = 0.083f;  // inertia factor
    static constexpr float BrakeTorqueOnStart = 10.0f;
    static constexpr float relativeSpeedForStrongHit = 30.0f; // m/s

    sky::Ref<sky::SceneObject> VehicleSubstrateColider; // replaces the wheels while nobody drives
    sky::Ref<sky::SceneObject> Wheels;                  // holds the wheel colliders
    std::string VehicleControllerPrefab;                // template of the driving controller; required
    std::string VehicleSpecificPrefab;                  // template of the model data; empty for none
    std::string SoundsPrefab;                           // template carrying the VehicleSound; optional
    sky::Ref<sky::SceneObject> SimpleModel;             // low-detail model, hidden while driven
    sky::MaterialOverrides m_PropertyBlock;
    int m_ColorIndex = 0;
    std::vector<sky::Ref<sky::Renderer>> m_Renderers;
    std::vector<sky::Color> m_Colors;
    bool Tuning = false; // the tint applies only when set
    bool OnGround = false;
    float Acceleration = 1.0f;
    float MaxSpeed = 100.0f;      // km/h
    float DamagePerSpeed = 10.0f; // per m/s of impact speed
    float SpeedForImpact = 7.0f;  // m/s
    bool DamagingFromCollision = true;
    VehiclePointsContainer VehiclePoints;
    sky::Ref<::WaterSensor> WaterSensor; // found in the children when not authored
    float MaxAcceptableWaterHigh = 0.8f;
    float ToSitPositionLerpTic = 0.15f;
    sky::Ref<DriverStatus> CurrentDriver;
    bool AnimateGetInOut = false;
    bool DeepInWater = false;
    sky::Ref<::DummyDriver> DummyDriver;
    float ExitRightMinDistance = 0.0f;
    float ExitLeftMinDistance = 0.0f;
    float ExitUpMinDistance = 3.0f;

    // Layer numbers shared by every body, resolved at the first creation while still 0.
    static inline int terrainLayerNumber = 0;
    static inline int chatacterLayerNumber = 0;
    static inline int staticObjectLayerNumber = 0;
    static inline int smallDynamicLayerNumber = 0;
    static inline int complexStaticObjectLayerNumber = 0;
    static inline int bigDynamicLayerNumber = 0;
    static inline int defaultLayerNumber = 0;

    // Refuses a template whose copies could not work: no controller template, water sensor,
    // VehicleSource with its box or VehicleStatus. Throws naming the template.
    void CheckPooledTemplate(const std::string& templateName) const override;

    void Init() override;
    void DeInit() override;
    virtual VehicleType GetVehicleType() const { return VehicleType::Car; }
    virtual bool HasExitAnimation() const { return true; }
    virtual bool HasEnterAnimation() const { return true; }
    virtual bool IsControlsPlayerAnimations() const { return false; }
    virtual void ApplyStabilization(float /*force*/) {}
    virtual void OnDriverStatusDamageEvent(float /*damage*/, HitEntity* /*owner*/) {}
    virtual void CheckLocationOnGround() { OnGround = true; }
    virtual void SetDummyDriver(::DummyDriver* driver);
    void Awake() override;
    void OnEnable() override;
    virtual bool IsAbleToEnter() const;
    virtual bool PointOnTheLeft(const sky::Vector3& point) const;
    virtual void ConstraintsSetup(bool /*isIn*/) {}
    // Takes the controller of this kind from the pool for `driver` (the hero, or whoever drives).
    virtual void Drive(HitEntity* driver);
    virtual void SteerStabilization(float /*steer*/) {}
    virtual void GetOut();
    virtual bool AddObstacle();
    virtual void RemoveObstacle();
    virtual void StopVehicle();
    void OnCollisionEnter(const sky::Collision& collision) override;
    virtual void OnCollisionSpecific(const sky::Collision& /*collision*/) {}
    virtual void OpenVehicleDoor(VehicleDoor /*door*/, bool /*isGettingIn*/) {}
    virtual sky::Vector3 GetExitPosition(bool toLeft) const;
    // False with a left offset when the hero can leave on the left; else true with the offset to use.
    virtual bool IsDoorBlockedOffset(int blockedLayerMask, HitEntity* driver, sky::Vector3& offset,
                                     bool horizontalCheckOnly) const;
    void FixedUpdate() override;

    void ResetDriver();
    void ChangeSubstrate(bool isSubstrate);
    void ApplyCenterOfMass(sky::SceneObject* centerOfMass);
    void CalculateInertiaTensor();
    void ChangeColor(const std::vector<sky::Ref<sky::Renderer>>& renderers);
    sky::Color GetVehicleColor() const;
    // Signed speed along the body's forward axis, km/h.
    float Speed();
    bool DriverIsVulnerable();
    VehicleStatus* GetVehicleStatus();
    VehicleSource* GetVehicleSource() const { return vehicleSource.Get(); }
    sky::RigidBody* MainRigidbody() const;
    VehicleController* Controller() const { return controller.Get(); }
    sky::NavigationObstacle* Obstacle() const { return obstacle.Get(); }
    bool IsTransformer() const { return isTransformer; }
    float WaterDepth() const { return waterDepth; }
    // Despawns the vehicle: through its traffic driver when it has one, else back to the pool.
    void DestroyVehicle();
    // The model data of the body's template as the template's prototype holds it; none without one.
    const VehicleSpecific* VehicleSpecificModel() const;

protected:
    // Impact sounds and, when driven, the controller's particles.
    void Effects(const sky::Collision& collision);
    void CheckSector();
    sky::Routine CheckingIsOnWater();

    sky::Ref<sky::NavigationObstacle> obstacle;
    sky::Ref<sky::BoxCollider> boxSource;
    std::unique_ptr<SlowUpdateProc> verySlowUpdateProc;
    float waterDepth = -1000.0f;
    float hitTimer = 1.0f;
    bool isTransformer = false;
    sky::Ref<VehicleSource> vehicleSource;
    sky::Ref<VehicleController> controller;
    sky::Ref<VehicleController> oldController;
    sky::Ref<VehicleStatus> vehStatus;
    mutable sky::Ref<sky::RigidBody> mainRigidbody;
    // Between a pool take and the first return that follows; DeInit does its work once per take.
    bool inService = false;

private:
    void ControllerTornDown();
    void ReturnController(VehicleController* c);
};
