#pragma once
// Applies an item to the hero by its kind: weapons into the hero's slots, outfit pieces onto his body,
// super-powers into their slots, ammunition, bonuses, packs, power-ups and the garage vehicle; then the
// outfit's stat bonuses and the stored loadout. Also draws the loadout's clothes and accessories on a rig.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

class GameItem;
class GameItemAbility;
class GameItemAccessory;
class GameItemPowerUp;
class GameItemSkin;
class GameItemWeapon;
class Loadout;
class StuffHelper;
class UpgradeList;
enum class SkinSlot : int;
namespace sky {
class SceneObject;
}

class StuffManager : public sky::Component {
public:
    // The running power-ups; emptied when the manager goes with its scene.
    static inline std::vector<sky::Ref<GameItemPowerUp>> ActivePowerUps;

    // The registered manager, or the first one in the scene (then kept); none when there is none.
    static StuffManager* Instance();

    // Registers, loads the stored loadout and puts all of it on.
    void Init();
    // `equipOnly` puts on and never takes off.
    void EquipItem(GameItem* item, bool equipOnly);
    // Clothes, accessories and vehicles are put on as they are given; a weapon when bought, or when the
    // hero's weapon set has a free slot for it.
    bool CanEquipInstantly(const GameItem* item, bool onBuy) const;
    static bool AlredyEquiped(const GameItem* item);
    // `key`: the loadout key holding it, "" when none or not applicable.
    static bool AlredyEquiped(const GameItem* item, std::string& key);

    void EquipWeapon(GameItemWeapon* weaponItem, int slotIndex, bool equipOnly);
    void UnequipWeapon(const std::string& slotKey);
    void EquipSkin(GameItemSkin* skin, bool withoutUpdate);
    void UnequipSkin(GameItemSkin* skin, bool withAbility, bool withoutUpdate);
    void EquipAbility(GameItemAbility* abilityItem, int slotIndex);
    void UnequipAbility(GameItemAbility* abilityItem, bool withSkin);

    static int IDInSkinSlot(SkinSlot slot);
    static GameItem* ItemInSkinSlot(SkinSlot slot);
    static bool SkinSlotIsEmpty(SkinSlot slot);
    static bool WeaponSlotIsEmpty(int slotIndex);

    // Every stat's outfit bonus from the pieces worn now.
    static void CalculateBonusStats(UpgradeList& upgradeValues);

    // The outfit rigs of the hero's body and of its ragdoll.
    static StuffHelper* CurrentHelper();
    static StuffHelper* CurrentHelperRagdoll();

    // Drawing: none for the rig means the hero's body, none for the loadout the current one.
    void UpdateClothes(StuffHelper* customHelper, const Loadout* customLoadout);
    void UpdateAllAccesories(StuffHelper* customHelper, const Loadout* customLoadout);
    void UpdateOneAccesory(StuffHelper* targetHelper, const Loadout* targetLoadout, const std::string& key);
    static void ClearPlaceholder(sky::SceneObject* placeholder);
    static void ClotheAnAccessory(const GameItemAccessory* accessory, sky::SceneObject* placeholder);
    static void ClearSkinSlot(SkinSlot slot, StuffHelper* helper);

    void Awake() override { instance.Register(this); }
    void OnDestroy() override;

private:
    void EquipAll();
    void ProceedWeapon(GameItemWeapon* weapon, bool equipOnly);
    // Steps after every item: the stat bonuses and the hero's stats (current values kept).
    void RefreshStats();
    // Accessories, then clothes, on the body's rig and on its ragdoll's.
    void RedrawHero();

    static inline SceneInstance<StuffManager> instance;
};
