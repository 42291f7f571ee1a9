#include "vehicles/DrivableVehicle.h"

#include "character/HitEntity.h"
#include "foundation/TemplatePrototype.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/VehicleSpecific.h"
#include "vehicles/VehicleStatus.h"

const VehicleSpecific* DrivableVehicle::VehicleSpecificModel() const {
    if (VehicleSpecificPrefab.empty()) return nullptr;
    return TemplateComponent<VehicleSpecific>(VehicleSpecificPrefab);
}

sky::RigidBody* DrivableVehicle::MainRigidbody() const {
    return GetComponent<sky::RigidBody>();
}

bool DrivableVehicle::IsAbleToEnter() const {
    sky::RigidBody* rb = MainRigidbody();
    const float speed = rb ? sky::Vec3::Magnitude(rb->velocity()) : 0.0f;
    return speed < MaxSpeedToEnter;
}

bool DrivableVehicle::IsDoorBlockedOffset(int blockedLayerMask, HitEntity* driver, sky::Vector3& offset,
                                          bool horizontalCheckOnly) const {
    const sky::Transform& t = transform();
    const sky::Vector3 a = t.position() + t.up() * 0.5f;
    const bool leftBlocked = sky::Physics::Raycast(a, -t.right(), ExitLeftMinDistance, blockedLayerMask);
    bool bodyFree = true;
    auto* capsule = driver ? driver->GetComponent<sky::CapsuleCollider>() : nullptr;
    if (!horizontalCheckOnly && capsule) {
        const sky::Transform& ct = capsule->transform();
        const sky::Vector3 top = ct.position() + capsule->center() + ct.up() * (capsule->height() * 0.5f);
        bodyFree = !sky::Physics::Raycast(top, -ct.up(), 0.8f * capsule->height(), blockedLayerMask);
    }
    if (bodyFree && !leftBlocked) {
        offset = -t.right() * ExitLeftMinDistance;
        return false;
    }
    if (sky::Physics::Raycast(a, t.right(), ExitRightMinDistance, blockedLayerMask))
        offset = sky::Vec3::up * ExitUpMinDistance;
    else
        offset = t.right() * ExitRightMinDistance;
    return true;
}

float DrivableVehicle::Speed() {
    sky::RigidBody* rb = MainRigidbody();
    return rb ? sky::Vec3::Dot(rb->velocity(), transform().forward()) * 3.6f : 0.0f;
}

VehicleStatus* DrivableVehicle::GetVehicleStatus() {
    if (!vehicleStatus) vehicleStatus = GetComponentInChildren<VehicleStatus>(true);
    return vehicleStatus.Get();
}
