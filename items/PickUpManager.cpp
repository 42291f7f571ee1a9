/*
 * Places pick-ups from pooled templates and keeps two records of them: the list of those lying
 * about, oldest first, and a map of take marks. Awake sorts the template names by kind, and the
 * Generate methods choose one and pass it through PlacePickupPrefab to RegisterPickup. A take
 * moves a pick-up from the list to the map, and handing the copy out again drops its mark.
 */
#include "items/PickUpManager.h"

#include "foundation/PoolManager.h"
#include "foundation/TemplatePrototype.h"
#include "items/PickUp.h"
#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Random.h"

#include <stdexcept>

#include <algorithm>

SceneInstance<PickUpManager> PickUpManager::instance;

PickUpManager& PickUpManager::Instance() {
    if (PickUpManager* m = instance.Get()) return *m;
    // A manager made here starts with no template names, so the Generate methods have nothing to
    // place and throw.
    PickUpManager* made = sky::SceneObject::Create("PickUpManager")->AddComponent<PickUpManager>();
    instance.Set(made);
    return *made;
}

void PickUpManager::Awake() {
    instance.Register(this);
    SortPickups();
}

void PickUpManager::SortPickups() {
    // Emptied first, so that sorting again doesn't list a template twice.
    moneyPickupPrefabs.clear();
    healthPackPrefabs.clear();
    energyPackPrefabs.clear();
    for (const std::string& name : Pickups) {
        // The first kind that matches wins, and a template of none of the three kinds is left out.
        if (TemplateComponent<MoneyPickup>(name))
            moneyPickupPrefabs.push_back(name);
        else if (TemplateComponent<HealthPickup>(name))
            healthPackPrefabs.push_back(name);
        else if (TemplateComponent<EnergyPickup>(name))
            energyPackPrefabs.push_back(name);
    }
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
    // If the taken pick-up was destroyed and a new one sits at its address, the stored handle no
    // longer matches the new one's life, so the answer is false.
    return it != takedPickup.end() && it->second.lock() == pickUp->life();
}

void PickUpManager::ForgetTake(const PickUp* pickUp) {
    takedPickup.erase(pickUp);
}

void PickUpManager::RemoveDropped(const PickUp* pickUp) {
    // References whose pick-up is gone are swept out in the same pass.
    std::erase_if(dropedPickup, [pickUp](const sky::Ref<PickUp>& r) { return !r || r.Get() == pickUp; });
}

void PickUpManager::GenerateMoneyOnPoint(const sky::Vector3& position) {
    if (moneyPickupPrefabs.empty()) throw std::runtime_error("Pickup Money not assigned!");
    PlacePickupPrefab(moneyPickupPrefabs.front(), position);
}

void PickUpManager::GenerateEnergyOnPoint(const sky::Vector3& position) {
    if (energyPackPrefabs.empty()) throw std::runtime_error("Energy prefab not assigned!");
    PlacePickupPrefab(energyPackPrefabs.back(), position);
}

void PickUpManager::GenerateHealthPackOnPoint(const sky::Vector3& position, HealthPackType type) {
    HealthPackType size = type;
    // Range leaves out its upper bound, so this rolls 0, 1 or 2, the values of Small, Medium and
    // Large.
    if (size == HealthPackType::Random) size = static_cast<HealthPackType>(sky::Random::Range(0, 3));
    for (const std::string& name : healthPackPrefabs)
        if (TemplateComponent<HealthPickup>(name)->HealthPackType == size) {
            PlacePickupPrefab(name, position);
            return;
        }
    throw std::runtime_error(std::string("Pickup for Helathpack type of ") + sky::EnumName(type) +
                             " not assigned!");
}

void PickUpManager::PlacePickupPrefab(const std::string& prefab, const sky::Vector3& position) {
    auto* pickUp = PoolManager::Instance().GetFromPool<PickUp>(prefab, position, sky::Quat::Identity());
    if (pickUp) RegisterPickup(pickUp);
}

void PickUpManager::RegisterPickup(PickUp* pickUp) {
    // Room is made before the new entry goes in: with 20 lying about, the oldest leaves, 19 remain
    // and this one makes 20 again.
    ControllPickupsCount();
    dropedPickup.emplace_back(pickUp);
    ForgetTake(pickUp);
}

void PickUpManager::ControllPickupsCount() {
    // Dead references go first, so they don't count toward the limit and the front entry is sure
    // to be alive.
    std::erase_if(dropedPickup, [](const sky::Ref<PickUp>& r) { return !r; });
    if (static_cast<int>(dropedPickup.size()) < MaxPlacedPickups) return;
    PickUp* oldest = dropedPickup.front().Get();
    dropedPickup.erase(dropedPickup.begin());
    // Marked before the return, since life() needs the object and ReturnPickup may destroy it.
    takedPickup[oldest] = oldest->life();
    oldest->ReturnPickup();
}

size_t PickUpManager::DroppedCount() const {
    return static_cast<size_t>(
        std::count_if(dropedPickup.begin(), dropedPickup.end(), [](auto& r) { return bool(r); }));
}
