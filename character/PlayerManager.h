#pragma once
// Knows the hero's current body; here, the hero and his line-of-sight tests.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class HitEntity;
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
    void SetPlayer(HitEntity* p);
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
    sky::Ref<sky::SceneObject> playerRagdollInstance;
};
