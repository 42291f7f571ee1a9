#include "items/PickUpManager.h"

#include "items/PickUp.h"
#include "platform/core/Engine.h"

#include <algorithm>

sky::Ref<PickUpManager> PickUpManager::instance;

PickUpManager& PickUpManager::Instance() {
    if (PickUpManager* m = instance.Get(); m && !m->IsDestroying()) return *m;
    sky::SceneObject* o = sky::SceneObject::Create("PickUpManager");
    PickUpManager* made = o->AddComponent<PickUpManager>();
    instance.Reset(made);
    return *made;
}

void PickUpManager::Awake() {
    if (PickUpManager* m = instance.Get(); !m || m->IsDestroying()) instance.Reset(this);
}

void PickUpManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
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
