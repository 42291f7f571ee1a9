#pragma once
// Knows the hero's current body; here, the hero and his line-of-sight tests.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class HitEntity;
class Player;
class WeaponController;
namespace sky {
class Transform;
}

class PlayerManager : public sky::Component {
public:
    // The stored instance, or the one found in the scene on first use; none when there is none.
    static PlayerManager* Find();

    int PlayerSignlineMask = 1; // layers that block the hero's sight
    float PlayerSignlineRadius = 50.0f;

    HitEntity* Player() const { return m_player.Get(); }
    // The current body; the first body set is the default one (the body found in the scene).
    void SetPlayer(HitEntity* p);
    ::Player* DefaulPlayer() const { return m_defaultPlayer.Get(); }
    // The weapon controllers of the current and of the default body; none without one.
    ::WeaponController* WeaponController() const;
    ::WeaponController* DefaultWeaponController() const;
    // The current weapon is a gun that is reloading.
    bool WeaponIsRecharging() const;
    // The hero's ragdoll body; made from the hero's ragdoll template the first time and kept.
    sky::SceneObject* PlayerRagdoll();

    bool OnPlayerSignline(const sky::Transform& target) const;
    bool OnPlayerSignline(const HitEntity* target, float maxDistance) const;
    void Awake() override { s_instance.Register(this); }
    void OnDestroy() override { s_instance.Unregister(this); }

    bool OnPlayerSignline(const HitEntity* target) const {
        return OnPlayerSignline(target, PlayerSignlineRadius);
    }

private:
    static inline SceneInstance<PlayerManager> s_instance;
    sky::Ref<HitEntity> m_player;
    sky::Ref<::Player> m_defaultPlayer;
    sky::Ref<sky::SceneObject> playerRagdollInstance;
};
