/*
 * Finds the car's wheels, tells whether one touches the ground, levels the body by suspension
 * travel, and runs the door animation of a car without a controller. For the animation a pooled
 * model copy replaces the simple model and locks entry. The copy's before-return event undoes
 * this, so the timer, a new driver and pooling can all end the animation through ReturnDoorCopy.
 */
#include "vehicles/DrivableCar.h"

#include "foundation/PoolManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/VehicleSpecific.h"

namespace {
constexpr float kDoorTimeWithoutCarData = 1.0f;
}

void DrivableCar::Awake() {
    DrivableVehicle::Awake();
    steeringWheels = GetComponent<::SteeringWheels>();
    if (!steeringWheels) sky::Log::Warning("Drivable car without steeringWheels");
    wheels.clear();
    for (sky::WheelCollider* wheel : sceneObject()->GetComponentsInChildren<sky::WheelCollider>(true))
        wheels.emplace_back(wheel);
    if (wheels.empty()) sky::Log::Error("Drivable car without wheels");
}

void DrivableCar::DeInit() {
    ReturnDoorCopy();
    DrivableVehicle::DeInit();
}

void DrivableCar::Drive(HitEntity* driver) {
    // Ends a door animation still running, which also lifts its entry lock, before the base takes
    // the driver.
    ReturnDoorCopy();
    DrivableVehicle::Drive(driver);
}

void DrivableCar::ReturnDoorCopy() {
    if (::VehicleSpecific* copy = vehicleSpecific.Get())
        if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(copy);
}

bool DrivableCar::IsAbleToEnter() const {
    return !whileDoorOpenLock && DrivableVehicle::IsAbleToEnter() && !DeepInWater;
}

void DrivableCar::CheckLocationOnGround() {
    OnGround = false;
    for (const auto& wheel : wheels)
        if (wheel && wheel->isGrounded()) {
            OnGround = true;
            return;
        }
}

void DrivableCar::ApplyStabilization(float force) {
    if (!OnGround) return;
    sky::RigidBody* rb = MainRigidbody();
    if (!rb) return;
    const sky::Vector3 c = VehiclePoints.CenterOfMass ? VehiclePoints.CenterOfMass->transform().position()
                                                      : rb->transform().position();
    const sky::Vector3 right = rb->transform().right();
    float sum = 0.0f;
    for (const auto& ref : wheels) {
        sky::WheelCollider* wheel = ref.Get();
        // A zero suspension distance would divide by zero below.
        if (!wheel || wheel->suspensionDistance <= 0.0f) continue;
        sky::Vector3 pose;
        sky::Quaternion turn;
        wheel->GetWorldPose(pose, turn);
        const sky::Vector3 top = wheel->transform().position();
        const float extension = sky::Vec3::Distance(pose, top) / wheel->suspensionDistance;
        // Each wheel's extension is weighted by its sideways distance from the centre of mass,
        // positive on the left. With wheels 0.8 to either side, extensions of 0.5 left and 0.3
        // right give 0.4 - 0.24 = 0.16, while equal extensions cancel out.
        sum += extension * sky::Vec3::Dot(c - top, right);
    }
    rb->AddRelativeTorque({0.0f, 0.0f, sum * force});
}

void DrivableCar::OpenVehicleDoor(VehicleDoor door, bool isGettingIn) {
    // A second call while a copy is out does nothing, so the lock and the serial belong to one
    // copy at a time.
    if (controller || vehicleSpecific || VehicleSpecificPrefab.empty() || !PoolManager::HasInstance()) return;
    PoolManager& pool = PoolManager::Instance();
    ::VehicleSpecific* copy = nullptr;
    {
        // The scope ends right after the take, so later takes for other cars do not pick up this
        // car's colour.
        CarSpecific::TakenFor owner(this);
        copy = pool.GetFromPool<::VehicleSpecific>(VehicleSpecificPrefab);
    }
    if (!copy) return;
    vehicleSpecific = copy;
    whileDoorOpenLock = true;
    const unsigned serial = ++doorSerial;
    // The pool may run the event after this car is gone, so the event goes through a reference
    // that it checks first.
    sky::Ref<DrivableCar> self = this;
    pool.AddBeforeReturnEvent(copy, PoolEventProcessor::PoolEvent([self](sky::SceneObject*) {
                                  DrivableCar* car = self.Get();
                                  if (!car) return;
                                  car->whileDoorOpenLock = false;
                                  car->vehicleSpecific.Reset();
                                  if (!car->controller)
                                      if (sky::SceneObject* model = car->SimpleModel.Get())
                                          model->SetActive(true);
                              }));
    if (sky::SceneObject* model = SimpleModel.Get()) model->SetActive(false);
    sky::RigidBody* rb = MainRigidbody();
    copy->sceneObject()->SetParent(rb ? rb->sceneObject() : sceneObject(), false);
    copy->transform().SetLocalPosition(sky::Vec3::zero);
    copy->transform().SetLocalRotation(sky::Quat::Identity());
    auto* car = dynamic_cast<CarSpecific*>(copy);
    if (car)
        if (sky::Animator* animator = car->CarAnimator.Get()) {
            animator->SetBool(CarSpecific::EnterInCarAnimatorBool, isGettingIn);
            animator->SetTrigger(door == VehicleDoor::LeftDoor ? CarSpecific::LeftDoorOpenTrigger
                                                               : CarSpecific::RightDoorOpenTrigger);
        }
    StartRoutine(DoorAnimation(car ? car->GetOutAnimationTime : kDoorTimeWithoutCarData, serial));
}

sky::Routine DrivableCar::DoorAnimation(float time, unsigned serial) {
    // With a time of 3 seconds, entry unlocks at 1.5 and the copy goes back at 3. The serial is
    // checked after each wait, because the copy may have been returned early and another opened
    // since.
    co_await sky::Wait::Seconds(time / 2.0f);
    if (vehicleSpecific && doorSerial == serial) whileDoorOpenLock = false;
    co_await sky::Wait::Seconds(time / 2.0f);
    if (vehicleSpecific && doorSerial == serial) ReturnDoorCopy();
}
