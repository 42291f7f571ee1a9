#pragma once
// The scene's shared shot effects: one muzzle-flash emitter per flash kind, moved to whichever gun fires,
// and the hand-over of shot traces to the shared trace. Also closes the in-game weapon-choice panel.

#include "combat/WeaponTypes.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace sky {
class ParticleSystem;
class Transform;
} // namespace sky

// A muzzle-flash emitter.
class GunSFX : public sky::Component {
public:
    std::vector<sky::Ref<sky::ParticleSystem>> emmiters;

    // Moves to pos, faces direction and emits one particle from each emitter.
    void Emit(const sky::Vector3& pos, const sky::Vector3& direction);
    void Awake() override;
};

class WeaponManager : public sky::Component {
public:
    sky::Ref<GunSFX> GunShotSfx;
    sky::Ref<GunSFX> LaserShotSfx;
    sky::Ref<GunSFX> AlternativeLaserShotSfx;
    sky::Ref<sky::SceneObject> chooseWeaponPanel;

    static WeaponManager* Instance() { return instance.Get(); }

    // The flash of that kind at the muzzle, along its forward axis.
    void StartShootSFX(const sky::Transform& parent, ShotSFXType type);
    // Laser and AlternativeLaser have their own emitters; every other kind flashes like a gun.
    GunSFX* GetShotSFX(ShotSFXType type) const;
    // The shared trace from the muzzle along the shot; the template and length do not shape it.
    void StartTraceSfx(const sky::Transform& parent, const std::string& traceSfx,
                       const sky::Vector3& shootDirection, float traceLength);
    // Brings the emitters home before a body that carried them is destroyed.
    void ResetShootSFX();
    void CloseWeaponPanel();

    void Awake() override { instance.Set(this); }
    void OnDestroy() override { instance.Unregister(this); }

private:
    static inline SceneInstance<WeaponManager> instance;
};
