#pragma once
// The shared bullet trace: one scene object whose particle systems are moved to a muzzle and fired along
// the shot; nothing is spawned per shot.

#include "combat/WeaponManager.h"

class TraceSFX : public GunSFX {
public:
    static TraceSFX* Instance() { return instance.Get(); }

    void Awake() override {
        GunSFX::Awake();
        instance.Set(this);
    }
    void OnDestroy() override { instance.Unregister(this); }

private:
    static inline SceneInstance<TraceSFX> instance;
};
