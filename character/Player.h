#pragma once
// The hero: a human body with a brain that runs once per physics step. Here its move state and what the
// motor and the sensors ask of it (flight, drowning while seated, levelling after a vehicle animation).

#include "character/Human.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Object.h"

class SurfaceSensor;
class Weapon;

class Player : public Human {
public:
    enum class MoveState { Default = 0, Aim = 1, Crouch = 2, Sprint = 3, Fly = 4, FlySprint = 5, FlyAim = 6 };

    MoveState defMoveState = MoveState::Default;
    bool UseSuperLandingExplosion = false; // superhero landings explode
    // The hero's surface sensor, in his children; found on first use when not authored.
    sky::Ref<SurfaceSensor> CharacterSensor;

    // Super-flight is switched on.
    bool IsFlying() const { return defMoveState == MoveState::Fly; }

    // Whether the hero drowns this step (in water and not flying, and a transformer, seated, or swimming
    // without stamina); when he does he takes this step's share of a drowning that lasts DamagePerDrow s.
    bool CheckDrowning();
    // Keeps only the yaw of the hero's rotation.
    void ResetRotation();
    // Adds to the hero's health, kept within its maximum. (His driver and ragdoll bodies get the same once
    // they exist.)
    void AddHealth(float amount);
    // What losing the weapon after a death should do is not settled; it only says so in debug output.
    void LostCurrentWeapon();

    SurfaceSensor* Sensor();

    // Whether the weapon is the one the hero's weapon controller holds.
    bool CheckIsPlayerWeapon(const Weapon* weapon) const;
    void ShowWeapon();
    // One stack more of the current weapon's ammunition (the ammunition help offer).
    void AddAmmoForCurrentWeapon();
};

template <> struct sky::EnumMembers<Player::MoveState> {
    using E = Player::MoveState;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::Default, "Default"}, {E::Aim, "Aim"}, {E::Crouch, "Crouch"},
        {E::Sprint, "Sprint"},   {E::Fly, "Fly"}, {E::FlySprint, "FlySprint"},
        {E::FlyAim, "FlyAim"}};
};
