/*
 * Runs the life of a pick-up. A touch passes through IsTaker to the virtual TakePickUp, whose base
 * version books the take with the manager and then gives the object back. The slow sector check
 * reaches ReturnPickup without booking a take, and Init clears the mark of an earlier use.
 */
#include "items/PickUp.h"

#include "character/Player.h"
#include "character/PlayerManager.h"
#include "city/Faction.h"
#include "foundation/PoolManager.h"
#include "foundation/SectorManager.h"
#include "items/PickUpManager.h"
#include "platform/physics/Collider.h"
#include "vehicles/VehicleStatus.h"

PickUp::PickUp()
    : slowUpdateProc(std::make_unique<SlowUpdateProc>([this] { CheckSector(); }, SectorCheckPeriod)) {}

void PickUp::TakePickUp() {
    // The take is booked first, because ReturnPickup may destroy the object.
    PickUpManager::Instance().OnTakedPickup(this);
    ReturnPickup();
}

void PickUp::ReturnPickup() {
    if (!PoolManager::HasInstance() || !PoolManager::Instance().ReturnToPool(sceneObject()))
        sky::Destroy(sceneObject());
}

bool PickUp::IsTaker(const sky::Collider* other) {
    if (!other) return false;
    // With no manager or no hero the test goes on to the vehicle, which needs neither.
    if (const PlayerManager* players = PlayerManager::Find())
        if (const Player* hero = players->Hero())
            if (other->GetComponentInParent<Player>() == hero) return true;
    const auto* vehicle = other->GetComponentInParent<VehicleStatus>();
    return vehicle && vehicle->Faction == Faction::Player;
}

void PickUp::Init() {
    PickUpManager::Instance().ForgetTake(this);
}

void PickUp::Update() {
    if (sky::SceneObject* center = RotateCenter.Get())
        center->transform().Rotate(sky::Vector3(0, 1, 0), SpinPerFrame);
}

void PickUp::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

void PickUp::OnTriggerEnter(sky::Collider* other) {
    if (IsTaker(other)) TakePickUp();
}

void PickUp::CheckSector() {
    if (!SectorManager::HasInstance()) return;
    // Inside an active sector nothing changes until the next check, 2 seconds later.
    if (SectorManager::Instance().IsInActiveSector(transform().position())) return;
    // Leaving the city around the camera is no take.
    PickUpManager::Instance().RemoveDropped(this);
    ReturnPickup();
}
