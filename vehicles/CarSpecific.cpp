/*
 * Colours a car model as it leaves the pool and restores its pose as it goes back. Init has no
 * parameter for the body it is meant for, so a scope object leaves that body in a static, and the
 * scope must outlive the pool call that triggers Init.
 */
#include "vehicles/CarSpecific.h"

#include "character/PlayerInteractionsManager.h"
#include "foundation/PoolManager.h"
#include "foundation/Utils.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "vehicles/DrivableVehicle.h"

CarSpecific::TakenFor::TakenFor(DrivableVehicle* body) : previous(takenFor) {
    takenFor = body;
}

CarSpecific::TakenFor::~TakenFor() {
    // Restores the outer scope's body, so nested scopes unwind in order.
    takenFor = previous;
}

void CarSpecific::Init() {
    if (m_Renderers.empty()) return;
    DrivableVehicle* body = takenFor;
    if (!body)
        if (auto* interactions = PlayerInteractionsManager::Find())
            body = interactions->LastDrivableVehicle.Get();
    if (body) body->ChangeColor(m_Renderers);
}

void CarSpecific::DeInit() {
    sky::Animator* animator = CarAnimator.Get();
    if (!animator || !PoolManager::HasInstance()) return;
    sky::Template* prefab = PoolManager::Instance().PrefabOf(sceneObject());
    sky::SceneObject* prototype = prefab ? prefab->Prototype() : nullptr;
    auto* model = prototype ? prototype->GetComponent<CarSpecific>() : nullptr;
    if (!model || !model->CarAnimator) return;
    Utils::CopyTransforms(model->CarAnimator->transform(), animator->transform());
}
