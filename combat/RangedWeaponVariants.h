#pragma once
// The three kinds of gun that differ from a plain one: the stamina-fed energy gun, the minigun that must
// spin up before it fires, and the two-eyed beam of a transformed hero.

#include "combat/RangedWeapon.h"

class EnergyAmmoRangedWeapon : public RangedWeapon {
public:
    float EnergyPerShot = 1.0f;

    // A hero's shots are his stamina, read at each use; any other owner's cartridge never runs dry.
    int AmmoInCartridgeCount() const override;
    int AmmoCount() const override { return AmmoInCartridgeCount(); }
    std::string AmmoCountText() const override { return std::to_string(AmmoInCartridgeCount()); }
    // Only people count as friends in the way; an empty gun waits without a reload or a help offer.
    RangedAttackState GetRangedAttackState() override;
    void ChangeAmmo(int amount) override;
    // Nothing to give back: the energy is the hero's own.
    void DeInit() override {}
};

class MinigunRangedWeapon : public RangedWeapon {
public:
    sky::Ref<sky::SceneObject> RotatedObject;
    sky::Ref<sky::SceneObject> RotationAxisY; // its up axis is the spin axis when set
    float RotateToShooting = 10.0f;
    float CrankingCounter = 1.0f;
    float currentRotateSpeed = 0.0f; // degrees per physics step

    // Idle while the barrel spins up; the first shot comes one attack delay after it reached speed.
    RangedAttackState GetRangedAttackState() override;
    void DeInit() override;
    void FixedUpdate() override;
};

class FireEyes : public RangedWeapon {
public:
    sky::Ref<sky::SceneObject> SecondMuzzle;
};
