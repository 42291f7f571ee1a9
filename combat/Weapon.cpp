/*
 * Holds what all weapons share: usable defaults for unset numbers, the owner lookup, the cooldown
 * test and sound playback.
 */
#include "combat/Weapon.h"

#include "camera/CameraManager.h"
#include "character/HitEntity.h"
#include "city/BodyPartDamageReciever.h"
#include "foundation/PointSoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"

void Weapon::Start() {
    if (AttackDistance <= 0.0f) {
        if (Archetype == WeaponArchetype::Melee) {
            AttackDistance = 1.0f;
        } else {
            // The default reach is as far as the camera can see; without a camera the distance
            // stays unset.
            const CameraManager* cameras = CameraManager::Instance();
            const sky::Camera* view = cameras ? cameras->ViewCamera.Get() : nullptr;
            if (view) AttackDistance = view->farClipPlane;
        }
    }
    if (Damage <= 0.0f) Damage = 1.0f;
    // A positive delay also matters to the shooting animation, whose speed is its inverse.
    if (AttackDelay <= 0.0f) AttackDelay = 1.0f;
}

void Weapon::Init() {
    HitEntity* owner = GetComponentInParent<HitEntity>();
    // A weapon mounted on a body part belongs to the whole body; if the part has no body set, the
    // owner becomes null.
    if (auto* part = dynamic_cast<BodyPartDamageReciever*>(owner)) owner = part->RerouteEntity.Get();
    weaponOwner = owner;
}

bool Weapon::IsOnCooldown() const {
    // With a delay of 0.5, an attack at 10.0 blocks until 10.5, when the weapon is ready again.
    return sky::Time::time() - lastAttackTime < AttackDelay;
}

void Weapon::PlaySound(sky::AudioSource* audioSource, const std::shared_ptr<sky::AudioClip>& audioClip) {
    if (!audioSource || !audioClip) return;
    audioSource->PlayOneShot(audioClip);
}

void Weapon::PlayHitSound(const sky::Vector3& hitPosition) const {
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->Play3DSoundOnPoint(hitPosition, SoundHit);
}
