#include "character/Player.h"

#include "character/PlayerInteractionsManager.h"
#include "character/StatsManager.h"
#include "character/SurfaceSensor.h"
#include "combat/AmmoManager.h"
#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

SurfaceSensor* Player::Sensor() {
    if (!CharacterSensor) CharacterSensor = GetComponentInChildren<SurfaceSensor>(true);
    return CharacterSensor.Get();
}

bool Player::CheckDrowning() {
    SurfaceSensor* sensor = Sensor();
    if (!sensor || !sensor->InWater() || defMoveState == MoveState::Fly) return false;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    const bool seated = interactions && interactions->inVehicle;
    StatsManager* stats = StatsManager::Instance();
    const bool outOfBreath = IsSwiming && stats && stats->stamina.Current <= 0.0f;
    if (!IsTransformer && !seated && !outOfBreath) return false;
    OnHit(DamageType::Water, nullptr, Health->Max / DamagePerDrow * sky::Time::deltaTime(), sky::Vec3::zero,
          sky::Vec3::zero);
    return true;
}

void Player::ResetRotation() {
    const float yaw = transform().eulerAngles().y;
    transform().SetRotation(sky::Quat::Euler(0.0f, yaw, 0.0f));
}

void Player::AddHealth(float amount) {
    Health->Change(amount);
}

bool Player::CheckIsPlayerWeapon(const Weapon* weapon) const {
    const ::WeaponController* controller = WeaponController();
    return controller && controller->CheckIsThisWeaponControllerWeapon(weapon);
}

void Player::ShowWeapon() {
    if (::WeaponController* controller = WeaponController()) controller->ShowWeapon();
}

void Player::AddAmmoForCurrentWeapon() {
    const ::WeaponController* controller = WeaponController();
    const Weapon* weapon = controller ? controller->CurrentWeapon() : nullptr;
    AmmoManager* ammo = AmmoManager::Instance();
    if (weapon && ammo) ammo->AddAmmo(weapon->AmmoType);
}

void Player::LostCurrentWeapon() {
    if (GameManager::ShowDebugs) sky::Log::Info("Need implement this function in weapon controlle");
}
