#pragma once
// Authored items the player can own, buy, equip or receive: each is a component on its own object below the
// item registry, known to the rest of the game only by its ID. Here the base with its shop and preview data,
// the kinds, and the plain item classes; abilities and power-ups have headers of their own.

#include "character/StatsManager.h"
#include "combat/WeaponTypes.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace sky {
class Material;
class Mesh;
} // namespace sky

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

enum class BonusTypes : int { VIP = 0, Money = 1, WeaponSlot = 2, EXP = 3 };

// Body regions covered by clothes (0..11) and accessory placeholders on the rig (from 100).
enum class SkinSlot : int {
    Head = 0,
    Face = 1,
    Body = 2,
    Arms = 3,
    Forearms = 4,
    Hands = 5,
    Thighs = 6,
    Shins = 7,
    Foots = 8,
    ExternalBody = 9,
    ExternalFoots = 10,
    ExternalForearms = 11,
    Hat = 100,
    Glass = 101,
    Mask = 102,
    LeftBracelet = 103,
    RightBracelet = 104,
    LeftHuckle = 105,
    RightHuckle = 106,
    LeftPalm = 107,
    RightPalm = 108,
    LeftToe = 109,
    RightToe = 110,
};

// The first member of the two position kinds is spelled with a Cyrillic first letter.
enum class PreviewCameraPositions : int {
    Сounter = 0,
    Wardrobe = 1,
    Weaponry = 2,
    Garage = 3,
    WardrobeHead = 4,
    WardrobeLegs = 5,
    GarageRobot = 6,
    CounterHigh = 7,
};
enum class PreviewDummyPositions : int { None = 0, Wardrobe = 1, Weaponry = 2, Garage = 3 };
enum class PreviewItemPositions : int { None = 0, Сounter = 1, Garage = 2 };
enum class PreviewAnimType : int {
    None = -1,
    Idle = 0,
    Rifle = 1,
    Pistol = 2,
    Melee = 3,
    Shotgun = 4,
    Minigun = 5,
    RPG = 6,
    Braslet = 7,
    Body = 8,
    Hands = 9,
    Legs = 10,
    Knife = 11,
    BaseBoll = 12,
    ShowMeThatShit = 13,
    AXE = 14,
    IronFly = 15,
    ShootRope = 16,
    SuperLanding = 17,
    ClimbWalls = 18,
    SuperKick = 19,
};

// The shop data every item carries.
struct ShopVariables {
    bool isDivision = false; // a category header of the shop, not a ware
    bool HideInShop = false;
    int price = 0; // in money, or in gems when gemPrice
    bool gemPrice = false;
    bool InstantEquip = false;
    std::string Name;
    std::string ItemIcon; // sprite name
    int MaxAmount = 1;    // 1: one-time item, 0: unlimited
    int PerStackAmount = 1;
    std::string Description;
    int playerLvl = 1; // required for the first purchase
    int VipLvl = 0;
};

// How the shop's preview room shows the item.
struct PreviewVariables {
    std::string PreviewModel; // template name
    PreviewCameraPositions CameraPosition = PreviewCameraPositions::Weaponry;
    float AdditionalCameraDistance = 0.0f;
    PreviewDummyPositions DummyPosition = PreviewDummyPositions::Weaponry;
    PreviewItemPositions ItemPosition = PreviewItemPositions::None;
    sky::Vector3 PositionOffset{0.0f};
    PreviewAnimType PreviewAnimation = PreviewAnimType::Idle;
};

// Search parameters of SameParametrWithOther: template names as std::string, enumeration values, and for a
// pack the address of its item list.
using ItemParametrs = std::vector<std::any>;

class GameItem : public sky::Component {
public:
    int ID = 0;
    ItemsTypes Type = ItemsTypes::None;
    ::ShopVariables ShopVariables;
    ::PreviewVariables PreviewVariables;

    // Last condition of buy availability.
    virtual bool CanBeBought() const { return true; }
    // Last condition of equip availability.
    virtual bool CanBeEquiped() const { return true; }
    // Runs each time the registry is assembled.
    virtual void Init() {}
    // Runs when the item is selected in the shop screen.
    virtual void UpdateItem() {}
    // Runs after the item has been given.
    virtual void OnBuy() {}
    virtual void OnEquip() {}
    virtual void OnUnequip() {}
    // Whether the item matches a kind-specific search parameter.
    virtual bool SameParametrWithOther(const ItemParametrs&) const { return false; }
};

class GameItemAbility;
class GameItemAccessory;
class Weapon;

// Outfit pieces: the slots they cover, the abilities that go with them and the stat bonuses while worn.
class GameItemSkin : public GameItem {
public:
    std::vector<SkinSlot> OccupiedSlots; // the first is the main slot
    std::vector<sky::Ref<GameItemAbility>> RelatedAbilitys;
    std::vector<StatAttribute> StatAttributes;
};

class GameItemClothes : public GameItemSkin {
public:
    std::vector<std::shared_ptr<sky::Material>> SkinMaterials;
    std::shared_ptr<sky::Mesh> SkinMesh;
    std::vector<sky::Ref<GameItemAccessory>> RelatedAccesories; // put on and taken off with the clothes
    bool HideByDefault = false;
};

class GameItemAccessory : public GameItemSkin {
public:
    std::string ModelPrefab; // template placed on the placeholder of the main slot

    bool SameParametrWithOther(const ItemParametrs& parametrs) const override;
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
    // Takes one weapon's damage and attack delay into the statistics; a delay of 0 or less is left out, so
    // the shortest delay is 0 only while no weapon has one.
    static void AddToStatistics(float damage, float attackDelay);

    void Init() override;
    bool SameParametrWithOther(const ItemParametrs& parametrs) const override;

private:
    static inline float s_maxDamage = 0.0f;
    static inline float s_minAttackDelay = 0.0f;
};

class GameItemAmmo : public GameItem {
public:
    ::AmmoTypes AmmoType = ::AmmoTypes::None;

    // Gives the ammunition manager the reserve of this kind.
    void Init() override;
    bool SameParametrWithOther(const ItemParametrs& parametrs) const override;
};

class GameItemBonus : public GameItem {
public:
    BonusTypes BonusType = BonusTypes::VIP;
    int BonusValue = 1;

    bool CanBeBought() const override;
    bool SameParametrWithOther(const ItemParametrs& parametrs) const override;
};

class GameItemPack : public GameItem {
public:
    std::vector<sky::Ref<GameItem>> PackedItems; // given together when the pack is equipped

    bool SameParametrWithOther(const ItemParametrs& parametrs) const override;
};

class GameItemProperty : public GameItem {
public:
    std::string Period; // the income period, as a time span text
    int Income = 0;     // paid in the item's currency
};

class GameItemVehicle : public GameItem {
public:
    std::string VehiclePrefab; // template of a drivable vehicle

    float Speed() const { return speed; }
    float Accelation() const { return accelation; }
    // The registry's fastest and strongest vehicle, for the stat bars.
    static float maxSpeed() { return s_maxSpeed; }
    static float maxAcceleration() { return s_maxAcceleration; }

    void Init() override;
    bool SameParametrWithOther(const ItemParametrs& parametrs) const override;

private:
    float speed = 0.0f;
    float accelation = 0.0f;
    static inline float s_maxSpeed = 0.0f;
    static inline float s_maxAcceleration = 0.0f;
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

template <> struct sky::EnumMembers<BonusTypes> {
    using E = BonusTypes;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::VIP, "VIP"}, {E::Money, "Money"}, {E::WeaponSlot, "WeaponSlot"}, {E::EXP, "EXP"}};
};
