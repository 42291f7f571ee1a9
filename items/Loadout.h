#pragma once
// What the hero has equipped: the weapon item of each weapon slot, the item of each outfit slot and the
// super-powers of the active and passive slots; stored whole in the profile.

#include "foundation/OrvaneSerializier.h"
#include "items/GameItem.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Text keys to item IDs, in the order the keys were first set.
class LoadoutTable {
public:
    std::vector<std::pair<std::string, int32_t>> entries;

    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    const int32_t* Find(const std::string& key) const;
    // The value under the key; added with `value` when missing.
    void Set(const std::string& key, int32_t value);
    bool operator==(const LoadoutTable&) const = default;
};

class Loadout {
public:
    static constexpr const char* WeaponsKeyPrefix = "WeaponSlot";
    static constexpr int fromBase = 10;

    LoadoutTable Weapons;
    LoadoutTable Skin;
    std::vector<int32_t> ActiveSuperpowers = std::vector<int32_t>(3, 0);
    std::vector<int32_t> PasiveSuperpowers = std::vector<int32_t>(5, 0);

    // A fresh loadout: no weapons, every outfit key at 0, empty super-power slots.
    static Loadout New();

    static std::string KeyFromWeaponSlot(int slotIndex);
    // The decimal number after the prefix; -1 for a key that is not a weapon slot key.
    static int WeaponSlotFromKey(const std::string& key);
    // The outfit keys in the order a fresh loadout fills them.
    static const std::vector<const char*>& SkinKeys();
    // The two directions of the outfit key table; "" and `SkinSlot` -1 for what the table doesn't hold.
    static std::string KeyFromSkinSlot(SkinSlot slot);
    static SkinSlot SkinSlotFromKey(const std::string& key);
    static bool IsSkinKey(const std::string& key) { return static_cast<int>(SkinSlotFromKey(key)) >= 0; }

    // The distinct non-zero outfit IDs, in key order.
    std::vector<int32_t> GetEquipedSkinIDs() const;
};

template <> struct serialization::Codec<LoadoutTable> {
    static std::string Name() {
        return "System.Collections.Generic.Dictionary`2[[System.String],[System.Int32]]";
    }
    static constexpr bool WritesObject = true;
    static sky::Json Write(const LoadoutTable& t);
    static LoadoutTable Read(const sky::Json& j, ReadContext& ctx);
};

template <> struct ObjectDescription<Loadout> {
    static constexpr const char* Name = "Game.Shop.Loadout";
    static void Fields(FieldList<Loadout>& f) {
        f.Add("Weapons", &Loadout::Weapons);
        f.Add("Skin", &Loadout::Skin);
        f.Add("ActiveSuperpowers", &Loadout::ActiveSuperpowers);
        f.Add("PasiveSuperpowers", &Loadout::PasiveSuperpowers);
    }
};
