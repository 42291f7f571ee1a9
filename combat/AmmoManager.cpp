/*
 * Keeps the list of ammunition containers and raises their counts in memory. The lookups and
 * changes call EnsureInit first, so the list fills itself on first use whatever the order of
 * calls. Searches walk the list from the front and pass over containers that are gone or have no
 * item. Kinds are matched through GetContainer, while AddContainer matches by item ID.
 */
#include "combat/AmmoManager.h"

#include "character/PlayerManager.h"
#include "combat/JointAmmoContainer.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "foundation/SceneLookup.h"
#include "items/GameItem.h"
#include "items/ShopManager.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

AmmoManager* AmmoManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

bool AmmoManager::Contains(const JointAmmoContainer* container) const {
    return std::any_of(ammoContainers.begin(), ammoContainers.end(),
                       [container](const auto& c) { return c.Get() == container; });
}

void AmmoManager::Init() {
    if (inited) return;
    // Set before the loop, so a call back into the manager during UpdateAmmo would not start a
    // second collection.
    inited = true;
    for (JointAmmoContainer* c : sceneObject()->GetComponentsInChildren<JointAmmoContainer>()) {
        // A container made before the first use is in the list already.
        if (Contains(c)) continue;
        ammoContainers.emplace_back(c);
        c->UpdateAmmo();
    }
}

JointAmmoContainer* AmmoManager::GetContainer(AmmoTypes neededType) {
    EnsureInit();
    for (auto& ref : ammoContainers) {
        JointAmmoContainer* c = ref.Get();
        const GameItemAmmo* item = c ? c->GameItemAmmo.Get() : nullptr;
        if (item && item->AmmoType == neededType) return c;
    }
    return nullptr;
}

// A container with the same item ID gains one stack: 30 in reserve and a stack of 10 give 40.
// Without such a container the item is handed to CreateContainer, which picks the starting count
// itself.
void AmmoManager::AddContainer(GameItemAmmo* incAmmoItem) {
    if (!incAmmoItem) return;
    EnsureInit();
    for (auto& ref : ammoContainers) {
        JointAmmoContainer* c = ref.Get();
        const GameItemAmmo* item = c ? c->GameItemAmmo.Get() : nullptr;
        if (item && item->ID == incAmmoItem->ID) {
            c->ammoCount += incAmmoItem->ShopVariables.PerStackAmount;
            return;
        }
    }
    CreateContainer(incAmmoItem);
}

void AmmoManager::CreateContainer(GameItemAmmo* incAmmoItem) {
    if (!incAmmoItem) return;
    // Collected first, so that the container made here is never listed twice.
    EnsureInit();
    if (GetContainer(incAmmoItem->AmmoType)) return;
    auto* o = sky::SceneObject::Create(sky::EnumName(incAmmoItem->AmmoType), sceneObject());
    auto* c = o->AddComponent<JointAmmoContainer>();
    // The item is set before the container joins the list, because lookups read the kind from the
    // item and skip a container without one.
    c->GameItemAmmo = incAmmoItem;
    // The reserve carries on from what is stored; an item never stored starts with one stack.
    const int id = incAmmoItem->ID;
    c->ammoCount = ShopManager::HasBIValue(id, false) ? ShopManager::GetBIValue(id, false)
                                                      : incAmmoItem->ShopVariables.PerStackAmount;
    ammoContainers.emplace_back(c);
}

void AmmoManager::AddAmmo(AmmoTypes neededType) {
    if (neededType == AmmoTypes::None) return;
    EnsureInit();
    JointAmmoContainer* c = GetContainer(neededType);
    if (!c) return;
    if (const GameItemAmmo* item = c->GameItemAmmo.Get()) c->ammoCount += item->ShopVariables.PerStackAmount;
    const PlayerManager* players = PlayerManager::Find();
    WeaponController* controller = players ? players->WeaponController() : nullptr;
    // The read-out changes only when the weapon in hand is a ranged one using this kind; otherwise
    // the reserve grows without touching the display. With no player manager or controller the
    // ammunition is still added.
    auto* gun = controller ? dynamic_cast<RangedWeapon*>(controller->CurrentWeapon()) : nullptr;
    if (gun && gun->AmmoType == neededType) controller->UpdateAmmoText(gun);
}

void AmmoManager::UpdateAmmo(AmmoTypes neededType) {
    EnsureInit();
    if (JointAmmoContainer* c = GetContainer(neededType)) c->UpdateAmmo();
}
