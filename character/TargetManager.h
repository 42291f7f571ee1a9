#pragma once
// The aiming service of the game scene: the crosshair with its auto-aim search and glide, the stored
// auto-aim switch, and every shot ray of the game. Each cast answers the one shared CastResult, which the
// caller reads before the next cast.

#include "combat/WeaponNameList.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

class HitEntity;
class Player;
class RangedWeapon;
namespace sky {
class Camera;
class Image;
class RectTransform;
class Toggle;
} // namespace sky

enum class TargetType : int { Enemy = 0, Default = 1, UseObject = 2, None = 3 };

class CastResult {
public:
    sky::Ref<sky::SceneObject> TargetObject;
    sky::Vector3 HitPosition{0.0f};
    ::TargetType TargetType = ::TargetType::None;
    sky::Ref<::HitEntity> HitEntity;
    sky::Vector3 HitVector{0.0f};
    float RayLength = 0.0f;
};

class TargetManager : public sky::Component {
public:
    static constexpr float VehiclePierceRange = 4.0f;
    static constexpr const char* AutoAimKey = "AutoAim";

    int AimingLayerMask = 0;   // layers the auto-aim ray sees
    int ShootingLayerMask = 0; // layers every shot ray sees
    WeaponNameList weaponsWithoutAim = WeaponNameList::None;
    bool HideCrosshair = false; // set by the motor while a melee attack runs
    sky::Ref<sky::Image> CrosshairImage;
    sky::Color CrosshairColor = sky::Color::White();
    sky::Ref<sky::RectTransform> CrosshairStart; // the crosshair's rest position
    float autoAimPositioningSpeed = 1.0f;
    float aimingUpdateRate = 0.5f;
    sky::Vector3 crosshairImagePosition{0.0f}; // where the crosshair should go (screen)
    bool UseAutoAim = true;
    sky::Ref<sky::Toggle> AutoAimToggle;
    bool MoveCrosshair = true;  // set each step by the hero's brain
    bool ColorCrosshair = true; // set each step by the hero's brain
    sky::Ref<sky::SceneObject> AutoAimTarget;
    sky::Ref<sky::Camera> Camera; // the camera manager's camera when not authored
    sky::Vector3 HumanoidWeaponHoldPosition{0, 1, 0};
    sky::Vector3 ropeAimPosition{0.0f}; // the gliding crosshair point (screen)
    sky::Ref<::Player> player;
    sky::Vector3 autoAimOffset{0.0f}; // the target's aim offset in its local axes

    // The registered manager, or null.
    static TargetManager* Instance() { return instance.Get(); }
    static int chatacterLayerNumber() { return s_characterLayerNumber; }

    const sky::Vector3& RopeAimPosition() const { return ropeAimPosition; }
    // The crosshair image's present screen position (the rest position, or the view's centre, without one).
    sky::Vector3 CurrCrosshairPosition() const;
    sky::Vector3 RestPosition() const;
    // Zero without a target; else the offset turned into world space with the target's present axes.
    sky::Vector3 TargetLocalOffset() const;

    // A crosshair-aimed shot reaching as far as the weapon does, not from a humanoid's hold point.
    const CastResult& ShootFromCamera(HitEntity* owner, const sky::Vector3& scatterVector,
                                      RangedWeapon* customWeapon);
    // A crosshair-aimed shot; the final ray direction comes back in shotDirVector.
    const CastResult& ShootFromCamera(HitEntity* owner, const sky::Vector3& scatterVector,
                                      sky::Vector3& shotDirVector, float maxShotDistance,
                                      RangedWeapon* customWeapon, bool humanoidShoot);
    // From the owner's position raised by the hold offset (world axes) along the direction.
    const CastResult& ShootAt(HitEntity* owner, const sky::Vector3& direction, float maxShootDistance);
    const CastResult& ShootFromAt(HitEntity* owner, const sky::Vector3& fromPos,
                                  const sky::Vector3& direction, float maxShootDistance);
    const CastResult& CastWithRay(HitEntity* owner, const sky::Ray& ray, float maxDistance);
    sky::Ray GetCameraScreenPointToRay() const;

    void LoadAutoAim();
    void SaveAutoAim();
    void ChangeAutoAim();
    // The auto-aim search: the live damageable entity under the crosshair's rest position, friend or foe.
    void SlowUpdate();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override { AutoAimTarget = nullptr; }
    void OnDestroy() override { instance.Unregister(this); }

private:
    sky::Camera* ViewCamera() const { return Camera.Get(); }
    float FarClip() const;
    void ShowAutoAim();

    static inline SceneInstance<TargetManager> instance;
    static inline int s_characterLayerNumber = -1;
    CastResult castResult;
};
