/*
 * Swaps an animated body for a physics ragdoll and back-fills everything around that swap: damage,
 * knock-downs, weapon requests, swimming and step sounds. FixedUpdate drives the timed work, while
 * hits, hard contacts and excess speed lead to ReplaceOnRagdoll. Its short forms end in the one
 * taking a ragdoll reference, which poses the ragdoll, switches the body off, then either sets a
 * removal time or attaches a get-up controller. ClearCurrentRagdoll releases the ragdoll and
 * forgets it. Awake has to run before the first FixedUpdate, because it creates the slow-update
 * timer used there without a null test.
 */
#include "character/Human.h"

#include "camera/CameraManager.h"
#include "character/AnimationController.h"
#include "character/EntityManager.h"
#include "character/Player.h"
#include "character/PlayerDieManager.h"
#include "character/PlayerManager.h"
#include "character/SurfaceSensor.h"
#include "city/RagdollDrowning.h"
#include "city/RagdollWakeUper.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "foundation/PoolManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

namespace {

// Counting lets overlapping requests coexist: on, on, off leaves 1, so the state still holds until
// the second off. The floor at 0 keeps a surplus off from swallowing the next on.
void CountSwitch(int& count, bool on) {
    count = on ? count + 1 : std::max(count - 1, 0);
}

bool IsHero(const Human* h) {
    return dynamic_cast<const Player*>(h) != nullptr;
}

} // namespace

// ---------------------------------------------------------------- set-up

void Human::Awake() {
    HitEntity::Awake();
    slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, 1.0f);
    lastPosition = transform().position();
    // The layer numbers are static, so one successful lookup serves all bodies; a negative value
    // means not resolved yet.
    if (chatacterLayerNumber < 0) chatacterLayerNumber = sky::LayerMask::NameToLayer("Character");
    if (bigDynamicLayerNumber < 0) bigDynamicLayerNumber = sky::LayerMask::NameToLayer("BigDynamic");
    if (!RagdollWakeUper.empty() && PoolManager::HasInstance())
        PoolManager::Instance().InitPoolingPrefab(RagdollWakeUper, 2);
}

// The second argument is ignored: the base is always told true.
void Human::Initialization(bool setUpHealth, bool) {
    HitEntity::Initialization(setUpHealth, true);
    if (!rootModel) {
        // The visible model is the child that carries its own animator.
        sky::SceneObject* found = nullptr;
        // The body's own animator is skipped. The loop does not stop at a match, so with several
        // animated children the last one becomes the model.
        for (sky::Animator* a : sceneObject()->GetComponentsInChildren<sky::Animator>(true))
            if (a->sceneObject() != sceneObject()) found = a->sceneObject();
        rootModel = found;
    }
    InitializationWithoutHPAndAnimator();
    if (!AudioSource) AudioSource = GetComponent<sky::AudioSource>();
    if (!AudioSource) {
        // A source added here has playOnAwake off, so it stays silent until Footsteps starts it.
        AudioSource = sceneObject()->AddComponent<sky::AudioSource>();
        AudioSource->playOnAwake = false;
    }
}

void Human::InitializationWithoutHPAndAnimator() {
    animController = GetComponent<AnimationController>();
}

// Restarts speed measurement whenever the body is switched on. A body that reappears 100 units
// from where it was switched off would otherwise seem to have covered that distance in one
// interval and be knocked down at once.
void Human::OnEnable() {
    lastPosition = transform().position();
    checkSpeedTimer = CheckSpeedTime;
    if (!animController) animController = GetComponent<AnimationController>();
}

void Human::Init() {
    Health->Setup();
    // Listeners from the body's previous use must go, or they would also be told of the next
    // death.
    DiedEvent.Clear();
    Dead = false;
    EntityManager::Instance().Register(this);
}

void Human::DeInit() {
    ClearCurrentRagdoll();
}

sky::RigidBody* Human::MainRigidbody() {
    if (!mainRigidbody) mainRigidbody = GetComponent<sky::RigidBody>();
    return mainRigidbody.Get();
}

// ---------------------------------------------------------------- counted invulnerability

void Human::SetRDCollInvul(bool value) {
    CountSwitch(rdCollInvulCount, value);
}

void Human::SetRDExpInvul(bool value) {
    CountSwitch(rdExpInvulCount, value);
}

// Moves both counters by one, so each true needs its own false. If collision invulnerability was
// already counted once, a full on and off takes it 1, 2, 1 and it stays in force, while the
// explosion count returns to 0.
void Human::SetRDFullInvul(bool value) {
    SetRDCollInvul(value);
    SetRDExpInvul(value);
}

// ---------------------------------------------------------------- every step

void Human::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
    AnimationController* motor = animController.Get();
    // Without a motor or sensor the last known water state is kept.
    if (motor && motor->SurfaceSensor) IsInWater = motor->SurfaceSensor->InWater();
    // Zero means no removal is scheduled, so it is tested before the clock and restored after the
    // removal.
    if (DestroyRagdollTime != 0.0f && sky::Time::time() >= DestroyRagdollTime) {
        ClearCurrentRagdoll();
        DestroyRagdollTime = 0.0f;
    }
}

void Human::SlowUpdate() {
    VelocityCheck();
}

// Measures horizontal speed between two slow updates; height is left out, so a plain fall does not
// count. Moving 30 units in 1 second gives 30, above MinVelocityToFall (22), and knocks the body
// down; 20 units does not. An interval of zero counts as standing still.
void Human::VelocityCheck() {
    const Vector3 now = transform().position();
    const float elapsed = slowUpdateProc->DeltaTime();
    const Vector3 moved(now.x - lastPosition.x, 0.0f, now.z - lastPosition.z);
    const float speed = elapsed > 0.0f ? Vec3::Magnitude(moved) / elapsed : 0.0f;
    // Stored before the grace-period return, so the first real check covers just its own interval
    // and not the whole grace period.
    lastPosition = now;
    if (checkSpeedTimer > 0.0f) {
        checkSpeedTimer -= elapsed;
        return;
    }
    if (speed > MinVelocityToFall && !RDCollInvul()) ReplaceOnRagdoll(true, false);
}

// Meant to be called every frame, since the damage is scaled by the frame time: at 10 per second
// and a multiplier of 1, half a second under water costs 5. The water height is not used.
void Human::Drowning(float, float drowningDamageMult) {
    if (Dead) return;
    OnHit(DamageType::Water, nullptr, DamagePerDrow * drowningDamageMult * sky::Time::deltaTime(), Vec3::zero,
          Vec3::zero);
}

void Human::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vector3& hitPos,
                  const Vector3& hitVector, float defenceReduction) {
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    // Hits without an owner, such as drowning and collisions here, raise no alarm.
    if (owner) EntityManager::Instance().OverallAlarm(owner, this, transform().position(), AlarmShoutRange);
}

void Human::OnDie() {
    HitEntity::OnDie();
    // A body already lying in the pool must not drop pick-ups or be returned a second time.
    if (InPool()) return;
    DropPickup();
    OnDieSpecific();
}

// Pool membership is read from the hierarchy: a pooled object sits somewhere below the pool
// manager.
bool Human::InPool() const {
    if (!PoolManager::HasInstance()) return false;
    return transform().IsChildOf(&PoolManager::Instance().transform());
}

void Human::OnDieSpecific() {
    // A body that dies while already a ragdoll keeps that one. Otherwise it gets a final ragdoll,
    // which drowns if the body was in water; this has to happen before the body itself goes to the
    // pool.
    if (!currentRagdoll) ReplaceOnRagdoll(false, IsInWater);
    if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(sceneObject());
}

void Human::DropPickup() {
    // The pick-ups a dead body leaves join with the pick-up manager's drops.
}

// Returns the body's own state object, so the next call overwrites what an earlier caller still
// refers to. The gun type is filled in even without an attack request, the melee type just during
// one. With no weapon in hand both casts give null and the reset values stand: Hand, no aim, no
// attack.
AttackState& Human::UpdateAttackState(bool attack) {
    AttackState& a = attackState;
    a.Aim = false;
    a.CanAttack = false;
    a.MeleeAttackState = MeleeAttackState::None;
    a.RangedAttackState = RangedAttackState::None;
    a.RangedWeaponType = RangedWeaponType::None;
    a.MeleeWeaponType = MeleeWeaponType::Hand;
    const ::WeaponController* controller = WeaponController();
    Weapon* weapon = controller ? controller->CurrentWeapon() : nullptr;
    auto* gun = dynamic_cast<RangedWeapon*>(weapon);
    if (gun) a.RangedWeaponType = gun->RangedWeaponType;
    if (!attack) return a;
    if (gun) {
        // A gun aims for as long as attack is requested, but may fire only when it reports Shoot.
        a.Aim = true;
        a.RangedAttackState = gun->GetRangedAttackState();
        a.CanAttack = a.RangedAttackState == RangedAttackState::Shoot;
    } else if (auto* melee = dynamic_cast<MeleeWeapon*>(weapon)) {
        a.MeleeWeaponType = melee->MeleeType;
        // Between blows the body keeps its aim in Idle but may not strike.
        if (melee->IsOnCooldown()) {
            a.MeleeAttackState = MeleeAttackState::Idle;
            a.Aim = true;
        } else {
            // The cast relies on the weapon's state values matching those of MeleeAttackState.
            a.MeleeAttackState = static_cast<MeleeAttackState>(melee->GetMeleeAttackState());
            if (a.MeleeAttackState != MeleeAttackState::None && a.MeleeAttackState != MeleeAttackState::Idle)
                a.Aim = a.CanAttack = true;
        }
    }
    return a;
}

// Inside the class this method hides the type of the same name, hence the leading :: wherever the
// type is meant. The cached reference is mutable so that const queries can fill it; a failed
// lookup is tried again on the next call.
WeaponController* Human::WeaponController() const {
    if (!weaponController) weaponController = GetComponent<::WeaponController>();
    return weaponController.Get();
}

WeaponArchetype Human::GetWeaponType() const {
    const ::WeaponController* controller = WeaponController();
    const Weapon* weapon = controller ? controller->CurrentWeapon() : nullptr;
    // A controller with nothing in hand also counts as Melee.
    return weapon ? weapon->Archetype : WeaponArchetype::Melee;
}

RangedWeaponType Human::GetRangedWeaponType() const {
    const ::WeaponController* controller = WeaponController();
    const auto* gun = controller ? dynamic_cast<const RangedWeapon*>(controller->CurrentWeapon()) : nullptr;
    return gun ? gun->RangedWeaponType : RangedWeaponType::None;
}

bool Human::ChangeTypeOfWeapon(WeaponArchetype archetype) {
    ::WeaponController* controller = WeaponController();
    return controller && controller->ActivateWeaponByType(archetype);
}

bool Human::CheckWeaponAmmoExist() const {
    const ::WeaponController* controller = WeaponController();
    const auto* gun = controller ? dynamic_cast<const RangedWeapon*>(controller->CurrentWeapon()) : nullptr;
    return !gun || gun->AmmoCount() > 0;
}

void Human::Attack() {
    if (::WeaponController* controller = WeaponController()) controller->Attack();
}

void Human::Attack(const Vector3& direction) {
    if (::WeaponController* controller = WeaponController()) controller->Attack(direction);
}

void Human::Aim(bool aim) {
    ::WeaponController* controller = WeaponController();
    if (!controller) return;
    if (aim)
        controller->Aim();
    else
        controller->Hold();
}

void Human::CheckReloadOnWakeUp() {
    if (::WeaponController* controller = WeaponController()) controller->CheckReloadOnWakeUp();
}

// ---------------------------------------------------------------- swimming and footsteps

void Human::Swim() {
    AnimationController* motor = animController.Get();
    if (!motor || !motor->SurfaceSensor) return;
    Vector3 p = transform().position();
    const float target = motor->SurfaceSensor->CurrWaterSurfaceHeight() + SwimOffset;
    // Closes a share of the gap each frame. With the surface at 0, the offset -1.6 and a body at
    // -0.6, a frame of 0.02 s covers 5 * 0.02 = 0.1 of the gap and moves it to -0.7. The clamp
    // stops a long frame from overshooting.
    p.y += (target - p.y) * sky::Mathf::Clamp01(SwimLerpMult * sky::Time::deltaTime());
    transform().SetPosition(p);
    ::WeaponController* weapons = WeaponController();
    const Weapon* inHand = weapons ? weapons->CurrentWeapon() : nullptr;
    // The weapon in hand is recognised by its object's name, so the fists are not activated again
    // on every call.
    if (weapons && (!inHand || inHand->sceneObject()->name() != "Fists")) weapons->ActivateFists();
}

// Starts a clip when the source is idle; while it plays, a countdown that runs faster with
// stronger movement decides when the next clip is layered on.
void Human::Footsteps() {
    AnimationController* motor = animController.Get();
    sky::AudioSource* source = AudioSource.Get();
    if (!motor || !source || !motor->SurfaceSensor) return;
    const SurfaceSensor& sensor = *motor->SurfaceSensor;
    if (!sensor.AboveGround() && !sensor.InWater()) return;

    float rate = 2.0f * std::max(std::fabs(motor->GetForwardAmount()), std::fabs(motor->GetStrafeAmount()));
    // Weak input is slowed by a further factor of 4: an amount of 0.25 gives 0.5, then 0.125, and
    // still sounds, while 0.15 gives 0.3, then 0.075, and falls under the cut-off below. An amount
    // of 0.5 gives 1.0 and is left alone.
    if (rate <= 0.6f) rate /= lowInputMultiplier;
    if (rate <= 0.1f) return;

    const std::vector<std::shared_ptr<sky::AudioClip>>& clips = IsInWater ? SwimSplashes : footsteps;
    // A reference, so the advance made further down is seen when the clip is picked.
    int& index = IsInWater ? SplashIndex : footstepIndex;
    // Nothing to play in this medium: nothing plays and nothing advances.
    if (clips.empty()) return;
    if (!source->isPlaying()) {
        source->clip = clips[static_cast<size_t>(index) % clips.size()];
        source->Play();
        timeToClipEnd = source->clip->length();
        return;
    }
    // At rate 2 a clip of 0.5 s makes way for the next after 0.25 s.
    timeToClipEnd -= rate * sky::Time::deltaTime();
    if (timeToClipEnd > 0.0f) return;
    if (!footsteps.empty()) footstepIndex = (footstepIndex + 1) % static_cast<int>(footsteps.size());
    if (!SwimSplashes.empty()) SplashIndex = (SplashIndex + 1) % static_cast<int>(SwimSplashes.size());
    timeToClipEnd = source->clip ? source->clip->length() : 0.0f;
    // The index needs no modulo here: the list is not empty, so its index was wrapped just above.
    source->PlayOneShot(clips[static_cast<size_t>(index)]);
}

// ---------------------------------------------------------------- knock-downs

void Human::OnCollisionEnter(const sky::Collision& collision) {
    if (RagdollWakeUper.empty() || IsInWater || collision.contacts.empty()) return;
    const sky::ContactPoint& contact = collision.contacts.front();
    float d = Vec3::Dot(collision.relativeVelocity, contact.normal);
    const sky::SceneObject* other = collision.collider ? collision.collider->sceneObject() : nullptr;
    if (other && other->layer() == bigDynamicLayerNumber && !IsHero(this))
        d *= OnBigDynamicCollisionForceCounter;
    if (Vec3::Dot(transform().forward(), Vec3::Normalized(collision.relativeVelocity)) > 0.2f)
        d *= OnBackCollisionRelativeForceCouter;
    // Whichever way the bodies meet, a hard contact hurts: it never heals.
    const float damage = std::fabs(d);
    if (damage < OnCollisionKnockingTreshold) return;
    // The driver of a vehicle that hit becomes the owner once vehicles carry their damage state.
    OnHit(DamageType::Collision, nullptr, damage, contact.point, Vec3::Normalized(contact.normal));
    OnCollisionSpecific();
}

// Runs after the hit has been dealt, which may have been fatal, so Dead is tested first. Collision
// invulnerability prevents the knock-down here but not the damage.
void Human::OnCollisionSpecific() {
    if (Dead || RDCollInvul()) return;
    ReplaceOnRagdoll(true, false);
}

// ---------------------------------------------------------------- ragdoll

sky::Transform* Human::GetHipsTransform(sky::SceneObject* model) {
    if (!model) return nullptr;
    sky::SceneObject* h = model->FindPath("metarig/hips");
    return h ? &h->transform() : nullptr;
}

sky::Transform* Human::GetRagdollHips() const {
    return GetHipsTransform(currentRagdoll.Get());
}

sky::Transform* Human::GetHips() {
    if (!hips && rootModel) hips = rootModel->FindPath("metarig/hips");
    return hips ? &hips->transform() : nullptr;
}

sky::Transform* Human::GetMetarig() {
    if (!metarig && rootModel) metarig = rootModel->FindPath("metarig");
    return metarig ? &metarig->transform() : nullptr;
}

void Human::ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) {
    // The car/robot body falls only for good, and never in car form.
    if (IsTransformer && canWakeUp) return;
    sky::SceneObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll, isDrowning);
}

// The impulse goes to the hips once the swap is complete. If no ragdoll could be obtained the
// pointer stays null and the force is dropped.
void Human::ReplaceOnRagdoll(bool canWakeUp, const Vector3& forceVector, bool isDrowning) {
    if (IsTransformer && canWakeUp) return;
    sky::SceneObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll, isDrowning);
    if (!ragdoll) return;
    sky::SceneObject* hipsBone = ragdoll->FindDeep("hips");
    if (!hipsBone) hipsBone = ragdoll->FindPath("metarig/hips");
    if (hipsBone)
        if (auto* body = hipsBone->GetComponent<sky::RigidBody>())
            body->AddForce(forceVector, sky::ForceMode::Impulse);
}

// Does the actual swap for the other two forms and reports the ragdoll through initRagdoll, which
// is left untouched when there is none.
void Human::ReplaceOnRagdoll(bool canWakeUp, sky::SceneObject*& initRagdoll, bool isDrowning) {
    const bool hero = IsHero(this);
    // A final fall may have its own ragdoll for the kind of damage that caused it; an empty name
    // leads to the player manager's ragdoll below.
    if (!canWakeUp && !IsTransformer)
        if (PlayerDieManager* deaths = PlayerDieManager::Instance())
            _specificRagdoll = deaths->GetSpecificRagdoll(LastDamageType);

    if (!currentRagdoll) {
        if (!_specificRagdoll.empty() && PoolManager::HasInstance())
            currentRagdoll = PoolManager::Instance().GetFromPool(_specificRagdoll);
        else if (PlayerManager* pm = PlayerManager::Find())
            currentRagdoll = pm->PlayerRagdoll();
    }
    sky::SceneObject* ragdoll = currentRagdoll.Get();
    // Leaves before anything on the body has changed, so without a ragdoll it stays active and
    // visible.
    if (!ragdoll) return;
    ragdoll->transform().SetPositionAndRotation(transform().position(), transform().rotation());

    // Caps the launch: damage 50 counts as 35, and 35 / 5 gives 7 times the hit vector, while
    // damage 10 gives 2. This must precede the pose copy, which hands velocityDamage to the
    // ragdoll's rigid bodies.
    LastDamage = std::min(LastDamage, VelocityTreshold);
    velocityDamage = LastHitVector * LastDamage / VelocityReduction;

    // Posed while inactive, so the ragdoll appears already in the model's stance.
    ragdoll->SetActive(false);
    if (sky::SceneObject* model = rootModel.Get())
        CopyTransformRecurse(model->transform(), ragdoll->transform());
    ragdoll->SetActive(true);
    // Made a sibling of the body; as its child it would be switched off together with the body
    // just below.
    ragdoll->SetParent(sceneObject()->parent());
    initRagdoll = ragdoll;

    sceneObject()->SetActive(false);
    // Motion and animation state are cleared so that the body does not resume them when it is
    // switched on again.
    if (sky::RigidBody* body = MainRigidbody()) body->SetVelocity(Vec3::zero);
    if (AnimationController* motor = animController.Get()) motor->Reset();

    if (isDrowning) {
        auto* drowning = ragdoll->AddComponent<::RagdollDrowning>();
        // Remembered because the ragdoll is reused: ClearCurrentRagdoll has to remove this
        // component again.
        ragdollDrowning = drowning;
        AnimationController* motor = animController.Get();
        const float surface = motor && motor->SurfaceSensor ? motor->SurfaceSensor->CurrWaterSurfaceHeight()
                                                            : WaterSensor::defaultSurfaceHeight;
        sky::SceneObject* hipsBone = ragdoll->FindPath("metarig/hips");
        drowning->Init(hipsBone ? hipsBone->GetComponent<sky::RigidBody>() : nullptr, surface);
    }

    if (hero) {
        CameraManager* director = CameraManager::Instance();
        if (director) director->SetCameraTarget(GetRagdollHips());
        if (!canWakeUp) {
            if (director) director->SetMode(Modes::Type::Dead);
            // A final ragdoll leaves here, before the get-up controller is considered; with
            // DestroyTime at 0 no removal is scheduled.
            if (DestroyTime > 0.0f) DestroyRagdollTime = sky::Time::time() + DestroyTime;
            return;
        }
        if (director)
            if (CameraMode* mode = director->GetCurrentCameraMode()) mode->SetCameraConfigMode("Ragdoll");
    } else if (!canWakeUp) {
        if (DestroyTime > 0.0f) DestroyRagdollTime = sky::Time::time() + DestroyTime;
        return;
    }

    if (RagdollWakeUper.empty()) return;
    ::RagdollWakeUper* wakeUper = ragdoll->GetComponentInChildren<::RagdollWakeUper>(true);
    if (!wakeUper && PoolManager::HasInstance()) {
        sky::Transform* hipsBone = GetRagdollHips();
        wakeUper = PoolManager::Instance().GetFromPool<::RagdollWakeUper>(RagdollWakeUper);
        if (wakeUper && hipsBone) {
            wakeUper->sceneObject()->SetParent(hipsBone->sceneObject(), false);
            wakeUper->transform().SetLocalPosition(Vec3::zero);
        }
    }
    // The controller receives the switched-off body together with its present health, defence and
    // faction.
    if (wakeUper) wakeUper->Init(sceneObject(), Health->Max, Health->Current, Defence, Faction);
}

void Human::CopyTransformRecurse(sky::Transform& source, sky::Transform& ragdoll) {
    CopyTransformRecurse(source, ragdoll, LayerNumber, velocityDamage);
}

// Walks the ragdoll's tree, parent before child, because moving a parent also moves what hangs
// below it. A part without a namesake directly under the matching source part keeps its pose, and
// so does its whole branch. All rigid bodies get the same velocity, so the ragdoll sets off as one
// piece.
void Human::CopyTransformRecurse(sky::Transform& source, sky::Transform& ragdoll, int layer,
                                 const Vector3& velocity) {
    ragdoll.SetPosition(source.position());
    ragdoll.SetRotation(source.rotation());
    ragdoll.SetLocalScale(source.localScale());
    ragdoll.sceneObject()->SetLayer(layer);
    if (auto* body = ragdoll.sceneObject()->GetComponent<sky::RigidBody>()) body->SetVelocity(velocity);
    for (int i = 0; i < ragdoll.childCount(); ++i) {
        sky::Transform* part = ragdoll.GetChild(i);
        sky::SceneObject* match = source.sceneObject()->FindChild(part->sceneObject()->name());
        if (match) CopyTransformRecurse(match->transform(), *part, layer, velocity);
    }
}

// A ragdoll taken for a particular damage type goes back to the pool and its name is cleared; the
// player manager's ragdoll is merely switched off for the next fall. Calling this without a
// ragdoll does nothing.
void Human::ClearCurrentRagdoll() {
    sky::SceneObject* ragdoll = currentRagdoll.Get();
    if (!ragdoll) return;
    if (!_specificRagdoll.empty()) {
        if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(ragdoll);
        _specificRagdoll.clear();
    } else {
        ragdoll->SetActive(false);
    }
    if (::RagdollDrowning* drowning = ragdollDrowning.Get()) sky::Destroy(drowning);
    ragdollDrowning = nullptr;
    currentRagdoll = nullptr;
}
