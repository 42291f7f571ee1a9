/*
 * Runs a body through three states: physics moves it, the physical pose fades into a get-up clip,
 * then the clip plays alone until the owner takes over. Init binds the owner and starts the rest
 * check in RagdollStatus, which later calls SetRagdollWakeUpStatus to begin the blend. LateUpdate
 * drives the blend, and its end starts a timed routine that calls DeInitRagdoll. Death reaches
 * DeInitRagdoll directly. The owner reference doubles as the sign of a live episode: it is cleared
 * at the end, and later calls test it.
 */
#include "city/RagdollWakeUper.h"

#include "camera/CameraManager.h"
#include "character/AnimationController.h"
#include "character/Human.h"
#include "character/Player.h"
#include "city/HumanoidStatusNPC.h"
#include "city/RagdollDrowning.h"
#include "city/RagdollMark.h"
#include "city/RagdollStatus.h"
#include "foundation/PoolManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

using sky::Vector3;
namespace Vec3 = sky::Vec3;
namespace Quat = sky::Quat;

namespace {

// Dropping the height leaves a ground direction, so comparing two such vectors gives a turn about
// the vertical axis without tilt.
Vector3 Flat(const Vector3& v) {
    return Vec3::Normalized({v.x, 0.0f, v.z});
}

// While the animation holds the body its parts follow the pose, not gravity: dynamic parts would gather
// speed under the held pose and slam down with it when the body falls again.
void HoldByAnimation(sky::SceneObject* root, bool held) {
    if (!root) return;
    for (sky::RigidBody* body : root->GetComponentsInChildren<sky::RigidBody>(true)) {
        // Velocities are written while the body is dynamic: kinematic mode is switched off before
        // the writes on release, and switched on after them on hold.
        if (!held) body->SetKinematic(false);
        body->SetVelocity(Vec3::zero);
        body->SetAngularVelocity(Vec3::zero);
        if (held) body->SetKinematic(true);
    }
}

} // namespace

void RagdollWakeUper::Awake() {
    BigDynamicLayerNumber = sky::LayerMask::NameToLayer("BigDynamic");
    rdStatus = GetComponent<RagdollStatus>();
}

bool RagdollWakeUper::IsPlayer() const {
    // Depends on mainHuman, so the answer is false before Init has bound an owner and for an owner
    // without a Human.
    return dynamic_cast<const Player*>(mainHuman.Get()) != nullptr;
}

sky::Transform* RagdollWakeUper::Bone(const char* name) const {
    sky::SceneObject* root = rootTransform.Get();
    // The search runs from the ragdoll's root on each call and can give null, so callers check
    // each bone before use.
    sky::SceneObject* bone = root ? root->FindDeep(name) : nullptr;
    return bone ? &bone->transform() : nullptr;
}

void RagdollWakeUper::SetupRagdollMark(sky::SceneObject* object) {
    if (object && !object->GetComponent<RagdollMark>()) object->AddComponent<RagdollMark>();
}

void RagdollWakeUper::PlaceEntityToRagdollPlace() {
    HitEntity* entity = mainHitEntity.Get();
    sky::Transform* hips = Bone("hips");
    if (entity && hips) entity->transform().SetPosition(hips->position());
}

// ---------------------------------------------------------------- the episode

void RagdollWakeUper::Init(sky::SceneObject* rootObject, float maxHealth, float currentHealth,
                           const ::Defence& defence, ::Faction faction) {
    sky::Animator* animator = GetComponentInParent<sky::Animator>();
    if (!animator) {
        sky::Log::Error("RagdollWakeUper of " + sceneObject()->name() + " is not under an animated ragdoll.");
        return;
    }
    anim = animator;
    animator->SetController(WakeUpAnimController);
    animator->Rebind();
    // The controller is prepared now but kept off, so the clip does not compete with physics while
    // the body lies.
    animator->SetEnabled(false);
    rootTransform = animator->sceneObject();

    // These owner references must be set before the status is initialised below, since it calls
    // IsPlayer to choose its speed limit.
    mainObject = rootObject;
    mainHitEntity = rootObject ? rootObject->GetComponent<HitEntity>() : nullptr;
    mainHuman = rootObject ? rootObject->GetComponent<Human>() : nullptr;
    humanoidNPC = rootObject ? rootObject->GetComponent<HumanoidStatusNPC>() : nullptr;
    if (IsPlayer())
        ragDollDestroyTime = mainHuman->DestroyTime;
    else if (HumanoidStatusNPC* npc = humanoidNPC.Get())
        ragDollDestroyTime = npc->RagdollDestroyTime;
    else
        ragDollDestroyTime = 0.0f;

    CurrentState = RagdollState::Ragdolled;
    rdStatus = GetComponent<RagdollStatus>();
    if (RagdollStatus* status = rdStatus.Get()) {
        // Init comes before the rest check because it fills the receivers and the speed limit that
        // the check reads.
        status->Init(maxHealth, currentHealth, defence, rootTransform.Get(), faction);
        status->CheckWakeUpAbility();
    }
    knockdownTime = sky::Time::time();

    bodyParts.clear();
    std::vector<sky::SceneObject*> stack{rootTransform.Get()};
    while (!stack.empty()) {
        sky::SceneObject* o = stack.back();
        stack.pop_back();
        // Leaving out a tagged object does not leave out its children, which are still pushed
        // below. A parent enters the list before its descendants, so Blend sets the parent's
        // rotation first and does not disturb a child it has already placed.
        if (!o->CompareTag("Untweakable")) bodyParts.push_back({o, Vec3::zero, Quat::Identity()});
        for (sky::SceneObject* child : o->children())
            stack.push_back(child);
    }
}

void RagdollWakeUper::SetRagdollWakeUpStatus(bool wakeUp) {
    sky::Animator* animator = anim.Get();
    if (!wakeUp) {
        if (CurrentState != RagdollState::Animated) return;
        StopAllRoutines(); // the pending hand-back
        // The earlier rest check ended when the get-up began, so the body needs a new one to rise
        // again.
        if (RagdollStatus* status = rdStatus.Get()) status->CheckWakeUpAbility();
        if (animator) animator->SetEnabled(false);
        HoldByAnimation(rootTransform.Get(), false);
        CurrentState = RagdollState::Ragdolled;
        return;
    }
    if (CurrentState != RagdollState::Ragdolled) return;
    // Blend measures both its alignment phase and its fade from this moment.
    rdEndTime = sky::Time::time();
    if (animator) animator->SetEnabled(true);
    HoldByAnimation(rootTransform.Get(), true);
    CurrentState = RagdollState::BlendToAnim;
    for (BodyPart& part : bodyParts)
        if (sky::SceneObject* o = part.Transform.Get()) {
            // The pose is stored in world space, before the clip moves the bones, because Blend
            // also moves the root under them.
            part.StoredPosition = o->transform().position();
            part.StoredRotation = o->transform().rotation();
        }
    sky::Transform* toeL = Bone("toe.L");
    sky::Transform* toeR = Bone("toe.R");
    sky::Transform* head = Bone("head");
    sky::Transform* hips = Bone("hips");
    if (toeL && toeR) rdFeetPosition = (toeL->position() + toeR->position()) * 0.5f;
    if (head) rdHeadPosition = head->position();
    if (hips) rdHipPosition = hips->position();
    // Hips whose forward axis points upward mean the body lies face up: a forward of (0, 0.8, 0.6)
    // selects the back clip and (0, -0.8, 0.6) the chest clip. Missing hips also select the chest
    // clip.
    const bool onBack = hips && hips->forward().y > 0.0f;
    currentReplaceTime = onBack ? WakeUpFromBackAnimationLength : WakeUpFromChestAnimLength;
    if (animator) animator->SetBool(onBack ? "GetUpFromBack" : "GetUpFromChest", true);
    knockdownTime = sky::Time::time();
}

void RagdollWakeUper::LateUpdate() {
    // Blending needs the bones as the clip has posed them this frame, so it runs in the late
    // update, after animation.
    if (CurrentState == RagdollState::BlendToAnim) Blend();
}

void RagdollWakeUper::Blend() {
    sky::SceneObject* root = rootTransform.Get();
    sky::Transform* hips = Bone("hips");
    if (!root || !hips) return;
    const float now = sky::Time::time();
    sky::Transform& rt = root->transform();
    // Only the first 0.05 s align the root with the fallen body; after that the root stays still
    // while the bones fade.
    if (now <= rdEndTime + getUpTransTime) {
        // Shifts the root by the gap between stored and animated hips. With the root at x 10, the
        // animated hips at 10.2 and the stored hips at 10.6, the root moves to 10.4.
        Vector3 at = rt.position() + (rdHipPosition - hips->position());
        // Stand the root on the highest ground below that is not the ragdoll itself; over no ground at
        // all it keeps its height rather than dropping far below the world.
        bool found = false;
        float ground = 0.0f;
        for (const sky::RaycastHit& hit :
             sky::Physics::RaycastAll(at + Vec3::up, Vec3::down, sky::Physics::kInfinity, RayLayerMask)) {
            if (hit.collider->transform().IsChildOf(&rt)) continue;
            if (!found || hit.point.y > ground) ground = hit.point.y;
            found = true;
        }
        if (found) at.y = ground;
        rt.SetPosition(at);
        sky::Transform* head = Bone("head");
        sky::Transform* footL = Bone("foot.L");
        sky::Transform* footR = Bone("foot.R");
        if (head && footL && footR) {
            // Both vectors run from feet to head along the ground; turning the root from one to
            // the other makes the clip lie the same way as the fallen body.
            const Vector3 animated = Flat(head->position() - (footL->position() + footR->position()) * 0.5f);
            const Vector3 stored = Flat(rdHeadPosition - rdFeetPosition);
            rt.SetRotation(rt.rotation() * Quat::FromToRotation(animated, stored));
        }
    }
    // Weight of the stored pose. With a BlendTime of 0.5 it is 1 up to 0.05 s after the start, 0.5
    // at 0.3 s and 0 from 0.55 s.
    const float w = sky::Mathf::Clamp01(1.0f - (now - rdEndTime - getUpTransTime) / BlendTime);
    for (BodyPart& part : bodyParts) {
        sky::SceneObject* o = part.Transform.Get();
        if (!o || o == root) continue;
        sky::Transform& t = o->transform();
        // Only the hips also blend their position. The other bones blend rotation alone, which
        // keeps their offsets from their parents and so the limb lengths.
        if (&t == hips) t.SetPosition(Vec3::Lerp(t.position(), part.StoredPosition, w));
        t.SetRotation(Quat::Slerp(t.rotation(), part.StoredRotation, w));
    }
    if (w > 0.0f) return;
    // Only the heading is kept, because DeInitRagdoll copies this rotation to the owner, who must
    // stand upright.
    rt.SetRotation(Quat::Euler(0.0f, rt.eulerAngles().y, 0.0f));
    if (sky::Animator* animator = anim.Get()) {
        animator->SetBool("GetUpFromBack", false);
        animator->SetBool("GetUpFromChest", false);
    }
    // From here until the routine fires, a knock-down can still cancel the hand-back.
    CurrentState = RagdollState::Animated;
    StartRoutine(ReplaceAfter(currentReplaceTime));
}

sky::Routine RagdollWakeUper::ReplaceAfter(float seconds) {
    co_await sky::Wait::Seconds(seconds);
    // The owner is alive, so this takes the branch that returns health and reactivates him.
    DeInitRagdoll(false, true, false);
}

void RagdollWakeUper::TryWakeup() {
    if (!IsPlayer()) return;
    const float now = sky::Time::time();
    // The rest check calls this about once a second, so after more than 10 s down the push and the
    // damage repeat at that pace until he comes to rest.
    if (!(now - knockdownTime > ForceWakeupTime)) return;
    const Vector3 at = transform().position();
    for (sky::Collider* c :
         sky::Physics::OverlapSphere(at, PushRigidbodiesRadius, 1 << BigDynamicLayerNumber)) {
        sky::RigidBody* body = c->attachedRigidbody();
        // A collider without an attached body may still belong to one higher in its hierarchy.
        if (!body) body = c->GetComponentInParent<sky::RigidBody>();
        if (body) body->AddExplosionForce(PushForce, at, PushRigidbodiesRadius);
    }
    if (RagdollStatus* status = rdStatus.Get())
        status->OnHit(DamageType::Instant, nullptr, PeriodicDamage, at, Vec3::zero);
    if (now - resistTime > ResistTimeout) {
        for (BodyPart& part : bodyParts)
            if (sky::SceneObject* o = part.Transform.Get(); o && o->GetComponent<sky::RigidBody>())
                o->transform().SetLocalRotation(
                    Quat::Slerp(o->transform().localRotation(), Quat::Identity(), 0.5f));
        resistTime = now;
    }
}

void RagdollWakeUper::Drowning(float drowningHeight) {
    if (IsPlayer()) return;
    // Down again: a pending hand-back stops, then the hips are held under the surface.
    SetRagdollWakeUpStatus(false);
    sky::Transform* hips = Bone("hips");
    if (!hips) return;
    auto* drowning = hips->sceneObject()->GetComponent<RagdollDrowning>();
    if (!drowning) {
        drowning = hips->sceneObject()->AddComponent<RagdollDrowning>();
        // It goes with the ragdoll, not with this object: the drowned body dies at once, which gives this
        // object back, and it must still hover under the surface.
        if (PoolManager::HasInstance() && rootTransform) {
            sky::Ref<RagdollDrowning> ref = drowning;
            PoolManager::Instance().AddBeforeReturnEvent(
                rootTransform.Get(), PoolEventProcessor::PoolEvent([ref](sky::SceneObject*) {
                    if (ref) sky::Destroy(ref.Get());
                }));
        }
    }
    // Runs for a reused component too, since disabling it clears its armed flag.
    drowning->Init(hips->sceneObject()->GetComponent<sky::RigidBody>(), drowningHeight);
}

void RagdollWakeUper::DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly) {
    sky::SceneObject* owner = mainObject.Get();
    sky::SceneObject* root = rootTransform.Get();
    // The owner is cleared at the end of this method, so a second call for the same episode stops
    // here.
    if (!owner || !root) return;
    sky::Transform* hips = Bone("hips");
    // A corpse's hips may have moved away from the root, so the hips give the place. After a
    // get-up the root has been aligned with the body and is used instead.
    const Vector3 at =
        (mainObjectDead || instantly) && hips ? hips->position() : root->transform().position();
    owner->transform().SetPositionAndRotation(at, root->transform().rotation());
    sky::Animator* animator = anim.Get();
    if (animator) animator->SetEnabled(false);
    // A body that dies during the get-up is still kinematic and has to be released, or it would
    // freeze in the clip's pose.
    if (CurrentState != RagdollState::Ragdolled) HoldByAnimation(root, false);
    if (PoolManager::HasInstance()) {
        sky::Ref<sky::Animator> animRef = animator;
        // Registered before any return of the root below, so the event is in place when the pool
        // takes the ragdoll. The captured reference is tested because the animator may be gone by
        // then.
        PoolManager::Instance().AddBeforeReturnEvent(
            root, PoolEventProcessor::PoolEvent([animRef](sky::SceneObject*) {
                if (animRef) animRef->SetController(nullptr);
            }));
    }
    // Removes the receivers but leaves the status's health intact, which is read further down.
    if (RagdollStatus* status = rdStatus.Get()) status->DeInit();

    HitEntity* entity = mainHitEntity.Get();
    Human* human = mainHuman.Get();
    const bool hero = IsPlayer();
    if (mainObjectDead) {
        if (callOnDieEvent && entity) entity->OnDieEventCaller();
        if (ragDollDestroyTime > 0.0f) {
            // The hero's removal is only noted as a time on his Human; other corpses go to the
            // pool after the delay.
            if (hero)
                human->DestroyRagdollTime = sky::Time::time() + ragDollDestroyTime;
            else if (PoolManager::HasInstance())
                PoolManager::Instance().ReturnToPoolWithDelay(root, ragDollDestroyTime);
        }
    } else {
        RagdollStatus* status = rdStatus.Get();
        // Carries over damage taken while lying: an owner who fell with 80 and lost 30 gets up
        // with 50.
        if (entity && status) entity->Health->Current = status->Health->Current;
        if (hero) {
            human->ClearCurrentRagdoll();
            if (CameraManager* director = CameraManager::Instance()) {
                if (director->GetCurrentCameraMode() != director->ActivateModeOnStart.Get())
                    director->ResetCameraMode();
                director->SetCameraTarget(&owner->transform());
                if (CameraMode* mode = director->GetCurrentCameraMode()) mode->SetCameraConfigMode("Default");
            }
            // The cast is valid because IsPlayer has already checked this same object's dynamic
            // type.
            auto* player = static_cast<Player*>(human);
            player->ResetRotation();
            player->SetEnabled(true);
            if (auto* motor = player->GetComponent<AnimationController>()) motor->ResetCollisionNormal();
            human->CheckReloadOnWakeUp();
        } else if (PoolManager::HasInstance()) {
            PoolManager::Instance().ReturnToPool(root);
        }
        // Activated last, when position, rotation and health are already in place.
        owner->SetActive(true);
    }

    // Cleared before the object is pooled; RagdollStatus::OnHealthChange reads null as an ended
    // episode.
    mainObject = nullptr;
    // The parent is read before the pool takes this object back.
    SetupRagdollMark(sceneObject()->parent());
    if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(sceneObject());
}
