/*
 * Detaches the wheels of a wreck and pushes them sideways, then after a delay reattaches them and
 * pools the wreck. Init must run before DeInitWithDelay, because the delayed routine can restore
 * only the wheels whose poses Init recorded.
 */
#include "vehicles/DestroyedCar.h"

#include "foundation/PoolManager.h"
#include "platform/physics/RigidBody.h"

void DestroyedCar::Init() {
    // Recorded only while the list is empty, before any wheel is detached, so later takes reuse
    // the first poses.
    if (startedTranforms.empty())
        for (const auto* wheels : {&LeftWheels, &RightWheels})
            for (const auto& wheel : *wheels)
                if (wheel) {
                    const sky::Transform& t = wheel->transform();
                    startedTranforms.push_back({wheel->sceneObject(), t.localPosition(), t.localRotation()});
                }
    const sky::Vector3 right = transform().right();
    for (const auto& wheel : LeftWheels)
        if (sky::RigidBody* rb = wheel.Get()) {
            rb->sceneObject()->SetParent(nullptr);
            rb->AddForce(-right * WheelPushStrength);
        }
    for (const auto& wheel : RightWheels)
        if (sky::RigidBody* rb = wheel.Get()) {
            rb->sceneObject()->SetParent(nullptr);
            rb->AddForce(right * WheelPushStrength);
        }
}

void DestroyedCar::DeInitWithDelay(float delay) {
    StartRoutine(DeInitRoutine(delay));
}

sky::Routine DestroyedCar::DeInitRoutine(float delay) {
    co_await sky::Wait::Seconds(delay);
    for (const StartedTranform& started : startedTranforms)
        if (sky::SceneObject* wheel = started.Object.Get()) {
            // The parent comes first, since the local position and rotation below are measured
            // against it.
            wheel->SetParent(sceneObject(), false);
            wheel->transform().SetLocalPosition(started.LocalPosition);
            wheel->transform().SetLocalRotation(started.LocalRotation);
        }
    if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(sceneObject());
}
