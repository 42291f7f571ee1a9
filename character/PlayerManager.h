#pragma once
// Knows the hero's current body: the hero, its motor and outfit points, the body found in the scene at
// start (the default body) and the hidden ragdoll body the hero falls into. At scene start it sets the
// hero up; later it can replace the whole body by another template and bring the default one back. It
// also answers what enemies should aim at and whether a point can see the hero.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

#include <string>

class AnimationController;
class CameraMode;
class HitEntity;
class Player;
class PlayerSetuperHelper;
class StuffHelper;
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

    sky::Ref<::AnimationController> AnimationController;
    sky::Ref<StuffHelper> CurrentStuffHelper;

    // The current hero (any damageable entity standing in for one).
    HitEntity* Player() const { return m_player.Get(); }
    ::Player* Hero() const;
    void SetPlayer(HitEntity* p);

    ::Player* DefaulPlayer() const { return defaulPlayer.Get(); }
    ::AnimationController* DefaulAnimationController() const { return defaulAnimationController.Get(); }
    StuffHelper* DefaultStuffHelper() const { return defaultStuffHelper.Get(); }
    StuffHelper* DefaultRagdollStuffHelper() const { return defaultRagdollStuffHelper.Get(); }
    sky::SceneObject* DefaultPlayerInstance() const { return defaultPlayerInstance.Get(); }
    sky::SceneObject* DefaultRagdollInstance() const { return defaultRagdollInstance.Get(); }
    sky::SceneObject* CurrPlayerInstance() const { return currPlayerInstance.Get(); }

    // The weapon controllers of the current and of the default body; none without one.
    ::WeaponController* WeaponController() const;
    ::WeaponController* DefaultWeaponController() const;
    // The current weapon is a gun that is reloading.
    bool WeaponIsRecharging() const;
    // The hero's ragdoll body; made from the hero's ragdoll template the first time and kept.
    sky::SceneObject* PlayerRagdoll();
    // What enemies attack: the hero, or while he lies as a ragdoll, the ragdoll's status.
    HitEntity* PlayerAsTarget();
    bool PlayerIsDefault() const;
    bool IsOriginalPlayer() const;
    bool IsGettingInOrOut() const;

    bool OnPlayerSignline(const sky::Transform& target) const;
    bool OnPlayerSignline(const HitEntity* target, float maxDistance) const;
    bool OnPlayerSignline(const HitEntity* target) const {
        return OnPlayerSignline(target, PlayerSignlineRadius);
    }

    PlayerSetuperHelper* GetDefaultHelper();
    // Scene start: takes the scene's hero as the default body, makes its ragdoll and sets it up.
    void SetDefualtPlayer();
    // Replaces the hero's body by a new one made from the template.
    void SwitchPlayer(const std::string& newPlayerPrefab);
    // Brings the default body back in place of a switched one.
    void ResetPlayer();

    void Awake() override;
    void OnDestroy() override { s_instance.Unregister(this); }

private:
    // What SwitchPlayer and ResetPlayer both do first: the body leaves car form, its seat and its ragdoll.
    void LeaveCurrentBody();
    void TakeRagdollOf(::Player* hero);
    void ResetDefaultSuperKick();

    static inline SceneInstance<PlayerManager> s_instance;
    sky::Ref<HitEntity> m_player;
    sky::Ref<::Player> defaulPlayer;
    sky::Ref<::AnimationController> defaulAnimationController;
    sky::Ref<StuffHelper> defaultStuffHelper;
    sky::Ref<StuffHelper> defaultRagdollStuffHelper;
    sky::Ref<sky::SceneObject> defaultPlayerInstance;
    sky::Ref<PlayerSetuperHelper> defaultHelper;
    sky::Ref<sky::SceneObject> defaultRagdollInstance;
    sky::Ref<CameraMode> defaulCameraMode;
    sky::Ref<sky::SceneObject> currPlayerInstance;
    sky::Ref<sky::SceneObject> playerRagdollInstance;
};
