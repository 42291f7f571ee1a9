/*
 * Turns a screen point into an aim target and into shot results. A repeating search casts through
 * the crosshair's rest point and keeps the live entity it finds. Update glides the crosshair
 * towards that target, and camera shots aim through wherever the image then stands, so auto-aim
 * bends them only by way of the crosshair. Each shot method ends in CastWithRay, which refills one
 * shared result. Start has to come first, as it finds the camera and sets both crosshair points.
 */
#include "character/TargetManager.h"

#include "camera/CameraManager.h"
#include "character/HitEntity.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "city/FactionsManager.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "foundation/BaseProfile.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "vehicles/VehicleStatus.h"

using sky::Vector3;
namespace Vec3 = sky::Vec3;

void TargetManager::Awake() {
    instance.Set(this);
    s_characterLayerNumber = sky::LayerMask::NameToLayer("Character");
}

// The search runs and the stored switch is loaded only when both the image and its rest point are
// set. Otherwise auto-aim is turned off in memory without being saved, so the stored choice
// survives.
void TargetManager::Start() {
    if (const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find())
        player = dynamic_cast<::Player*>(interactions->Player());
    if (!Camera) {
        if (const CameraManager* cameras = CameraManager::Instance()) Camera = cameras->ViewCamera.Get();
    }
    if (!CrosshairImage) sky::Log::Warning("Crosshair Image is not set!");
    if (CrosshairImage && CrosshairStart) {
        crosshairImagePosition = RestPosition();
        ropeAimPosition = crosshairImagePosition;
        InvokeRepeating("SlowUpdate", 0.0f, aimingUpdateRate, [this] { SlowUpdate(); });
        LoadAutoAim();
    } else {
        UseAutoAim = false;
    }
}

float TargetManager::FarClip() const {
    const sky::Camera* view = ViewCamera();
    return view ? view->farClipPlane : 1000.0f;
}

Vector3 TargetManager::RestPosition() const {
    if (const sky::RectTransform* start = CrosshairStart.Get()) return start->position();
    return Vector3(sky::Screen::width() * 0.5f, sky::Screen::height() * 0.5f, 0.0f);
}

Vector3 TargetManager::CurrCrosshairPosition() const {
    if (const sky::Image* image = CrosshairImage.Get()) return image->transform().position();
    return RestPosition();
}

Vector3 TargetManager::TargetLocalOffset() const {
    const sky::SceneObject* target = AutoAimTarget.Get();
    if (!target) return Vector3(0.0f);
    const sky::Transform& t = target->transform();
    return t.right() * autoAimOffset.x + t.up() * autoAimOffset.y + t.forward() * autoAimOffset.z;
}

sky::Ray TargetManager::GetCameraScreenPointToRay() const {
    const sky::Camera* view = ViewCamera();
    return view ? view->ScreenPointToRay(RestPosition()) : sky::Ray();
}

void TargetManager::SlowUpdate() {
    // Cleared first, so each early return below leaves no target instead of a stale one.
    AutoAimTarget = nullptr;
    if (!isActiveAndEnabled()) return;
    const sky::Camera* view = ViewCamera();
    if (!view) return;
    sky::RaycastHit hit;
    // The ray goes through the rest point, not the moving crosshair; otherwise a crosshair drawn
    // to a target could keep finding that same target and never let go.
    if (!sky::Physics::Raycast(view->ScreenPointToRay(RestPosition()), hit, FarClip(), AimingLayerMask))
        return;
    sky::SceneObject* object = hit.collider->sceneObject();
    const HitEntity* entity = object->GetComponent<HitEntity>();
    if (!entity || entity->IsDead()) return;
    AutoAimTarget = object;
    autoAimOffset = entity->NpcShootVectorOffset;
}

void TargetManager::Update() {
    sky::Image* image = CrosshairImage.Get();
    const float dt = sky::Time::deltaTime();
    // The glide uses the goal set by the previous Update, since the new one is computed further
    // down. Each frame covers a share of the remaining way: at speed 1 and a 0.02 s frame that is
    // 2 percent, so a gap of 100 pixels shrinks to 98.
    ropeAimPosition = Vec3::Lerp(ropeAimPosition, crosshairImagePosition, autoAimPositioningSpeed * dt);
    if (UseAutoAim && image) image->transform().SetPosition(ropeAimPosition);
    if (HideCrosshair) {
        if (image) image->SetEnabled(false);
        return;
    }
    if (image) image->SetEnabled(true);
    const sky::SceneObject* target = AutoAimTarget.Get();
    const sky::Camera* view = ViewCamera();
    sky::Color color = CrosshairColor;
    if (target) {
        crosshairImagePosition =
            MoveCrosshair && view
                ? view->WorldToScreenPoint(target->transform().position() + TargetLocalOffset())
                : RestPosition();
        if (ColorCrosshair && UseAutoAim) color = sky::Color::Red();
    } else {
        crosshairImagePosition = RestPosition();
    }
    if (image) image->color = color;
}

const CastResult& TargetManager::ShootFromCamera(HitEntity* owner, const Vector3& scatterVector,
                                                 RangedWeapon* customWeapon) {
    Vector3 direction(0.0f);
    return ShootFromCamera(owner, scatterVector, direction,
                           customWeapon ? customWeapon->AttackDistance : 0.0f, customWeapon, false);
}

const CastResult& TargetManager::ShootFromCamera(HitEntity* owner, const Vector3& scatterVector,
                                                 Vector3& shotDirVector, float maxShotDistance,
                                                 RangedWeapon* customWeapon, bool humanoidShoot) {
    const float farClip = FarClip();
    if (maxShotDistance <= 0.0f) maxShotDistance = farClip;
    RangedWeapon* weapon = customWeapon;
    if (!weapon) {
        const ::Player* hero = player.Get();
        const WeaponController* controller = hero ? hero->WeaponController() : nullptr;
        weapon = controller ? dynamic_cast<RangedWeapon*>(controller->CurrentWeapon()) : nullptr;
    }
    const sky::Transform* muzzle = weapon && weapon->Muzzle ? &weapon->Muzzle->transform() : nullptr;

    // The crosshair ray fixes where the shot goes. It looks past the shooter's own body: the chase camera
    // sits behind him, and an aim point on his back would turn the shot away from the crosshair.
    const sky::Camera* view = ViewCamera();
    const sky::Ray aimRay = view ? view->ScreenPointToRay(CurrCrosshairPosition()) : sky::Ray();
    // With nothing hit, the aim point lies at the far clip distance on the crosshair ray, so the
    // shot still has a direction.
    Vector3 aimPoint = aimRay.GetPoint(farClip);
    float nearest = farClip;
    for (const sky::RaycastHit& hit :
         sky::Physics::RaycastAll(aimRay.origin, aimRay.direction, farClip, ShootingLayerMask)) {
        // Keeps the nearest hit without relying on the order of the list. Hits at 9, 3 and 6, with
        // the owner's own body at 3, leave 6. The parent search also catches colliders on the
        // owner's child objects.
        if (hit.distance >= nearest) continue;
        if (owner && hit.collider->sceneObject()->GetComponentInParent<::HitEntity>() == owner) continue;
        nearest = hit.distance;
        aimPoint = hit.point;
    }

    // Where it leaves from: the muzzle's side offset at hold height on the owner's centre plane, the muzzle
    // itself, or, without a muzzle, the owner's hold point.
    Vector3 start = aimRay.origin;
    if (muzzle && humanoidShoot && owner) {
        const sky::Transform& t = owner->transform();
        // Only the sideways part of the muzzle is kept: a muzzle at local (0.3, 1.4, 0.8) with a
        // hold height of 1 starts the shot at local (0.3, 1, 0). The muzzle's height and forward
        // reach, which change with the pose, have no effect on the start.
        start = t.TransformPoint(
            Vector3(t.InverseTransformPoint(muzzle->position()).x, HumanoidWeaponHoldPosition.y, 0.0f));
    } else if (muzzle) {
        start = muzzle->position();
    } else if (owner) {
        start = owner->transform().TransformPoint(Vector3(0.0f, HumanoidWeaponHoldPosition.y, 0.0f));
    }

    // Aimed from the start to the aim point, not along the camera ray, so the shot meets the
    // crosshair although it leaves from another place.
    Vector3 direction = Vec3::Normalized(aimPoint - start);
    // An aim point behind the muzzle (close behind the shooter) would send the shot backwards.
    if (muzzle && !weapon->IgnoreMuzzleDirection && Vec3::Dot(direction, muzzle->forward()) < 0.0f)
        direction = view ? view->transform().forward() : muzzle->forward();
    // Scatter is added to a unit vector, so its length sets the spread: 0.1 across the direction
    // turns the shot by about 5.7 degrees.
    direction = Vec3::Normalized(direction + scatterVector);
    shotDirVector = direction;
    return CastWithRay(owner, sky::Ray(start, direction), maxShotDistance);
}

const CastResult& TargetManager::ShootAt(HitEntity* owner, const Vector3& direction, float maxShootDistance) {
    const Vector3 from = owner ? owner->transform().position() + HumanoidWeaponHoldPosition : Vector3(0.0f);
    return ShootFromAt(owner, from, direction, maxShootDistance);
}

const CastResult& TargetManager::ShootFromAt(HitEntity* owner, const Vector3& fromPos,
                                             const Vector3& direction, float maxShootDistance) {
    return CastWithRay(owner, sky::Ray(fromPos, direction), maxShootDistance);
}

// The result is first filled as a miss and then upgraded step by step, so each return leaves a
// complete answer. A wall gives Default without an entity; the shooter himself gives Default with
// the object but no entity; a dead or friendly entity gives Default with the entity; only a live
// one that isn't friendly gives Enemy.
const CastResult& TargetManager::CastWithRay(HitEntity* owner, const sky::Ray& ray, float maxDistance) {
    if (maxDistance <= 0.0f) maxDistance = FarClip();
    CastResult& r = castResult;
    r.TargetObject = nullptr;
    r.HitEntity = nullptr;
    r.TargetType = TargetType::None;
    r.HitVector = ray.direction;
    r.RayLength = maxDistance;
    r.HitPosition = ray.GetPoint(maxDistance);
    sky::RaycastHit hit;
    // Trigger volumes (sensors, kick and pick-up boxes) don't stop a bullet.
    if (Vec3::SqrMagnitude(ray.direction) == 0.0f ||
        !sky::Physics::Raycast(ray, hit, maxDistance, ShootingLayerMask,
                               sky::QueryTriggerInteraction::Ignore))
        return r;
    sky::SceneObject* object = hit.collider->sceneObject();
    r.TargetObject = object;
    r.TargetType = TargetType::Default;
    r.HitPosition = hit.point;
    r.RayLength = Vec3::Distance(hit.point, ray.origin);
    ::HitEntity* entity = object->GetComponent<::HitEntity>();
    if (entity && entity == owner) return r; // a shooter never hits himself
    r.HitEntity = entity;
    if (!entity || entity->IsDead()) return r;
    const Faction ownerFaction = owner ? owner->Faction : Faction::NoneFaction;
    if (FactionsManager::RelationsOrNeutral(ownerFaction, entity->Faction) == Relations::Friendly) return r;
    r.TargetType = TargetType::Enemy;
    // An unknown layer is -1, and shifting by a negative count below would be undefined.
    if (!dynamic_cast<VehicleStatus*>(entity) || s_characterLayerNumber < 0) return r;
    // A bullet into a vehicle goes on a little way and may find the people inside.
    sky::RaycastHit inside;
    // This second ray starts at the vehicle's surface with its own range, so with a shot range of
    // 50 and a vehicle hit at 49, a person can be found up to 53 along the ray.
    if (!sky::Physics::Raycast(hit.point, ray.direction, inside, VehiclePierceRange,
                               1 << s_characterLayerNumber, sky::QueryTriggerInteraction::Ignore))
        return r;
    ::HitEntity* person = inside.collider->sceneObject()->GetComponent<::HitEntity>();
    if (!person || person == owner || person->IsDead()) return r;
    if (FactionsManager::RelationsOrNeutral(ownerFaction, person->Faction) == Relations::Friendly) return r;
    // TargetObject and RayLength go on describing the vehicle; only the point and the entity
    // become the person's.
    r.HitPosition = inside.point;
    r.HitEntity = person;
    return r;
}

void TargetManager::LoadAutoAim() {
    UseAutoAim = BaseProfile::ResolveValue<bool>(AutoAimKey, true);
    ShowAutoAim();
}

void TargetManager::SaveAutoAim() {
    BaseProfile::StoreValue(UseAutoAim, AutoAimKey);
}

void TargetManager::ShowAutoAim() {
    if (sky::Toggle* toggle = AutoAimToggle.Get()) toggle->SetIsOnWithoutNotify(UseAutoAim);
}

void TargetManager::ChangeAutoAim() {
    UseAutoAim = !UseAutoAim;
    ShowAutoAim();
    // Update moves the image only while auto-aim is on, so switching off must put it back at rest
    // or it would stay where the glide left it.
    if (sky::Image* image = CrosshairImage.Get()) image->transform().SetPosition(RestPosition());
    SaveAutoAim();
}
