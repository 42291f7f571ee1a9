/*
 * Fires a boss's weapons in two steps. Atack starts the weapon's clip as an action on the
 * animation controller, and the clip's release event later calls ActionHandler, which plays the
 * sound and fires the shot. The weapon must be ready at both moments, and its reload starts at the
 * shot, not at the start of the clip.
 */
#include "quests/BossShooting.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "quests/BossAnimationController.h"
#include "quests/BossManager.h"

namespace Game::Mission::Boss {

ShotWeapon* SpawnShot(const std::string& shotTemplate, const sky::Vector3& position, float damageMul,
                      BossManager* manager) {
    sky::SceneObject* copy = sky::Instantiate(shotTemplate, position, sky::Quat::Identity());
    ShotWeapon* shot = copy ? copy->GetComponent<ShotWeapon>() : nullptr;
    // Init runs only when the copy carries a ShotWeapon; otherwise the caller gets null.
    if (shot) shot->Init(damageMul, manager);
    return shot;
}

// ---------------------------------------------------------------- the smash

bool Smash::IsReady() const {
    return sky::Time::time() > lastShotTime;
}

void Smash::Shot(float damageMul, BossManager* manager) {
    if (!IsReady()) return;
    // Despite its name, lastShotTime holds the moment the reload ends. A shot at 12.0 with a
    // reloadTime of 1.0 stores 13.0, and IsReady turns true just after that.
    lastShotTime = sky::Time::time() + reloadTime;
    if (!manager) return;
    const sky::SceneObject* at = m_ShotPosition.Get();
    SpawnShot(m_ShotPrefab, at ? at->transform().position() : transform().position(), damageMul, manager);
}

// ---------------------------------------------------------------- firing

void BossShooting::Awake() {
    if (!m_AnimationController) m_AnimationController = GetComponent<BossAnimationController>();
    if (!manager) manager = GetComponent<BossManager>();
}

bool BossShooting::HasWeapon(int index) const {
    // An index inside the list can still hold an empty reference, which counts as no weapon.
    return index >= 0 && index < static_cast<int>(weapons.size()) && weapons[static_cast<size_t>(index)];
}

BossWeapon* BossShooting::Weapon(int index) const {
    return HasWeapon(index) ? weapons[static_cast<size_t>(index)].Get() : nullptr;
}

void BossShooting::Atack(int weaponIndex) {
    m_WeaponIndex = weaponIndex;
    BossAnimationController* animation = m_AnimationController.Get();
    BossWeapon* weapon = Weapon(weaponIndex);
    // The AI may call this every frame; calls made during an action or a reload start nothing.
    if (!animation || !weapon || animation->ActionBusy() || !weapon->IsReady()) return;
    if (weapon->weaponAnimationClip)
        animation->PlayAction(weapon->weaponAnimationClip, [this] { ActionHandler(); });
}

void BossShooting::ActionHandler() {
    sky::Log::Info("ActionHandler !!!");
    BossWeapon* weapon = Weapon(m_WeaponIndex);
    // The weapon is looked up again at the release through m_WeaponIndex. It needs a shot sound to
    // fire, while the audio source is optional.
    if (!weapon || !weapon->weaponShotClip || !weapon->IsReady()) return;
    if (sky::AudioSource* audio = m_ShootingAudio.Get()) audio->PlayOneShot(weapon->weaponShotClip);
    if (!manager) manager = GetComponent<BossManager>();
    weapon->Shot(1.0f, manager.Get());
}

} // namespace Game::Mission::Boss
