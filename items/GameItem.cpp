/*
 * Supplies the kind-specific behaviour of shop items: taking data from templates, refusing bonuses
 * the player has no room for, and matching an item against search parameters. Init of weapons and
 * vehicles folds template values into statics shared by the whole kind, so an extreme is complete
 * only once every item's Init has run. Nothing here resets those statics, and repeating Init with
 * the same templates leaves them unchanged.
 */
#include "items/GameItem.h"

#include "character/PlayerInfoManager.h"
#include "combat/AmmoManager.h"
#include "combat/Weapon.h"
#include "foundation/TemplatePrototype.h"
#include "platform/core/Log.h"
#include "vehicles/DrivableVehicle.h"

#include <algorithm>
#include <cstdint>

namespace {

// The pointer form of any_cast yields null on a type mismatch instead of throwing. The held type
// must match exactly: a const char* does not pass for a std::string.
template <class T> const T* First(const ItemParametrs& parametrs) {
    return parametrs.empty() ? nullptr : std::any_cast<T>(&parametrs.front());
}

bool SameTemplate(const ItemParametrs& parametrs, const std::string& templateName) {
    const std::string* name = First<std::string>(parametrs);
    return name && *name == templateName;
}

} // namespace

bool GameItemAccessory::SameParametrWithOther(const ItemParametrs& parametrs) const {
    return SameTemplate(parametrs, ModelPrefab);
}

void GameItemWeapon::AddToStatistics(float damage, float attackDelay) {
    if (damage > s_maxDamage) s_maxDamage = damage;
    if (s_maxDamage > DamageLimit) s_maxDamage = DamageLimit;
    // The attack-speed bar divides by the shortest delay: a weapon without one never sets it.
    if (attackDelay <= 0.0f) return;
    // 0 means no delay is known yet: delays of 0.8 and then 0.5 leave 0.5.
    if (s_minAttackDelay == 0.0f || s_minAttackDelay > attackDelay) s_minAttackDelay = attackDelay;
}

Weapon* GameItemWeapon::WeaponPrefab() const {
    // The string member Weapon hides the class of that name, hence ::Weapon.
    return Weapon.empty() ? nullptr : TemplateComponent<::Weapon>(Weapon);
}

void GameItemWeapon::Init() {
    const ::Weapon* w = WeaponPrefab();
    if (!w) {
        sky::Log::Warning(ShopVariables.Name + ": no weapon in the template \"" + Weapon + "\"");
        return;
    }
    AddToStatistics(w->Damage, w->AttackDelay);
}

bool GameItemWeapon::SameParametrWithOther(const ItemParametrs& parametrs) const {
    return SameTemplate(parametrs, Weapon);
}

void GameItemAmmo::Init() {
    if (AmmoManager* ammo = AmmoManager::Instance()) ammo->CreateContainer(this);
}

bool GameItemAmmo::SameParametrWithOther(const ItemParametrs& parametrs) const {
    const ::AmmoTypes* kind = First<::AmmoTypes>(parametrs);
    return kind && *kind == AmmoType;
}

bool GameItemBonus::CanBeBought() const {
    switch (BonusType) {
    case BonusTypes::Money: {
        const PlayerInfoManager* counters = PlayerInfoManager::Instance();
        const int64_t max =
            counters ? counters->GetMaxValue(PlayerInfoType::Money) : PlayerInfoManager::MoneyMaxValue;
        // Added in 64 bits, as an int sum could overflow. The whole bonus must fit: under a
        // maximum of 1000, 900 + 100 passes and 900 + 101 is refused.
        return int64_t{PlayerInfoManager::Money()} + BonusValue <= max;
    }
    case BonusTypes::VIP:
        return PlayerInfoManager::VipLevel() < BonusValue;
    default:
        return true;
    }
}

// A type alone matches whatever the value: {Money} fits every money bonus, {Money, 500} only one
// worth 500.
bool GameItemBonus::SameParametrWithOther(const ItemParametrs& parametrs) const {
    if (parametrs.size() != 1 && parametrs.size() != 2) return false;
    const BonusTypes* type = std::any_cast<BonusTypes>(&parametrs[0]);
    if (!type || *type != BonusType) return false;
    if (parametrs.size() == 1) return true;
    const int* value = std::any_cast<int>(&parametrs[1]);
    return value && *value == BonusValue;
}

bool GameItemPack::SameParametrWithOther(const ItemParametrs& parametrs) const {
    using List = std::vector<sky::Ref<GameItem>>;
    // Packs match by the address of their list, so an equal copy fails. any_cast tells const and
    // plain pointers apart, so both are tried.
    if (auto* const* items = First<const List*>(parametrs)) return *items == &PackedItems;
    if (auto* const* items = First<List*>(parametrs)) return *items == &PackedItems;
    return false;
}

void GameItemVehicle::Init() {
    const DrivableVehicle* v =
        VehiclePrefab.empty() ? nullptr : TemplateComponent<DrivableVehicle>(VehiclePrefab);
    if (!v) {
        sky::Log::Warning(ShopVariables.Name + ": no drivable vehicle in the template \"" + VehiclePrefab +
                          "\"");
        // The item's own speed and acceleration keep their earlier values, 0 on a new item.
        return;
    }
    s_maxSpeed = std::max(s_maxSpeed, v->MaxSpeed);
    speed = v->MaxSpeed;
    s_maxAcceleration = std::max(s_maxAcceleration, v->Acceleration);
    accelation = v->Acceleration;
}

bool GameItemVehicle::SameParametrWithOther(const ItemParametrs& parametrs) const {
    return SameTemplate(parametrs, VehiclePrefab);
}
