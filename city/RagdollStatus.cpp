/*
 * Keeps one health pool for a body made of many rigid bodies, and links it to the RagdollWakeUper
 * that runs the episode. Init collects the bodies and puts receivers on selected bones; DeInit
 * undoes this. In between, a repeating check compares bone speeds with a limit and asks the
 * wake-up object to begin the get-up, while hits, drowning and death are passed on to the original
 * owner. The wake-up object must know its owner before Init, because the speed limit depends on
 * who that is.
 */
#include "city/RagdollStatus.h"

#include "character/CharacterWaterSensor.h"
#include "character/EntityManager.h"
#include "city/RagdollDamageReciever.h"
#include "city/RagdollWakeUper.h"
#include "foundation/PoolManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

void RagdollStatus::Awake() {
    HitEntity::Awake();
    wakeUper = GetComponent<RagdollWakeUper>();
    if (!WaterSensor) WaterSensor = GetComponent<CharacterWaterSensor>();
}

void RagdollStatus::Init(float maxHealth, float currentHealth, const ::Defence& defence,
                         sky::SceneObject* root, ::Faction faction) {
    mainRootObject = root;
    EntityManager::Instance().RegisterLivingRagdoll(this);
    Health->Setup(currentHealth, maxHealth);
    Defence = defence;
    Faction = faction;
    Dead = false;
    const RagdollWakeUper* w = wakeUper.Get();
    // IsPlayer reads the owner's Human, which RagdollWakeUper::Init sets before it calls here. A
    // bone moving at 0.2 counts as resting for the hero but not for an NPC.
    canNotWakeUpSpeed = w && w->IsPlayer() ? CanNotWakeUpSpeedPlayer : CanNotWakeUpSpeedNpc;
    rigidbodies.clear();
    if (root)
        for (sky::RigidBody* rb : root->GetComponentsInChildren<sky::RigidBody>(true))
            rigidbodies.emplace_back(rb);
    if (CharacterWaterSensor* sensor = WaterSensor.Get()) sensor->Init(this);

    damageRecievers.clear();
    for (const sky::Ref<sky::RigidBody>& ref : rigidbodies) {
        sky::RigidBody* rb = ref.Get();
        const std::string& name = rb->sceneObject()->name();
        // A body outside the name list gets no receiver, but it stays in rigidbodies and so still
        // takes part in ApplyForce.
        if (std::find(SourcedBonesNames.begin(), SourcedBonesNames.end(), name) == SourcedBonesNames.end())
            continue;
        auto* receiver = rb->GetComponent<RagdollDamageReciever>();
        // A receiver already on the bone is reused, so a bone does not collect a second one.
        if (!receiver) receiver = rb->sceneObject()->AddComponent<RagdollDamageReciever>();
        receiver->RdStatus = this;
        receiver->Faction = faction;
        receiver->SetNPCShootVectorOffset(sky::Vec3::zero);
        receiver->rootParent = root;
        receiver->DamageMultiplier = name == HeadName ? HeadDamageMultiplier : DefaultDamageMultiplier;
        damageRecievers.emplace_back(receiver);
        if (name != ChestName || BoneSource.empty()) continue;
        sky::SceneObject* sensor =
            PoolManager::HasInstance() ? PoolManager::Instance().GetFromPool(BoneSource) : nullptr;
        if (!sensor) break;
        sensor->SetParent(rb->sceneObject(), false);
        sensor->transform().SetLocalPosition(sky::Vec3::zero);
        sensor->transform().SetLocalRotation(sky::Quat::Identity());
        receiver->RecieverSensor = sensor;
    }
}

void RagdollStatus::DeInit() {
    for (const sky::Ref<RagdollDamageReciever>& ref : damageRecievers) {
        RagdollDamageReciever* receiver = ref.Get();
        if (!receiver) continue;
        // The sensor goes back first, while the receiver still holds the reference needed to find
        // it.
        if (sky::SceneObject* sensor = receiver->RecieverSensor.Get(); sensor && PoolManager::HasInstance())
            PoolManager::Instance().ReturnToPool(sensor);
        receiver->RecieverSensor = nullptr;
        receiver->RdStatus = nullptr;
        sky::Destroy(receiver);
    }
    damageRecievers.clear();
    rigidbodies.clear();
    EntityManager::Instance().UnregisterRagdoll(this);
}

void RagdollStatus::CheckWakeUpAbility() {
    if (!sceneObject()->activeInHierarchy()) return;
    // Stopping the earlier routine keeps a single rest check running, and the new one begins again
    // with its full initial delay.
    if (restCheck) StopRoutine(restCheck);
    restCheck = StartRoutine(RestCheck());
}

sky::Routine RagdollStatus::RestCheck() {
    co_await sky::Wait::Seconds(BeginCheckWakeUpAbilityTime);
    while (true) {
        // One bone above the limit keeps the whole body down. Receivers that no longer exist count
        // as resting, and so does an empty list.
        const bool atRest =
            std::all_of(damageRecievers.begin(), damageRecievers.end(),
                        [this](const auto& r) { return !r || r->Magnitude() <= canNotWakeUpSpeed; });
        if (atRest) {
            if (RagdollWakeUper* w = wakeUper.Get()) w->SetRagdollWakeUpStatus(true);
            // The check ends with the get-up; a later knock-down has to start it again through
            // CheckWakeUpAbility.
            co_return;
        }
        if (RagdollWakeUper* w = wakeUper.Get()) w->TryWakeup();
        co_await sky::Wait::Seconds(CheckWakeUpAbilityPeriod);
    }
}

void RagdollStatus::ApplyForce(const RagdollDamageReciever* part, const sky::Vector3& force) {
    // Without a part, or when its body is missing, no body matches and all take the plain force.
    // With a force of length 2, the hit body gets 3 and the others 2.
    const sky::RigidBody* hitBody = part ? part->BodyPartRigidbody() : nullptr;
    for (const sky::Ref<sky::RigidBody>& ref : rigidbodies)
        if (sky::RigidBody* rb = ref.Get())
            rb->AddForce(rb == hitBody ? force * ToSpecificBodyForceCounter : force,
                         sky::ForceMode::VelocityChange);
}

void RagdollStatus::Drowning(float waterHeight, float) {
    // Must come before OnDie: an NPC's death ends the episode and gives the wake-up object back,
    // while this call still needs it to find the hips.
    if (RagdollWakeUper* w = wakeUper.Get()) w->Drowning(waterHeight);
    if (!Dead) OnDie();
    for (const sky::Ref<sky::RigidBody>& ref : rigidbodies)
        if (sky::RigidBody* rb = ref.Get()) rb->SetVelocity(sky::Vec3::zero);
}

void RagdollStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
                          const sky::Vector3& hitVector, float defenceReduction) {
    RagdollWakeUper* w = wakeUper.Get();
    // Copied before the base class handles the hit, so the owner already has the flag if this hit
    // kills.
    if (HitEntity* origin = w ? w->OriginHitEntity() : nullptr) origin->KilledByAbillity = KilledByAbillity;
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    OnHealthChange(damage);
}

void RagdollStatus::OnHealthChange(float damage) {
    RagdollWakeUper* w = wakeUper.Get();
    // An episode that already ended (the body died of this hit) has nobody left to hurt or knock down.
    if (!w || !w->MainObject()) return;
    if (w->IsPlayer()) {
        // The hero's own health follows at once, while an NPC receives the remaining health when
        // DeInitRagdoll hands the body back.
        if (HitEntity* hero = w->OriginHitEntity()) hero->Health->Change(-damage);
    } else {
        // Takes effect only during the get-up clip after blending; in the other states the call
        // returns without change.
        w->SetRagdollWakeUpStatus(false);
    }
}

void RagdollStatus::OnDie() {
    // Set first, so Drowning does not start a second death.
    Dead = true;
    RagdollWakeUper* w = wakeUper.Get();
    if (!w) return;
    if (HitEntity* origin = w->OriginHitEntity()) {
        origin->KilledByAbillity = KilledByAbillity;
        origin->Die(LastHitOwner.Get());
    }
    // For an NPC the episode ends here as a corpse; for the hero this method leaves the ragdoll
    // set up.
    if (!w->IsPlayer()) w->DeInitRagdoll(true, true, false);
}
