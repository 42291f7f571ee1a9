#pragma once
// A boss's weapons. Firing plays the weapon's attack clip as the boss's action; the clip's release event
// fires the shot. Weapons: the ground smash (reloads between shots); shots are made from templates.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {
class AnimationClip;
class AudioClip;
class AudioSource;
} // namespace sky

namespace Game::Mission::Boss {

class BossAnimationController;
class BossManager;

class BossWeapon : public sky::Component {
public:
    std::shared_ptr<const sky::AnimationClip> weaponAnimationClip;
    std::shared_ptr<sky::AudioClip> weaponShotClip;

    virtual void Shot(float damageMul, BossManager* manager) = 0;
    virtual bool IsReady() const = 0;
};

// A shot made by a weapon: it hurts the hero.
class ShotWeapon : public sky::Component {
public:
    virtual void Init(float damageMul, BossManager* manager) = 0;
};

class Smash : public BossWeapon {
public:
    float reloadTime = 1.0f;
    float lastShotTime = 0.0f;
    sky::Ref<sky::SceneObject> m_ShotPosition;
    std::string m_ShotPrefab; // a ShotWeapon template

    void Shot(float damageMul, BossManager* manager) override;
    bool IsReady() const override;
};

class BossShooting : public sky::Component {
public:
    sky::Ref<BossAnimationController> m_AnimationController;
    sky::Ref<BossManager> manager;
    std::vector<sky::Ref<BossWeapon>> weapons;
    sky::Ref<sky::AudioSource> m_ShootingAudio;
    int m_WeaponIndex = 0;

    // Fires weapon `weaponIndex` when no action is busy and the weapon is ready.
    void Atack(int weaponIndex);
    // The attack clip's release.
    void ActionHandler();
    bool HasWeapon(int index) const;

    void Awake() override;

private:
    BossWeapon* Weapon(int index) const;
};

// Makes a copy of a shot template at a point and starts it.
ShotWeapon* SpawnShot(const std::string& shotTemplate, const sky::Vector3& position, float damageMul,
                      BossManager* manager);

} // namespace Game::Mission::Boss
