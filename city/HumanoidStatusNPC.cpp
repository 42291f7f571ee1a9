/*
 * Reports the player's hits and kills to FactionsManager and swaps the NPC for a pooled ragdoll
 * when it dies, collides or is told to. The swap copies the model's pose to the body, switches the
 * NPC off, and then either leaves a corpse or hands the body to a wake-uper. currentRagdoll marks
 * a swap in force: while it is set no second body is taken, and it is cleared by DeInit or when
 * the body returns to the pool.
 */
#include "city/HumanoidStatusNPC.h"

#include "character/CharacterWaterSensor.h"
#include "character/Human.h"
#include "character/PlayerDieManager.h"
#include "city/BaseNPC.h"
#include "city/FactionsManager.h"
#include "city/RagdollDrowning.h"
#include "city/RagdollWakeUper.h"
#include "foundation/PoolManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <stdexcept>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

void HumanoidStatusNPC::Awake() {
    BaseStatusNPC::Awake();
    if (SmallDynamicLayerNumber < 0) SmallDynamicLayerNumber = sky::LayerMask::NameToLayer("SmallDynamic");
}

void HumanoidStatusNPC::Init() {
    BaseStatusNPC::Init();
    if (CharacterWaterSensor* sensor = WaterSensor.Get()) sensor->Init(this);
}

void HumanoidStatusNPC::DeInit() {
    BaseStatusNPC::DeInit();
    // Only the references are dropped; nothing here returns the body to the pool. IsInWater is
    // cleared so that a reused NPC does not get a drowning ragdoll from its previous life.
    currentRagdoll = nullptr;
    currentWakeUper = nullptr;
    IsInWater = false;
}

void HumanoidStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vector3& hitPos,
                              const Vector3& hitVector, float defenceReduction) {
    // Reported before the damage is applied, since a killing hit can send this NPC back to the
    // pool, and the victim list relies on hearing of that return.
    if (owner && owner->Faction == Faction::Player)
        if (FactionsManager* factions = FactionsManager::Find()) factions->PlayerAttackHuman(this);
    BaseStatusNPC::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void HumanoidStatusNPC::OnDie() {
    if (Dead) return;
    // A kill is a crime of its own, whatever the victim's faction, on top of the attack reported
    // in OnHit.
    if (const HitEntity* killer = LastHitOwner.Get(); killer && killer->Faction == Faction::Player)
        if (FactionsManager* factions = FactionsManager::Find()) factions->CommitedACrime();
    // An NPC still on its feet is laid down with no waking; one already out as a ragdoll keeps
    // that body, and its wake-uper, if any, is told instead.
    if (!currentRagdoll)
        ReplaceOnRagdoll(false);
    else if (::RagdollWakeUper* wakeUper = currentWakeUper.Get())
        wakeUper->DeInitRagdoll(true, false, false);
    BaseStatusNPC::OnDie();
}

void HumanoidStatusNPC::Drowning(float waterHeight, float drowningDamageCounter) {
    IsInWater = true;
    // Stored before the hit: a drowning that kills lays the body down at this tick's height.
    LastWaterHeight = waterHeight;
    // There is no owner, so this hit is not reported as an attack by the player.
    OnHit(DamageType::Water, nullptr, drowningDamageCounter * DeductedHpForDrowning, Vec3::zero, Vec3::zero,
          0.0f);
}

void HumanoidStatusNPC::OnCollisionSpecific(const sky::Collision*) {
    // A contact that killed has already laid the body down and given the NPC back.
    if (!Ragdollable || Dead) return;
    ReplaceOnRagdoll(true);
}

// ---------------------------------------------------------------- ragdoll

sky::SceneObject* HumanoidStatusNPC::GetRagdollHips() const {
    sky::SceneObject* ragdoll = currentRagdoll.Get();
    return ragdoll ? ragdoll->FindPath(HipsPath) : nullptr;
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp) {
    sky::SceneObject* ignored = nullptr;
    ReplaceOnRagdoll(canWakeUp, ignored);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, const Vector3& force) {
    sky::SceneObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll);
    // Null when a ragdoll was already out or no template is set; then nothing is pushed.
    if (!ragdoll) return;
    if (sky::SceneObject* hips = GetRagdollHips())
        if (auto* body = hips->GetComponent<sky::RigidBody>()) body->AddForce(force, sky::ForceMode::Impulse);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(float health, sky::SceneObject*& ragdoll) {
    ReplaceOnRagdoll(health > 0.0f, ragdoll);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, sky::SceneObject*& ragdoll) {
    ragdoll = nullptr;
    if (Ragdoll.empty() || currentRagdoll) return;
    std::string prefab = Ragdoll;
    // Only a body that will not wake may get the ragdoll specific to the last damage type; when
    // there is none, the usual template is kept.
    if (!canWakeUp && !IsTransformer)
        if (PlayerDieManager* deaths = PlayerDieManager::Instance()) {
            std::string specific = deaths->GetSpecificRagdoll(LastDamageType);
            if (!specific.empty()) prefab = std::move(specific);
        }

    PoolManager& pool = PoolManager::Instance();
    sky::SceneObject* body = pool.GetFromPool(prefab);
    if (!body)
        throw std::runtime_error("Current ragdoll for object " + sceneObject()->name() + " not inited!");
    currentRagdoll = body;
    sky::Ref<HumanoidStatusNPC> self = this;
    sky::Ref<sky::SceneObject> taken = body;
    // The NPC may be in use again by then, with a ragdoll of its own.
    pool.AddBeforeReturnEvent(body, PoolEventProcessor::PoolEvent([self, taken](sky::SceneObject*) {
                                  if (self && self->currentRagdoll == taken.Get())
                                      self->currentRagdoll = nullptr;
                              }));

    body->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    // Damage above VelocityTreshold adds no speed: twice the threshold throws the body just as
    // hard as the threshold itself.
    ragdollStartVelocity = LastHitVector * std::min(LastDamage, VelocityTreshold) / VelocityReduction;
    LastDamage = std::min(LastDamage, VelocityTreshold);

    // Kept inactive while the bones take the model's pose, so the body starts moving from that
    // pose and not from its own.
    body->SetActive(false);
    const ::BaseNPC* npc = BaseNPC.Get();
    if (sky::SceneObject* model = npc ? npc->RootModel.Get() : nullptr)
        Human::CopyTransformRecurse(model->transform(), body->transform(), SmallDynamicLayerNumber,
                                    ragdollStartVelocity);
    body->SetActive(true);
    body->SetParent(nullptr);
    sceneObject()->SetActive(false);
    ragdoll = body;

    sky::SceneObject* hips = GetRagdollHips();
    if (IsInWater) {
        auto* drowning = body->AddComponent<RagdollDrowning>();
        drowning->Init(hips ? hips->GetComponent<sky::RigidBody>() : nullptr, LastWaterHeight);
        sky::Ref<RagdollDrowning> ref = drowning;
        // The component was added to a pooled body, so it is destroyed before the return;
        // otherwise the body's next user would still carry it.
        pool.AddBeforeReturnEvent(body, PoolEventProcessor::PoolEvent([ref](sky::SceneObject*) {
                                      if (ref) sky::Destroy(ref.Get());
                                  }));
    }

    if (!canWakeUp) {
        if (hips) ::RagdollWakeUper::SetupRagdollMark(hips);
        // With a destroy time of zero or less, no return is scheduled here.
        if (RagdollDestroyTime > 0.0f) pool.ReturnToPoolWithDelay(body, RagdollDestroyTime);
        return;
    }
    if (RagdollWakeUper.empty()) return;
    ::RagdollWakeUper* wakeUper = body->GetComponentInChildren<::RagdollWakeUper>(true);
    // A wake-uper already under the body is used again; otherwise a pooled one is hung on the hips
    // at zero offset, so that it moves with them.
    if (!wakeUper) {
        wakeUper = pool.GetFromPool<::RagdollWakeUper>(RagdollWakeUper);
        if (wakeUper && hips) {
            wakeUper->sceneObject()->SetParent(hips, false);
            wakeUper->transform().SetLocalPosition(Vec3::zero);
            wakeUper->transform().SetLocalRotation(sky::Quat::Identity());
        }
    }
    currentWakeUper = wakeUper;
    if (wakeUper) wakeUper->Init(sceneObject(), Health->Max, Health->Current, Defence, Faction);
}
