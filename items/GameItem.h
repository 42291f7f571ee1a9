#pragma once
// Authored items the player can own, buy and equip: each is a component below the item registry, known to
// the rest of the game only by its ID. Here the base and the weapon and ammunition items.

#include "combat/WeaponTypes.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

#include <string>

enum class ItemsTypes : int {
    None = -1,
    Weapon = 0,
    PatronContainer = 1,
    Clothes = 2,
    Accessory = 3,
    Ability = 4,
    Pack = 5,
    Bonus = 6,
    PowerUp = 7,
    Vehicle = 8,
    Money = 9,
    Property = 10,
};

class Weapon;

// The shop data every item carries.
struct ShopVariables {
    bool isDivision = false;
    bool HideInShop = false;
    int price = 0;
    bool gemPrice = false;
    bool InstantEquip = false;
    std::string Name;
    std::string ItemIcon; // sprite name
    int MaxAmount = 1;
    int PerStackAmount = 1;
    std::string Description;
    int playerLvl = 1;
    int VipLvl = 0;
};

class GameItem : public sky::Component {
public:
    int ID = 0;
    ItemsTypes Type = ItemsTypes::None;
    ::ShopVariables ShopVariables;

    virtual bool CanBeBought() const { return true; }
    virtual bool CanBeEquiped() const { return true; }
    // Runs each time the registry is assembled.
    virtual void Init() {}
    virtual void UpdateItem() {}
    virtual void OnBuy() {}
    virtual void OnEquip() {}
    virtual void OnUnequip() {}
};

class GameItemWeapon : public GameItem {
public:
    static constexpr float DamageLimit = 300.0f;
    std::string Weapon; // the weapon template equipped into a slot

    // The template's weapon component; none for an unknown template.
    ::Weapon* WeaponPrefab() const;
    // The registry's largest damage (capped at DamageLimit) and shortest attack delay, for the stat bars.
    static float maxDamage() { return s_maxDamage; }
    static float minAttackDelay() { return s_minAttackDelay; }

    void Init() override;

private:
    static inline float s_maxDamage = 0.0f;
    static inline float s_minAttackDelay = 0.0f;
};

class GameItemAmmo : public GameItem {
public:
    ::AmmoTypes AmmoType = ::AmmoTypes::None;

    // Gives the ammunition manager the reserve of this kind.
    void Init() override;
};

template <> struct sky::EnumMembers<ItemsTypes> {
    using E = ItemsTypes;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::None, "None"},       {E::Weapon, "Weapon"},       {E::PatronContainer, "PatronContainer"},
        {E::Clothes, "Clothes"}, {E::Accessory, "Accessory"}, {E::Ability, "Ability"},
        {E::Pack, "Pack"},       {E::Bonus, "Bonus"},         {E::PowerUp, "PowerUp"},
        {E::Vehicle, "Vehicle"}, {E::Money, "Money"},         {E::Property, "Property"},
    };
};
