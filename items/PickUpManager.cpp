#include "items/PickUpManager.h"

#include "items/PickUp.h"
#include "platform/core/Engine.h"

#include <algorithm>

SceneInstance<PickUpManager> PickUpManager::instance;

PickUpManager& PickUpManager::Instance() {
    if (PickUpManager* m = instance.Get()) return *m;
    PickUpManager* made = sky::SceneObject::Create("PickUpManager")->AddComponent<PickUpManager>();
    instance.Set(made);
    return *made;
}

void PickUpManager::Awake() {
    instance.Register(this);
}

void PickUpManager::OnDestroy() {
    instance.Unregister(this);
}

void PickUpManager::OnTakedPickup(PickUp* pickUp) {
    if (!pickUp) return;
    takedPickup[pickUp] = pickUp->life();
    RemoveDropped(pickUp);
}

bool PickUpManager::PickupWasTaked(const PickUp* pickUp) const {
    if (!pickUp) return false;
    auto it = takedPickup.find(pickUp);
    return it != takedPickup.end() && it->second.lock() == pickUp->life();
}

void PickUpManager::ForgetTake(const PickUp* pickUp) {
    takedPickup.erase(pickUp);
}

void PickUpManager::RemoveDropped(const PickUp* pickUp) {
    std::erase_if(dropedPickup, [pickUp](const sky::Ref<PickUp>& r) { return !r || r.Get() == pickUp; });
}
