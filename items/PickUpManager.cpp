#include "items/PickUpManager.h"

#include "foundation/PointSoundManager.h"
#include "foundation/PoolManager.h"
#include "foundation/TemplatePrototype.h"
#include "items/CollectionPickup.h"
#include "items/PickUp.h"
#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <algorithm>

SceneInstance<PickUpManager> PickUpManager::instance;

PickUpManager& PickUpManager::Instance() {
    if (PickUpManager* m = instance.Get()) return *m;
    s_makingBare = true;
    PickUpManager* made = sky::SceneObject::Create("PickUpManager")->AddComponent<PickUpManager>();
    s_makingBare = false;
    instance.Set(made);
    return *made;
}

void PickUpManager::Awake() {
    instance.Register(this);
    SortPickups();
}

void PickUpManager::SortPickups() {
    for (auto* list : {&moneyPickupPrefabs, &bulletsPickupPrefabs, &healthPackPrefabs, &energyPackPrefabs,
                       &weaponPackPrefabs, &CollectionPackPrefabs})
        list->clear();
    for (const std::string& name : Pickups) {
        if (TemplateComponent<BulletsPickup>(name))
            bulletsPickupPrefabs.push_back(name);
        else if (TemplateComponent<HealthPickup>(name))
            healthPackPrefabs.push_back(name);
        else if (TemplateComponent<MoneyPickup>(name))
            moneyPickupPrefabs.push_back(name);
        else if (TemplateComponent<EnergyPickup>(name))
            energyPackPrefabs.push_back(name);
        else if (TemplateComponent<WeaponPickup>(name))
            weaponPackPrefabs.push_back(name);
        else if (TemplateComponent<CollectionPickup>(name))
            CollectionPackPrefabs.push_back(name);
    }
    // The bare manager has no templates by design; an authored one missing a kind is an authoring error,
    // told once here rather than at every death that would drop one.
    if (s_makingBare) return;
    std::vector<std::string> missing = {MissingMoney(), MissingEnergy()};
    for (HealthPackType size : {HealthPackType::Small, HealthPackType::Medium, HealthPackType::Large})
        missing.push_back(MissingHealth(size, size));
    for (auto& [type, name] : sky::EnumAll<AmmoTypes>())
        if (type != AmmoTypes::None) missing.push_back(MissingBullets(type));
    for (const std::string& text : missing)
        if (!text.empty()) sky::Log::Error(text);
}

std::string PickUpManager::MissingMoney() const {
    return moneyPickupPrefabs.empty() ? "Pickup Money not assigned!" : "";
}

std::string PickUpManager::MissingEnergy() const {
    return energyPackPrefabs.empty() ? "Energy prefab not assigned!" : "";
}

std::string PickUpManager::MissingBullets(AmmoTypes type) const {
    for (const std::string& name : bulletsPickupPrefabs)
        if (TemplateComponent<BulletsPickup>(name)->BulletType == type) return "";
    return std::string("Pickup bullets for weapon ") + sky::EnumName(type) + " not assigned!";
}

std::string PickUpManager::MissingHealth(HealthPackType requested, HealthPackType size) const {
    for (const std::string& name : healthPackPrefabs)
        if (TemplateComponent<HealthPickup>(name)->HealthPackType == size) return "";
    return std::string("Pickup for Helathpack type of ") + sky::EnumName(requested) + " not assigned!";
}

void PickUpManager::OnDestroy() {
    instance.Unregister(this);
}

void PickUpManager::OnTakedPickup(PickUp* pickUp) {
    if (!pickUp) return;
    PickupSound(pickUp);
    takedPickup[pickUp] = pickUp->life();
    RemoveDropped(pickUp);
}

void PickUpManager::PickupSound(PickUp* pickUp) {
    std::shared_ptr<sky::AudioClip> clip;
    if (dynamic_cast<MoneyPickup*>(pickUp))
        clip = MoneyPickupSound;
    else if (dynamic_cast<BulletsPickup*>(pickUp))
        clip = BulletsPickupSound;
    else if (dynamic_cast<HealthPickup*>(pickUp))
        clip = HealthPackPickupSound;
    else if (dynamic_cast<QuestPickUp*>(pickUp))
        clip = QuestItemPickupSound;
    else if (dynamic_cast<CollectionPickup*>(pickUp))
        clip = CollectionItemPickupSound;
    if (!clip) return;
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlayCustomClipAtPoint(pickUp->transform().position(), clip);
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

void PickUpManager::GenerateMoneyOnPoint(const sky::Vector3& position) {
    if (moneyPickupPrefabs.empty()) return;
    PlacePickupPrefab(moneyPickupPrefabs.front(), position);
}

void PickUpManager::GenerateBulletsOnPoint(const sky::Vector3& position, AmmoTypes bulletsType) {
    for (const std::string& name : bulletsPickupPrefabs)
        if (TemplateComponent<BulletsPickup>(name)->BulletType == bulletsType) {
            PlacePickupPrefab(name, position);
            return;
        }
}

void PickUpManager::GenerateEnergyOnPoint(const sky::Vector3& position) {
    if (energyPackPrefabs.empty()) return;
    PlacePickupPrefab(energyPackPrefabs.back(), position);
}

void PickUpManager::GenerateHealthPackOnPoint(const sky::Vector3& position, HealthPackType type) {
    HealthPackType size = type;
    if (size == HealthPackType::Random) size = static_cast<HealthPackType>(sky::Random::Range(0, 3));
    for (const std::string& name : healthPackPrefabs)
        if (TemplateComponent<HealthPickup>(name)->HealthPackType == size) {
            PlacePickupPrefab(name, position);
            return;
        }
}

void PickUpManager::PlacePickupPrefab(const std::string& prefab, const sky::Vector3& position) {
    auto* pickUp = PoolManager::Instance().GetFromPool<PickUp>(prefab, position, sky::Quat::Identity());
    if (pickUp) RegisterPickup(pickUp);
}

void PickUpManager::RegisterPickup(PickUp* pickUp) {
    ControllPickupsCount();
    dropedPickup.emplace_back(pickUp);
    ForgetTake(pickUp);
}

void PickUpManager::ControllPickupsCount() {
    std::erase_if(dropedPickup, [](const sky::Ref<PickUp>& r) { return !r; });
    if (static_cast<int>(dropedPickup.size()) < MaxPlacedPickups) return;
    PickUp* oldest = dropedPickup.front().Get();
    dropedPickup.erase(dropedPickup.begin());
    takedPickup[oldest] = oldest->life();
    oldest->ReturnPickup();
}

size_t PickUpManager::DroppedCount() const {
    return static_cast<size_t>(
        std::count_if(dropedPickup.begin(), dropedPickup.end(), [](auto& r) { return bool(r); }));
}
