/*
 * Turns an item into its effect on the hero and keeps the loadout tables, the drawn body and the
 * stats in agreement. EquipItem branches on the item's type, hands weapons, skins and abilities to
 * their own methods, then refreshes the stats and saves. The shared state is
 * PlayerStoreProfile::CurrentLoadout, whose tables map slot keys to item IDs, with 0 for an empty
 * slot. Skins and abilities can pull each other on or off, and boolean flags stop that from
 * running in circles. Drawing reads a loadout and never changes it, so the tables must be written
 * before a redraw.
 */
#include "items/StuffManager.h"

#include "character/LevelManager.h"
#include "character/Player.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerManager.h"
#include "combat/AmmoManager.h"
#include "combat/WeaponController.h"
#include "foundation/SceneLookup.h"
#include "items/GameItem.h"
#include "items/GameItemAbility.h"
#include "items/GameItemPowerUp.h"
#include "items/GarageManager.h"
#include "items/ItemsManager.h"
#include "items/PlayerAbilityManager.h"
#include "items/PlayerStoreProfile.h"
#include "items/ShopManager.h"
#include "items/StuffHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Renderer.h"

namespace {

// Experience and money add up, while a VIP bonus only raises the level: with level 1 a bonus of 2
// gives 2, with level 3 it changes nothing. Without a LevelManager the experience is dropped.
void Bonus(const GameItemBonus& bonus) {
    const int v = bonus.BonusValue;
    switch (bonus.BonusType) {
    case BonusTypes::EXP:
        if (LevelManager* levels = LevelManager::Find()) levels->AddExperience(v, false);
        break;
    case BonusTypes::Money:
        PlayerInfoManager::SetMoney(PlayerInfoManager::Money() + v);
        break;
    case BonusTypes::VIP:
        if (PlayerInfoManager::VipLevel() < v) PlayerInfoManager::SetVipLevel(v);
        break;
    case BonusTypes::WeaponSlot: // owning the item is what unlocks its slot
        break;
    }
}

// Turns a loadout ID into its item. An empty slot (0), a missing ItemsManager and a failed lookup
// need no separate handling by callers, which test the result or a cast of it for null.
GameItem* Registered(int id) {
    if (id == 0) return nullptr;
    ItemsManager* items = ItemsManager::Instance();
    return items ? items->GetItem(id) : nullptr;
}

WeaponController* DefaultWeaponController() {
    const PlayerManager* players = PlayerManager::Find();
    return players ? players->DefaultWeaponController() : nullptr;
}

void RefreshShop() {
    if (ShopManager* shop = ShopManager::Instance()) shop->UpdateInfo();
}

// The first key of the table holding the ID; "" when none does.
std::string KeyHolding(const LoadoutTable& table, int id) {
    for (auto& [key, value] : table.entries)
        if (value == id) return key;
    return {};
}

// Shows the slot's renderer with the piece's look.
void Dress(sky::SkinnedMeshRenderer* renderer, const GameItemClothes& piece) {
    // ClearSkinSlot hides a region by switching its object off, so it has to be switched on again
    // here or the new mesh would stay invisible.
    renderer->sceneObject()->SetActive(true);
    renderer->SetSharedMesh(piece.SkinMesh);
    renderer->SetSharedMaterials(piece.SkinMaterials);
}

// The slots that UpdateAllAccesories visits. A key left out of this list is neither cleared nor
// filled by a full redraw, even if the rig has a point for it.
const char* const accessoryKeys[] = {"HatID",           "MaskID",       "GlassID",       "LeftBraceletID",
                                     "RightBraceletID", "LeftHuckleID", "RightHuckleID", "LeftPalmID",
                                     "RightPalmID",     "LeftToeID",    "RightToeID"};

} // namespace

StuffManager* StuffManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

void StuffManager::OnDestroy() {
    instance.Unregister(this);
    // The list is static and outlives this component, so without clearing it the next scene would
    // start with the old entries.
    ActivePowerUps.clear();
}

void StuffManager::Init() {
    instance.Register(this);
    // The loadout has to be loaded before EquipAll, which reads the current tables to decide what
    // to put on.
    PlayerStoreProfile::LoadLoadout();
    EquipAll();
}

void StuffManager::EquipAll() {
    // Without a body rig nothing is put on and the loaded tables stay as they are.
    if (!CurrentHelper()) return;
    // Copies: equipping writes to both tables.
    const LoadoutTable weapons = PlayerStoreProfile::CurrentLoadout.Weapons;
    // An ID that is 0, unknown or not a weapon fails the cast and its slot is skipped. Passing
    // true for equipOnly keeps a weapon already in the table from being toggled off, and skips the
    // save and shop refresh for each one.
    for (auto& [key, id] : weapons.entries)
        if (auto* weapon = dynamic_cast<GameItemWeapon*>(Registered(id)))
            EquipWeapon(weapon, Loadout::WeaponSlotFromKey(key), true);
    const LoadoutTable skin = PlayerStoreProfile::CurrentLoadout.Skin;
    for (const char* key : Loadout::SkinKeys()) {
        const int32_t* id = skin.Find(key);
        // A piece spanning two slots comes by twice, which is harmless with equipOnly: the second
        // pass puts it on again where a toggle would take it off. An empty slot passes null, which
        // only refreshes the stats.
        EquipItem(id ? Registered(*id) : nullptr, true);
    }
    RefreshStats();
}

bool StuffManager::CanEquipInstantly(const GameItem* item, bool onBuy) const {
    if (!item) return false;
    switch (item->Type) {
    case ItemsTypes::Weapon: {
        if (onBuy) return true;
        // Given otherwise, a weapon is only put on where the hero has room for it.
        const auto* weapon = dynamic_cast<const GameItemWeapon*>(item);
        const PlayerManager* players = PlayerManager::Find();
        const WeaponController* controller = players ? players->WeaponController() : nullptr;
        // A negative result means no free slot of the type this weapon's prefab asks for. A failed
        // cast or a missing controller also answers false.
        return weapon && controller &&
               controller->WeaponSet.GetEmptySlotOfTypeInt(
                   WeaponController::GetTargetSlot(weapon->WeaponPrefab())) >= 0;
    }
    case ItemsTypes::Clothes:
    case ItemsTypes::Accessory:
    case ItemsTypes::Vehicle:
        return true;
    default:
        return false;
    }
}

bool StuffManager::AlredyEquiped(const GameItem* item) {
    std::string key;
    return AlredyEquiped(item, key);
}

bool StuffManager::AlredyEquiped(const GameItem* item, std::string& key) {
    key.clear();
    if (!item) return false;
    // Power-ups, vehicles and abilities are judged by their own state, not by the loadout tables.
    // For them the answer can be true while the key stays empty, so callers must not use the key
    // alone as the test.
    if (const auto* powerUp = dynamic_cast<const GameItemPowerUp*>(item)) return powerUp->isActive;
    if (const auto* vehicle = dynamic_cast<const GameItemVehicle*>(item)) {
        const GarageManager* garage = GarageManager::Instance();
        return garage && garage->IsMainVehicle(vehicle);
    }
    if (const auto* ability = dynamic_cast<const GameItemAbility*>(item))
        return PlayerAbilityManager::IsAbilityAdded(ability);
    const Loadout& loadout = PlayerStoreProfile::CurrentLoadout;
    // Weapons are searched first, then the skin table. A piece held in several slots reports only
    // the first key found.
    key = KeyHolding(loadout.Weapons, item->ID);
    if (key.empty()) key = KeyHolding(loadout.Skin, item->ID);
    return !key.empty();
}

void StuffManager::EquipItem(GameItem* item, bool equipOnly) {
    // A null item is a plain request to recalculate the stats; nothing is equipped and nothing
    // saved.
    if (!item) {
        RefreshStats();
        return;
    }
    switch (item->Type) {
    case ItemsTypes::Weapon:
        if (auto* weapon = dynamic_cast<GameItemWeapon*>(item))
            ProceedWeapon(weapon, equipOnly);
        else
            sky::Log::Warning("Trying to proceed unknown item as weapon.");
        break;
    case ItemsTypes::PatronContainer:
        if (auto* ammo = dynamic_cast<GameItemAmmo*>(item)) {
            if (AmmoManager* manager = AmmoManager::Instance()) manager->UpdateAmmo(ammo->AmmoType);
        } else {
            sky::Log::Warning("Trying to proceed unknown item as ammo.");
        }
        break;
    case ItemsTypes::Clothes:
    case ItemsTypes::Accessory: {
        // Each type is checked against its own class, so an item typed as clothes that is really
        // an accessory ends as null and is only logged. The static_cast gives both branches one
        // pointer type and passes null through.
        GameItemSkin* skin = item->Type == ItemsTypes::Clothes
                                 ? static_cast<GameItemSkin*>(dynamic_cast<GameItemClothes*>(item))
                                 : dynamic_cast<GameItemAccessory*>(item);
        if (!skin)
            sky::Log::Warning("Trying to proceed unknown item as skin.");
        else if (!AlredyEquiped(skin) || equipOnly)
            EquipSkin(skin, false);
        else
            UnequipSkin(skin, true, false);
        break;
    }
    case ItemsTypes::Ability:
        if (auto* ability = dynamic_cast<GameItemAbility*>(item)) {
            // A super-power toggles whatever the caller asks; putting one on goes through its slot dialog.
            if (PlayerAbilityManager::IsAbilityAdded(ability))
                UnequipAbility(ability, true);
            else if (ShopManager* shop = ShopManager::Instance())
                shop->OpenDialogPanel(ability);
        } else {
            sky::Log::Warning("Trying to proceed unknown item as ability.");
        }
        break;
    case ItemsTypes::Pack:
        if (auto* pack = dynamic_cast<GameItemPack*>(item)) {
            ShopManager* shop = ShopManager::Instance();
            // A copy: giving may reach back into this pack.
            const std::vector<sky::Ref<GameItem>> packed = pack->PackedItems;
            // Each packed item goes through the shop's Give and is not equipped directly here.
            // Empty entries are skipped, and without a shop the pack gives nothing.
            for (const auto& packedItem : packed)
                if (shop && packedItem) shop->Give(packedItem.Get(), false);
        } else {
            sky::Log::Warning("Trying to proceed unknown item as ItemPack.");
        }
        break;
    case ItemsTypes::Bonus:
    case ItemsTypes::Money:
        if (auto* bonus = dynamic_cast<GameItemBonus*>(item))
            Bonus(*bonus);
        else
            sky::Log::Warning("Trying to proceed unknown item as bonus.");
        break;
    case ItemsTypes::PowerUp:
        // A power-up always toggles, whatever the caller asks.
        if (auto* powerUp = dynamic_cast<GameItemPowerUp*>(item)) {
            if (powerUp->isActive)
                powerUp->Deactivate();
            else
                powerUp->Activate();
        } else {
            sky::Log::Warning("Trying to proceed unknown item as PowerUp.");
        }
        break;
    case ItemsTypes::Vehicle:
        if (auto* vehicle = dynamic_cast<GameItemVehicle*>(item)) {
            if (GarageManager* garage = GarageManager::Instance()) garage->SetVehicle(vehicle);
        } else {
            sky::Log::Warning("Trying to proceed unknown item as vehicle.");
        }
        break;
    case ItemsTypes::None:
    case ItemsTypes::Property:
        sky::Log::Error("Unknown item type");
        break;
    }
    // Reached for every non-null item, including those that only logged a mismatch, so the
    // individual cases need no refresh of their own.
    RefreshStats();
    PlayerStoreProfile::SaveLoadout();
}

void StuffManager::RefreshStats() {
    PlayerManager* players = PlayerManager::Find();
    Player* hero = players ? players->Hero() : nullptr;
    if (!hero) return;
    // The outfit bonuses are written into the hero's upgrade values first, so that UpdateStats
    // runs with the new ones in place.
    if (hero->stats.upgradeValues) CalculateBonusStats(*hero->stats.upgradeValues);
    hero->UpdateStats(false);
}

// ---------------------------------------------------------------- weapons

void StuffManager::ProceedWeapon(GameItemWeapon* weapon, bool equipOnly) {
    const std::string key = KeyHolding(PlayerStoreProfile::CurrentLoadout.Weapons, weapon->ID);
    if (!key.empty()) {
        // A weapon already held is taken off on a toggle and left alone with equipOnly.
        if (!equipOnly) UnequipWeapon(key);
        return;
    }
    const bool shopOpen = ShopManager::IsOpen();
    // With the shop closed the weapon goes straight into a free slot of its type. With the shop
    // open the player picks the slot in a dialog, which is why room alone is not enough. With the
    // shop closed and no room, nothing happens.
    if (CanEquipInstantly(weapon, false) && !shopOpen) {
        WeaponController* controller = DefaultWeaponController();
        if (!controller) return;
        const int slot = controller->WeaponSet.GetEmptySlotOfTypeInt(
            WeaponController::GetTargetSlot(weapon->WeaponPrefab()));
        if (slot >= 0 && KeyHolding(PlayerStoreProfile::CurrentLoadout.Weapons, weapon->ID).empty())
            controller->EquipWeapon(weapon, slot, false);
    } else if (shopOpen) {
        if (ShopManager* shop = ShopManager::Instance()) shop->OpenDialogPanel(weapon);
    }
}

void StuffManager::EquipWeapon(GameItemWeapon* weaponItem, int slotIndex, bool equipOnly) {
    WeaponController* controller = DefaultWeaponController();
    if (!weaponItem || !controller) return;
    const std::string key = KeyHolding(PlayerStoreProfile::CurrentLoadout.Weapons, weaponItem->ID);
    // Handles a weapon that is moved between slots. Held in slot 1 and sent to slot 3, it leaves 1
    // and is put into 3 below; sent to slot 1 again, it just comes off.
    if (!key.empty() && !equipOnly) {
        const int held = Loadout::WeaponSlotFromKey(key);
        controller->UnEquipWeapon(held);
        // Choosing the weapon's own slot takes it off.
        if (held == slotIndex) {
            RefreshShop();
            return;
        }
    }
    controller->EquipWeapon(weaponItem, slotIndex, false);
    // Restoring the stored loadout ends here, as there is nothing new to save or show in the shop.
    if (equipOnly) return;
    PlayerStoreProfile::SaveLoadout();
    RefreshShop();
}

void StuffManager::UnequipWeapon(const std::string& slotKey) {
    if (WeaponController* controller = DefaultWeaponController())
        controller->UnEquipWeapon(Loadout::WeaponSlotFromKey(slotKey));
    RefreshShop();
    PlayerStoreProfile::SaveLoadout();
}

bool StuffManager::WeaponSlotIsEmpty(int slotIndex) {
    const WeaponController* controller = DefaultWeaponController();
    // Without a controller every slot counts as empty.
    return !controller || controller->WeaponSet.SlotIsEmpty(slotIndex);
}

// ---------------------------------------------------------------- outfit

void StuffManager::EquipSkin(GameItemSkin* skin, bool withoutUpdate) {
    if (!skin) return;
    LoadoutTable& table = PlayerStoreProfile::CurrentLoadout.Skin;
    // A piece replaced in any of its slots comes off whole, with the abilities that went with it.
    for (SkinSlot slot : skin->OccupiedSlots) {
        // The ID comparison keeps a piece that is being put on again from removing itself. If a
        // suit holds body and arms and new gloves take the arms, the suit leaves both slots, so
        // the body is free for its default piece. Redrawing is held back until the new piece is in
        // the table.
        auto* worn = dynamic_cast<GameItemSkin*>(ItemInSkinSlot(slot));
        if (worn && worn->ID != skin->ID) UnequipSkin(worn, true, true);
    }
    for (SkinSlot slot : skin->OccupiedSlots)
        if (const std::string key = Loadout::KeyFromSkinSlot(slot); !key.empty()) table.Set(key, skin->ID);
    if (auto* clothes = dynamic_cast<GameItemClothes*>(skin)) {
        const auto accessories = clothes->RelatedAccesories;
        for (const auto& accessory : accessories)
            EquipSkin(accessory.Get(), true);
    }
    if (!withoutUpdate) RedrawHero();
    PlayerStoreProfile::SaveLoadout();
}

void StuffManager::UnequipSkin(GameItemSkin* skin, bool withAbility, bool withoutUpdate) {
    if (!skin) return;
    LoadoutTable& table = PlayerStoreProfile::CurrentLoadout.Skin;
    // Only the slots the piece holds: a slot another piece took since keeps that piece.
    for (SkinSlot slot : skin->OccupiedSlots) {
        const std::string key = Loadout::KeyFromSkinSlot(slot);
        // An emptied slot is stored as 0, which IDInSkinSlot treats the same as a missing key.
        if (const int32_t* id = table.Find(key); id && *id == skin->ID) table.Set(key, 0);
    }
    if (auto* clothes = dynamic_cast<GameItemClothes*>(skin)) {
        const auto accessories = clothes->RelatedAccesories;
        for (const auto& accessory : accessories)
            UnequipSkin(accessory.Get(), true, true);
    }
    if (!withoutUpdate) RedrawHero();
    // Abilities are removed with their withSkin flag off, so they do not call back to take off
    // this same piece. UnequipAbility does the mirror image with withAbility off.
    if (withAbility) {
        const auto abilities = skin->RelatedAbilitys;
        for (const auto& ability : abilities)
            UnequipAbility(ability.Get(), false);
    }
    PlayerStoreProfile::SaveLoadout();
}

int StuffManager::IDInSkinSlot(SkinSlot slot) {
    const int32_t* id = PlayerStoreProfile::CurrentLoadout.Skin.Find(Loadout::KeyFromSkinSlot(slot));
    return id ? *id : 0;
}

GameItem* StuffManager::ItemInSkinSlot(SkinSlot slot) {
    return Registered(IDInSkinSlot(slot));
}

bool StuffManager::SkinSlotIsEmpty(SkinSlot slot) {
    return IDInSkinSlot(slot) == 0;
}

void StuffManager::CalculateBonusStats(UpgradeList& upgradeValues) {
    // Bonuses are added up below, so they must start from a reset or each call would pile onto the
    // last. Two worn pieces giving 5 and 3 to one stat add 8 to it.
    upgradeValues.ResetBonusValues();
    for (int32_t id : PlayerStoreProfile::CurrentLoadout.GetEquipedSkinIDs()) {
        const auto* skin = dynamic_cast<const GameItemSkin*>(Registered(id));
        if (!skin) continue;
        // A stat the hero's list does not have is skipped.
        for (const StatAttribute& attribute : skin->StatAttributes)
            if (StatsMas* stat = upgradeValues.GetStatMas(attribute.statType))
                stat->bonusvalue += attribute.value;
    }
}

// ---------------------------------------------------------------- abilities

void StuffManager::EquipAbility(GameItemAbility* abilityItem, int slotIndex) {
    if (!abilityItem) return;
    PlayerAbilityManager::AddAbility(abilityItem, slotIndex);
    const auto skins = abilityItem->RelatedSkins;
    // Each related skin may push out other worn pieces, and their abilities with them, through
    // EquipSkin.
    for (const auto& skin : skins)
        EquipSkin(skin.Get(), false);
}

void StuffManager::UnequipAbility(GameItemAbility* abilityItem, bool withSkin) {
    if (!abilityItem) return;
    PlayerAbilityManager::RemoveAbility(abilityItem);
    if (!withSkin) return;
    const auto skins = abilityItem->RelatedSkins;
    // The ability is already removed when this is asked, and it is also passed along. A skin for
    // which the answer is no stays on.
    for (const auto& skin : skins)
        if (PlayerAbilityManager::SkinCanBeRemoved(skin.Get(), abilityItem))
            UnequipSkin(skin.Get(), false, false);
}

// ---------------------------------------------------------------- drawing

StuffHelper* StuffManager::CurrentHelper() {
    const PlayerManager* players = PlayerManager::Find();
    return players ? players->DefaultStuffHelper() : nullptr;
}

StuffHelper* StuffManager::CurrentHelperRagdoll() {
    const PlayerManager* players = PlayerManager::Find();
    return players ? players->DefaultRagdollStuffHelper() : nullptr;
}

void StuffManager::RedrawHero() {
    StuffHelper* body = CurrentHelper();
    StuffHelper* ragdoll = CurrentHelperRagdoll();
    for (StuffHelper* rig : {body, ragdoll}) {
        // A missing rig must be skipped here, because the update methods take null to mean the
        // hero's body and would draw it a second time.
        if (!rig) continue;
        UpdateAllAccesories(rig, nullptr);
        UpdateClothes(rig, nullptr);
    }
}

void StuffManager::UpdateClothes(StuffHelper* customHelper, const Loadout* customLoadout) {
    StuffHelper* helper = customHelper ? customHelper : CurrentHelper();
    const Loadout& loadout = customLoadout ? *customLoadout : PlayerStoreProfile::CurrentLoadout;
    if (!helper) return;
    for (auto& [key, id] : loadout.Skin.entries) {
        const auto* clothes = dynamic_cast<const GameItemClothes*>(Registered(id));
        if (!clothes) continue;
        // A piece has one mesh, shown in the renderer of its first slot; its other slots are
        // hidden so their old meshes do not show through. For slots body then arms, the body
        // renderer gets the mesh and the arms are switched off. The order in OccupiedSlots
        // therefore matters.
        for (size_t i = 0; i < clothes->OccupiedSlots.size(); ++i) {
            const SkinSlot slot = clothes->OccupiedSlots[i];
            if (i > 0) {
                ClearSkinSlot(slot, helper);
            } else if (sky::SkinnedMeshRenderer* renderer = helper->SlotRenderers.GetRenderer(slot)) {
                Dress(renderer, *clothes);
            }
        }
    }
    // Default pieces come second and fill only what the loadout leaves free. One taken slot is
    // enough to drop the whole piece: a default for body and arms is not drawn when only the arms
    // are occupied, since its single mesh would overlap the worn one.
    for (const auto& defaultPiece : helper->DefaultClotheses) {
        const GameItemClothes* piece = defaultPiece.Get();
        if (!piece) continue;
        bool covered = false;
        for (SkinSlot slot : piece->OccupiedSlots) {
            const int32_t* id = loadout.Skin.Find(Loadout::KeyFromSkinSlot(slot));
            covered = covered || (id && *id != 0);
        }
        if (covered) continue;
        for (size_t i = 0; i < piece->OccupiedSlots.size(); ++i) {
            const SkinSlot slot = piece->OccupiedSlots[i];
            // A piece marked HideByDefault is never dressed: all its slots are hidden, including
            // the first.
            if (i > 0 || piece->HideByDefault)
                ClearSkinSlot(slot, helper);
            else if (sky::SkinnedMeshRenderer* renderer = helper->SlotRenderers.GetRenderer(slot))
                Dress(renderer, *piece);
        }
    }
}

void StuffManager::UpdateAllAccesories(StuffHelper* customHelper, const Loadout* customLoadout) {
    StuffHelper* helper = customHelper ? customHelper : CurrentHelper();
    const Loadout& loadout = customLoadout ? *customLoadout : PlayerStoreProfile::CurrentLoadout;
    if (!helper) return;
    for (const char* key : accessoryKeys)
        UpdateOneAccesory(helper, &loadout, key);
}

void StuffManager::UpdateOneAccesory(StuffHelper* targetHelper, const Loadout* targetLoadout,
                                     const std::string& key) {
    if (!targetHelper || !targetLoadout) return;
    const SkinSlot slot = Loadout::SkinSlotFromKey(key);
    sky::SceneObject* placeholder = targetHelper->GetPlaceholder(slot);
    const int32_t* id = targetLoadout->Skin.Find(key);
    const auto* accessory = dynamic_cast<const GameItemAccessory*>(Registered(id ? *id : 0));
    // Cleared before looking at the accessory, so an emptied slot loses its old model and a
    // repeated update does not stack copies.
    ClearPlaceholder(placeholder);
    // A piece spanning several slots is drawn once, at its main slot.
    if (accessory && !accessory->OccupiedSlots.empty() && accessory->OccupiedSlots.front() == slot)
        ClotheAnAccessory(accessory, placeholder);
}

void StuffManager::ClearPlaceholder(sky::SceneObject* placeholder) {
    if (!placeholder) return;
    // Walks a copy of the child list, so the loop stays valid if destroying a child alters the
    // original.
    for (sky::SceneObject* child : std::vector<sky::SceneObject*>(placeholder->children()))
        sky::Destroy(child);
}

void StuffManager::ClotheAnAccessory(const GameItemAccessory* accessory, sky::SceneObject* placeholder) {
    if (!accessory || !placeholder) return;
    // A bad prefab name is logged and leaves the point empty, as UpdateOneAccesory has already
    // cleared it.
    if (accessory->ModelPrefab.empty() || !sky::Engine::HasTemplate(accessory->ModelPrefab)) {
        sky::Log::Error("Accesorry model doesn't exist.");
        return;
    }
    sky::SceneObject* copy =
        sky::Instantiate(accessory->ModelPrefab, sky::Vec3::zero, sky::Quat::Identity(), placeholder);
    if (!copy) return;
    // Set in local terms after parenting, so the model follows the attachment point exactly,
    // whatever position, turn or scale the prefab carried.
    copy->transform().SetLocalPosition(sky::Vec3::zero);
    copy->transform().SetLocalRotation(sky::Quat::Identity());
    copy->transform().SetLocalScale(sky::Vec3::one);
}

void StuffManager::ClearSkinSlot(SkinSlot slot, StuffHelper* helper) {
    if (!helper) return;
    // Only the object is switched off; the mesh and materials stay until Dress replaces them.
    // Accessory slots have no renderer and fall through without effect.
    if (sky::SkinnedMeshRenderer* renderer = helper->SlotRenderers.GetRenderer(slot))
        renderer->sceneObject()->SetActive(false);
}
