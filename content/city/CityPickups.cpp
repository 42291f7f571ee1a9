// The city's pick-ups: what dead people drop, the weapons and collectibles the respawners place, and the
// managers that keep them.

#include "combat/WeaponTypes.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "content/items/ItemCatalogue.h"
#include "items/CollectionPickup.h"
#include "items/PickUpKinds.h"
#include "items/PickUpManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/physics/Collider.h"
#include "quests/CollectionPickUpsManager.h"

#include <map>
#include <memory>
#include <string>

using sky::SceneObject;

namespace content {

namespace {

// The static map keeps one clip per name for the life of the process, so pick-ups and managers
// that ask for the same name share it. The length counts only on the first request: asking for
// "UI_Collect" later with 2.0 would still return the 1.0 clip.
std::shared_ptr<sky::AudioClip> Clip(const std::string& name, float length) {
    static std::map<std::string, std::shared_ptr<sky::AudioClip>> clips;
    auto& clip = clips[name];
    if (!clip) clip = sky::AudioClip::Create(name, length);
    return clip;
}

// A trigger to touch and a spinning model child.
template <class Kind> Kind& Pickup(SceneObject& o) {
    // The component goes on before the collider and the model because the caller gets it back by
    // reference to fill in its own fields. RotateCenter must point at a child, not at the object
    // itself, so that turning the model leaves the trigger and the root alone.
    auto* kind = o.AddComponent<Kind>();
    auto* trigger = o.AddComponent<sky::SphereCollider>();
    trigger->SetRadius(0.6f);
    trigger->SetTrigger(true);
    kind->RotateCenter = SceneObject::Create("Model", &o);
    return *kind;
}

// Both the template registration and the manager's list loop over this table, so an ammo type
// added here gets a drop template and a place in the manager together, and one left out gets
// neither.
constexpr AmmoTypes AmmoKinds[] = {AmmoTypes::mm9,          AmmoTypes::Magnum357, AmmoTypes::NATO556mm,
                                   AmmoTypes::mm762,        AmmoTypes::cal12,     AmmoTypes::Rocket,
                                   AmmoTypes::HomingRocket, AmmoTypes::Grenade,   AmmoTypes::Battery,
                                   AmmoTypes::HVBattery};

} // namespace

std::string CityTemplates::BulletsDrop(AmmoTypes type) {
    return "City.Drop.Bullets." + sky::EnumName(type);
}

// The factories run when an object is built from its template, after the loops here have ended, so
// they capture size, type, id and kind by value.
CONTENT_REGISTER {
    // The plain spots of every block hold a stack of pistol rounds.
    sky::Engine::RegisterTemplate(
        CityTemplates::Pickup, [](SceneObject& o) { Pickup<BulletsPickup>(o).BulletType = AmmoTypes::mm9; });
    sky::Engine::RegisterTemplate(CityTemplates::MoneyDrop, [](SceneObject& o) { Pickup<MoneyPickup>(o); });
    sky::Engine::RegisterTemplate(CityTemplates::EnergyDrop, [](SceneObject& o) { Pickup<EnergyPickup>(o); });
    for (int size = 0; size < 3; ++size)
        sky::Engine::RegisterTemplate(CityTemplates::HealthDrop[size], [size](SceneObject& o) {
            // The loop index picks the template name and is also cast to the enum, so the order of
            // HealthDrop must follow the values 0, 1 and 2 of HealthPackType.
            Pickup<HealthPickup>(o).HealthPackType = static_cast<HealthPackType>(size);
        });
    for (AmmoTypes type : AmmoKinds)
        sky::Engine::RegisterTemplate(CityTemplates::BulletsDrop(type),
                                      [type](SceneObject& o) { Pickup<BulletsPickup>(o).BulletType = type; });
    const int weapons[2] = {ItemIds::Ak74, ItemIds::Shotgun};
    for (int i = 0; i < 2; ++i)
        sky::Engine::RegisterTemplate(CityTemplates::WeaponPickup[i], [id = weapons[i]](SceneObject& o) {
            Pickup<WeaponPickup>(o).GameItemWeaponId = id;
        });
    const CollectionPickUpsManager::CollectionTypes kinds[3] = {
        CollectionPickUpsManager::CollectionTypes::Velmora,
        CollectionPickUpsManager::CollectionTypes::Tendrel,
        CollectionPickUpsManager::CollectionTypes::Quorlet};
    for (int i = 0; i < 3; ++i)
        sky::Engine::RegisterTemplate(CityTemplates::Collectible[i], [kind = kinds[i]](SceneObject& o) {
            auto& collectible = Pickup<CollectionPickup>(o);
            collectible.CollectionType = kind;
            collectible.collectionPickupSound = Clip("UI_Collect", 1.0f);
        });
}

PickUpManager* AddPickUpManager(SceneObject* parent) {
    // The manager sorts its templates as it wakes.
    SceneObject* o = SceneObject::Create("PickUpManager", parent);
    // Switched off before the component is added; otherwise it would wake at once with an empty
    // Pickups list and have nothing to sort.
    o->SetActive(false);
    auto* manager = o->AddComponent<PickUpManager>();
    // Each name listed here needs a template registered above. CityTemplates::Pickup is left out:
    // it builds the same 9 mm pick-up as BulletsDrop(AmmoTypes::mm9), which the ammo loop adds.
    manager->Pickups = {CityTemplates::MoneyDrop, CityTemplates::EnergyDrop, CityTemplates::HealthDrop[0],
                        CityTemplates::HealthDrop[1], CityTemplates::HealthDrop[2]};
    for (AmmoTypes type : AmmoKinds)
        manager->Pickups.push_back(CityTemplates::BulletsDrop(type));
    for (const char* weapon : CityTemplates::WeaponPickup)
        manager->Pickups.push_back(weapon);
    for (const char* collectible : CityTemplates::Collectible)
        manager->Pickups.push_back(collectible);
    manager->MoneyPickupSound = Clip("Pickup_Money", 0.5f);
    manager->BulletsPickupSound = Clip("Pickup_Bullets", 0.5f);
    manager->HealthPackPickupSound = Clip("Pickup_Health", 0.5f);
    manager->QuestItemPickupSound = Clip("Pickup_QuestItem", 0.5f);
    manager->WeaponItemPickupSound = Clip("Pickup_Weapon", 0.5f);
    manager->CollectionItemPickupSound = Clip("Pickup_Collection", 0.5f);
    // Waking comes last, since templates added to the list after this point would miss the
    // sorting.
    o->SetActive(true);
    return manager;
}

// The respawners must already stand under the container when this is called, because the count is
// taken before the function returns.
CollectionPickUpsManager* AddCollectionManager(SceneObject* parent, SceneObject* container) {
    // The manager counts the respawners under its container as it wakes.
    SceneObject* o = SceneObject::Create("CollectionPickUpsManager", parent);
    o->SetActive(false);
    auto* manager = o->AddComponent<CollectionPickUpsManager>();
    manager->collectionsContainer = container;
    o->SetActive(true);
    return manager;
}

} // namespace content
