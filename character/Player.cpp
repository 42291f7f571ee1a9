#include "character/Player.h"

#include "character/PlayerInteractionsManager.h"
#include "character/StatsManager.h"
#include "character/SurfaceSensor.h"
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

void Player::LostCurrentWeapon() {
    if (GameManager::ShowDebugs) sky::Log::Info("Need implement this function in weapon controlle");
}
