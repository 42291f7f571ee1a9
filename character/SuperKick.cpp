/*
 * Runs the kick from target to impact. Trigger callbacks hold one target, the fixed step checks
 * ground, distance and cooldown, and the frame update shows the button and reads the input. A
 * press spends stamina, starts the animation and schedules Kick() by name; when that fires, it
 * offers the target to a chain of handlers, from person to loose prop, until one accepts it. The
 * shared isInKickState is raised at the press and must be lowered on each way out, since entering
 * a vehicle waits for it.
 */
#include "character/SuperKick.h"

#include "character/AnimationController.h"
#include "character/Human.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "character/StatsManager.h"
#include "city/BaseNPC.h"
#include "city/BodyPartDamageReciever.h"
#include "city/DummyDriver.h"
#include "city/HumanoidStatusNPC.h"
#include "city/RagdollDamageReciever.h"
#include "city/RagdollStatus.h"
#include "city/RagdollWakeUper.h"
#include "city/SmartHumanoidController.h"
#include "controls/Controls.h"
#include "foundation/PointSoundManager.h"
#include "foundation/PseudoDynamicObject.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/DrivableVehicle.h"

using sky::SceneObject;
using sky::Vector3;

namespace {
// Awake, Invoke and CancelInvoke must all use this same name, or the delayed hit is neither found
// nor cancelled.
constexpr const char* KickHandler = "Kick";
constexpr const char* AbilityTrigger = "DoAbility";
constexpr const char* HipsName = "hips";
// Ten times the default kickDamage, and dealt only to ragdoll bones.
constexpr float RagdollFinishingDamage = 1000.0f;
} // namespace

void SuperKick::Awake() {
    SetHandler(KickHandler, [this] { Kick(); });
}

void SuperKick::Start() {
    animationController = GetComponentInParent<AnimationController>();
    const PlayerManager* players = PlayerManager::Find();
    // The manager's hero is preferred; a Player above this object is the fallback when the manager
    // or its hero is missing.
    player = players ? dynamic_cast<::Player*>(players->Player()) : nullptr;
    if (!player) player = GetComponentInParent<::Player>();
}

void SuperKick::OnDisable() {
    // A kicker switched off mid-kick neither hits later nor keeps vehicles locked.
    CancelInvoke(KickHandler);
    Reset();
}

bool SuperKick::KickConditions() const {
    // The flags come from different places: the trigger sets isAbleToKick, the fixed step sets
    // ground and distance, and the frame update sets stamina. The timer starts at 0 and must be
    // below it, so no kick is possible before the first fixed step.
    const ::Player* hero = player.Get();
    return isAbleToKick && isGrounded && isEnoughStamina && isEnoughClose && hero && !hero->MoveToCar &&
           hero->isActiveAndEnabled() && kickTimer < 0.0f;
}

void SuperKick::Reset() {
    isAbleToKick = false;
    isInKickState = false;
    if (SceneObject* button = SuperKickButton.Get()) button->SetActive(false);
    // Kept in line with the hidden button, so that EnableButton sees a change and shows it again.
    buttonShown = false;
}

// ---------------------------------------------------------------- the target

void SuperKick::OnTriggerStay(sky::Collider* other) {
    // Only things standing in the volume count, not the sensors and volumes of other bodies.
    if (lastTarget || !other || other->isTrigger()) return;
    // The target is held until it leaves the volume, goes out of range or becomes inactive; others
    // in the volume are ignored meanwhile.
    lastTarget = other->sceneObject();
    hitPosition = lastTarget->transform().position();
    isAbleToKick = true;
}

void SuperKick::OnTriggerExit(sky::Collider* other) {
    if (!other || other->sceneObject() != lastTarget.Get()) return;
    DropTarget();
    // Vehicles are unlocked at once, but a scheduled Kick() still runs and hits whatever target is
    // held by then.
    isInKickState = false;
}

void SuperKick::DropTarget() {
    lastTarget = nullptr;
    isAbleToKick = false;
}

// ---------------------------------------------------------------- each step and frame

void SuperKick::FixedUpdate() {
    GroundCheck();
    DistanceCheck();
    // Runs on below zero after the cooldown; the conditions only look at the sign.
    kickTimer -= sky::Time::fixedDeltaTime();
}

void SuperKick::GroundCheck() {
    const AnimationController* motor = animationController.Get();
    const ::Player* hero = player.Get();
    // Without a motor the hero counts as off the ground, and swimming blocks the kick even when
    // the motor reports ground.
    isGrounded = motor && motor->IsGrounded() && !(hero && hero->IsSwiming);
}

void SuperKick::DistanceCheck() {
    // isAbleToKick still set without a target means the target has vanished, so the check goes on
    // and clears it.
    if (!lastTarget && !isAbleToKick) return;
    SceneObject* target = lastTarget.Get();
    // A target that left the world (a body swapped for its ragdoll, a copy back in its pool) sends no exit.
    if (!target || !target->activeInHierarchy()) {
        DropTarget();
        return;
    }
    const ::Player* hero = player.Get();
    // Measured from the hero, not from the volume in front of him, whenever the hero is known.
    const Vector3 from = hero ? hero->transform().position() : transform().position();
    distance = sky::Vec3::Distance(target->transform().position(), from);
    isEnoughClose = distance <= MaxKickDistance;
    if (!isEnoughClose) DropTarget();
}

void SuperKick::Update() {
    EnableButton();
    KickProcessing();
    // Comes last, so the button and the input work with the stamina result of the previous frame
    // or of Start-up, which is false.
    StaminaProcessing(false);
}

void SuperKick::EnableButton() {
    const bool show = KickConditions();
    SceneObject* button = SuperKickButton.Get();
    // The button is touched only when its state changes, not on each frame.
    if (!button || show == buttonShown) return;
    button->SetActive(show);
    buttonShown = show;
}

void SuperKick::KickProcessing() {
    if (!Controls::GetButtonDown(SuperKickAxisName) || !KickConditions()) return;
    // Restarting the timer makes KickConditions fail at once, so a second press cannot schedule
    // another hit for 3 seconds.
    kickTimer = KickCooldown;
    isInKickState = true;
    StartAnim();
    Invoke(KickHandler, TimeOffsetForAnimation);
    // The stamina is spent at the press, even if the target escapes before the hit lands.
    StaminaProcessing(true);
}

void SuperKick::StartAnim() {
    const AnimationController* motor = animationController.Get();
    if (sky::Animator* animator = motor ? motor->MainAnimator.Get() : nullptr)
        animator->SetTrigger(AbilityTrigger);
}

void SuperKick::StaminaProcessing(bool spendStamina) {
    CharacterStat* stamina = Player::CurrentStamina();
    if (!stamina) {
        isEnoughStamina = false;
        return;
    }
    // The cost comes off before the comparison: from 80 with a cost of 50, the 30 left turn
    // isEnoughStamina off in the same call.
    if (spendStamina) stamina->SetAmount(-static_cast<float>(staminaForKick));
    isEnoughStamina = stamina->Current >= static_cast<float>(staminaForKick);
}

// ---------------------------------------------------------------- the hit

void SuperKick::Kick() {
    SceneObject* target = lastTarget.Get();
    // The target may have gone or been switched off during the delay; the kick then hits nothing
    // but still ends normally.
    if (target && target->activeInHierarchy()) {
        hitPosition = target->transform().position();
        HitEntity* entity = target->GetComponent<HitEntity>();
        const bool kills = entity && entity->DeadByDamage(kickDamage);
        // Tagged before any handler deals the damage, so the tag is already there when the target
        // dies.
        if (kills) entity->KilledByAbillity = WeaponNameList::SuperKick;
        // The order matters: each handler returns true to stop the chain, and the specific kinds
        // come before the general test for a rigid body, which they might also pass.
        if (!KickPerson(target, kills) && !KickNpc(target) && !KickBody(target) && !KickParentBody(target))
            KickProp(target);
    }
    isInKickState = false;
}

bool SuperKick::KickPerson(SceneObject* target, bool kills) {
    auto* human = target->GetComponent<Human>();
    if (!human) return false;
    SceneObject* ragdoll = nullptr;
    // The ragdoll is made before the damage is dealt, and the push goes to its body. It stays null
    // if none is handed back, and then the push is skipped.
    human->ReplaceOnRagdoll(!kills, ragdoll, false);
    const Vector3 forward = player ? player->transform().forward() : transform().forward();
    human->OnHit(DamageType::MeleeHit, player.Get(), kickDamage, hitPosition, forward, 0.0f);
    if (ragdoll)
        if (auto* body = ragdoll->GetComponentInChildren<sky::RigidBody>()) Push(body, multipliers.human);
    PlayKickSound(TypeOfSound::KickHumen);
    return true;
}

bool SuperKick::KickNpc(SceneObject* target) {
    auto* part = target->GetComponent<BodyPartDamageReciever>();
    // NPCs are struck through a body part that points to the one who owns the health.
    auto* npc = part ? dynamic_cast<HumanoidStatusNPC*>(part->RerouteEntity.Get()) : nullptr;
    if (!npc) return false;
    ::Player* hero = player.Get();
    // The NPC gets its smart controller with the hero as target before it falls. If another kind
    // of controller comes back, this setup is skipped.
    if (auto* shell = npc->GetComponentInParent<BaseNPC>()) {
        BaseControllerNPC* controller = nullptr;
        shell->ChangeController(BaseNPC::NPCControllerType::Smart, controller);
        if (auto* smart = dynamic_cast<SmartHumanoidController*>(controller)) {
            smart->AddTarget(hero, false);
            smart->InitBackToDummyLogic();
        }
    }
    // Tagged Ability here, while Kick() uses SuperKick; code that tells kills apart has to know
    // both.
    if (npc->DeadByDamage(kickDamage)) npc->KilledByAbillity = WeaponNameList::Ability;
    if (npc->Ragdollable) {
        SceneObject* ragdoll = nullptr;
        // The damage has not been dealt yet, so the remaining health is worked out by hand: 120
        // becomes 20, and 60 becomes -40 for a kill.
        npc->ReplaceOnRagdoll(npc->Health->Current - kickDamage, ragdoll);
        if (SceneObject* hips = npc->GetRagdollHips())
            if (auto* body = hips->GetComponent<sky::RigidBody>()) Push(body, multipliers.human);
    }
    const Vector3 forward = hero ? hero->transform().forward() : transform().forward();
    part->OnHit(DamageType::MeleeHit, hero, kickDamage, hitPosition, forward, 0.0f);
    PlayKickSound(TypeOfSound::KickHumen);
    return true;
}

bool SuperKick::KickBody(SceneObject* target) {
    auto* body = target->GetComponent<sky::RigidBody>();
    if (!body) return false;
    if (auto* bone = target->GetComponent<RagdollDamageReciever>()) {
        // A ragdoll is finished where it lies.
        RagdollStatus* status = bone->RdStatus.Get();
        RagdollWakeUper* wakeUper = status ? status->WakeUper() : nullptr;
        if (wakeUper && wakeUper->CurrentState != RagdollState::Ragdolled)
            wakeUper->SetRagdollWakeUpStatus(false);
        const Vector3 forward = player ? player->transform().forward() : transform().forward();
        bone->OnHit(DamageType::MeleeHit, player.Get(), RagdollFinishingDamage, hitPosition, forward, 0.0f);
        PlayKickSound(TypeOfSound::KickHumen);
        // Returns before the push below, so a finished ragdoll gets no shove from here.
        return true;
    }
    sky::RigidBody* pushed = body;
    // Climbs from the target itself to the nearest object named "hips" that has a body, and pushes
    // that one. If there is none, the target's own body takes the push.
    for (SceneObject* o = target; o; o = o->parent()) {
        auto* hips = o->GetComponent<sky::RigidBody>();
        if (!hips || o->name() != HipsName) continue;
        if (auto* wakeUper = o->GetComponentInChildren<RagdollWakeUper>())
            wakeUper->DeInitRagdoll(true, true, false);
        PlayKickSound(TypeOfSound::KickHumen);
        pushed = hips;
        break;
    }
    Push(pushed, multipliers.ragdoll);
    return true;
}

bool SuperKick::KickParentBody(SceneObject* target) {
    SceneObject* parent = target->parent();
    // The search starts at the parent because KickBody has already found no body on the target
    // itself.
    sky::RigidBody* body = parent ? parent->GetComponentInParent<sky::RigidBody>() : nullptr;
    if (!body) return false;
    // A body that belongs to no vehicle gets the plain factor rather than whatever the last vehicle got.
    currentMultipler = multipliers.none;
    if (auto* vehicle = body->GetComponentInParent<DrivableVehicle>()) {
        // Vehicles that are neither cars nor motorbikes keep this factor too, but their wheels are
        // left alone.
        currentMultipler = multipliers.car;
        if (vehicle->GetVehicleType() == VehicleType::Car) {
            // A parked car rolls freely once kicked.
            for (auto* wheel : vehicle->sceneObject()->GetComponentsInChildren<sky::WheelCollider>(true))
                wheel->brakeTorque = 0.0f;
        } else if (vehicle->GetVehicleType() == VehicleType::Motorbike) {
            currentMultipler = multipliers.motorcycle;
            // The bike is free to topple, and its rider flies off.
            if (::DummyDriver* rider = vehicle->DummyDriver.Get()) {
                // Clears just the rotation bits, so frozen positions stay frozen. A bike without a
                // rider keeps its constraints.
                body->SetConstraints(body->constraints() & ~sky::RigidbodyConstraints::FreezeRotation);
                rider->DropRagdoll(player.Get(), vehicle->transform().up(), true, false, 0.0f);
            }
        }
    }
    PlayKickSound(TypeOfSound::KickCar);
    Push(body, currentMultipler);
    return true;
}

bool SuperKick::KickProp(SceneObject* target) {
    auto* prop = target->GetComponent<PseudoDynamicObject>();
    if (!prop) return false;
    prop->ReplaceOnDynamic(sky::Vec3::zero, sky::Vec3::zero);
    PlayKickSound(TypeOfSound::KickObj);
    // Looked up only after the swap: KickBody found no body here, so one can exist only if
    // ReplaceOnDynamic added it. Push accepts null.
    Push(target->GetComponent<sky::RigidBody>(), multipliers.PDO);
    return true;
}

void SuperKick::Push(sky::RigidBody* body, float multiplier) {
    if (body) {
        const sky::Transform& t = transform();
        // For a mass of 2 and a multiplier of 1 the defaults give 1400 forward and 500 up, which
        // cancels the mass out of the resulting acceleration.
        const float m = IgnoreMass ? body->mass() : 1.0f;
        const Vector3 force =
            (t.forward() * HorizontalPushForce + t.up() * VerticalPushForce) * m * multiplier;
        // Direction and point of impact come from the kicker, one unit above its position, so a
        // body whose centre is off that line is also set spinning.
        body->AddForceAtPosition(force, t.position() + sky::Vec3::up);
        body->AddTorque(-t.up());
    }
    // Also reached with a null body, so a push that finds nothing still releases the vehicle lock.
    isInKickState = false;
}

void SuperKick::PlayKickSound(TypeOfSound typeOfSound) const {
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(transform().position(), typeOfSound);
}
