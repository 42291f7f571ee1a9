#include "items/GameItem.h"

#include "combat/AmmoManager.h"
#include "combat/Weapon.h"
#include "foundation/TemplatePrototype.h"

Weapon* GameItemWeapon::WeaponPrefab() const {
    return Weapon.empty() ? nullptr : TemplateComponent<::Weapon>(Weapon);
}

void GameItemWeapon::Init() {
    const ::Weapon* w = WeaponPrefab();
    if (!w) return;
    if (w->Damage > s_maxDamage) s_maxDamage = w->Damage;
    if (s_maxDamage > DamageLimit) s_maxDamage = DamageLimit;
    if (s_minAttackDelay == 0.0f) s_minAttackDelay = w->AttackDelay;
    if (s_minAttackDelay != 0.0f && s_minAttackDelay > w->AttackDelay) s_minAttackDelay = w->AttackDelay;
}

void GameItemAmmo::Init() {
    if (AmmoManager* ammo = AmmoManager::Instance()) ammo->CreateContainer(this);
}
