#pragma once
// The driving logic of one vehicle kind, pooled and attached to a body only while someone drives it. The
// base runs the camera, the controls panel, the engine sound, the model data and the drowning check; the
// kinds add their own driving.

#include "camera/ModeType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "vehicles/VehicleType.h"

#include <functional>
#include <string>

namespace sky {
class AudioSource;
class RigidBody;
struct Collision;
} // namespace sky
class DrivableVehicle;
class Player;
class VehicleSpecific;

class VehicleController : public sky::Component {
public:
    Modes::Type CameraModeType = Modes::Type::ThirdPersonVehicle;
    std::string ConfigName = "Default"; // camera configuration mode while driving
    ::VehicleType VehicleType = ::VehicleType::Car;
    sky::Ref<sky::AudioSource> EngineAudioSource; // engine loop; optional
    sky::Ref<sky::AudioSource> BrakeAudioSource;  // optional
    sky::Ref<::Player> player;
    bool IsInitialized = false;
    sky::Ref<sky::RigidBody> MainRigidbody;
    sky::Ref<::DrivableVehicle> DrivableVehicle;
    sky::Vector3 primordialCenterOfMass{0.0f};
    sky::Ref<::VehicleSpecific> VehicleSpecific;
    bool engineEnabled = true;

    virtual ::VehicleType GetVehicleType() const { return VehicleType; }
    virtual void Init(::DrivableVehicle* vehicle);
    virtual void Animate(::DrivableVehicle* /*vehicle*/) {}
    void DeInit() { DeInit(std::function<void()>{}); }
    void FixedUpdate() override;
    // Tears the controller down; the callback runs once the teardown is complete (at once here, later
    // for kinds with an exit sequence).
    virtual void DeInit(std::function<void()> callbackAfterDeInit);
    virtual void StopVehicle(bool /*inMoment*/) {}
    virtual void Particles(const sky::Collision& /*collision*/) {}
    virtual void EnableEngine();
    virtual void DisableEngine();
    virtual bool EnabledToExit() const { return true; }
    virtual void DropFrom() {}
    virtual void Drowning();
    virtual void SetCameraFollowTarget(::DrivableVehicle* vehicle);
};
