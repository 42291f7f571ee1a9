#include "items/PickUp.h"

#include "foundation/PoolManager.h"
#include "foundation/SectorManager.h"
#include "items/PickUpManager.h"

PickUp::PickUp()
    : slowUpdateProc(std::make_unique<SlowUpdateProc>([this] { CheckSector(); }, SectorCheckPeriod)) {}

void PickUp::TakePickUp() {
    PickUpManager::Instance().OnTakedPickup(this);
    ReturnPickup();
}

void PickUp::ReturnPickup() {
    if (!PoolManager::HasInstance() || !PoolManager::Instance().ReturnToPool(sceneObject()))
        sky::Destroy(sceneObject());
}

void PickUp::Init() {
    PickUpManager::Instance().ForgetTake(this);
}

void PickUp::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

void PickUp::CheckSector() {
    if (!SectorManager::HasInstance()) return;
    if (SectorManager::Instance().IsInActiveSector(transform().position())) return;
    // Leaving the city around the camera is no take.
    PickUpManager::Instance().RemoveDropped(this);
    ReturnPickup();
}
