/*
 * Turns hits, hard contacts and flinging into damage, alarms and a death that ends in the pool. A
 * contact strong enough in CollisionDamage goes through OnHit like any other hit, and then
 * OnCollisionSpecific lets a derived class react. The slow update reaches the same hook, without a
 * collision, when the body covers ground too fast.
 */
#include "city/BaseStatusNPC.h"

#include "character/EntityManager.h"
#include "character/PlayerInteractionsManager.h"
#include "city/BaseNPC.h"
#include "city/DriverStatus.h"
#include "foundation/GameManager.h"
#include "foundation/PoolManager.h"
#include "items/PickUpManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "vehicles/VehicleStatus.h"

#include <cmath>
#include <exception>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

BaseStatusNPC::BaseStatusNPC()
    : slowUpdateProc(std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod)) {}

void BaseStatusNPC::Awake() {
    HitEntity::Awake();
    BaseNPC = GetComponent<::BaseNPC>();
    if (bigDynamicLayerNumber < 0) bigDynamicLayerNumber = sky::LayerMask::NameToLayer("BigDynamic");
}

void BaseStatusNPC::Init() {
    Initialization(true, true);
}

void BaseStatusNPC::OnEnable() {
    // Speed is measured afresh from where the object is enabled, and the timer holds off judging
    // it for the first two seconds.
    lastPosition = transform().position();
    checkSpeedTimer = CheckSpeedTime;
}

SpecificNPCLinks* BaseStatusNPC::SpecificLinks() const {
    if (const ::BaseNPC* npc = BaseNPC.Get())
        if (SpecificNPCLinks* links = npc->SpecificNpcLinks.Get()) return links;
    return GetComponent<SpecificNPCLinks>();
}

void BaseStatusNPC::OnStatusAlarm(HitEntity* disturber) {
    if (::BaseNPC* npc = BaseNPC.Get()) npc->OnAlarm(disturber);
}

void BaseStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vector3& hitPos,
                          const Vector3& hitVector, float defenceReduction) {
    // The alarm goes out before the damage, because a fatal hit sends this object back to the
    // pool. A hit without an owner alarms nobody.
    if (owner) EntityManager::Instance().OverallAlarm(owner, this, transform().position(), AlarmShoutRange);
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void BaseStatusNPC::OnDie() {
    // A body already dead must not drop a second pick-up or be returned twice.
    if (Dead) return;
    HitEntity::OnDie();
    DropPickup();
    if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(sceneObject());
}

void BaseStatusNPC::DropPickup() {
    const Vector3 at = transform().position() + transform().right();
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    const HitEntity* hero = interactions ? interactions->Player() : nullptr;
    const GameManager* game = GameManager::Instance();
    const bool transformersGame = game && game->IsTransformersGame;
    // A pick-up that can't be placed costs the drop, not the death.
    try {
        // A weak hero comes first: with a maximum of 100, health of 25 or less gives a health pack
        // in either kind of game. Otherwise a transformer NPC gives energy in the transformers
        // game and any NPC gives money outside it; an ordinary NPC in the transformers game drops
        // nothing.
        if (hero && hero->Health->Current <= hero->Health->Max * MinPlayerHealthProcentForHealthPack)
            PickUpManager::Instance().GenerateHealthPackOnPoint(at, PickUpManager::HealthPackType::Random);
        else if (isTransformer && transformersGame)
            PickUpManager::Instance().GenerateEnergyOnPoint(at);
        else if (!transformersGame)
            PickUpManager::Instance().GenerateMoneyOnPoint(at);
    } catch (const std::exception& e) {
        sky::Log::Exception(e.what());
    }
}

// ---------------------------------------------------------------- contacts and flinging

float BaseStatusNPC::CollisionDamage(const sky::Collision& collision) const {
    if (collision.contacts.empty()) return 0.0f;
    // Only the speed along the contact normal counts, so a scrape does little. A value of -4
    // against a BigDynamic object becomes -12, returned as 12 and above the threshold of 10;
    // against another layer it stays at 4 and is ignored.
    float s =
        Vec3::Dot(collision.relativeVelocity, collision.contacts.front().normal) * OnCollisionDamageCounter;
    const sky::Collider* other = collision.collider;
    if (other && other->sceneObject()->layer() == bigDynamicLayerNumber)
        s *= OnBigDynamicCollisionForceCounter;
    // A dot product of unit vectors: above 0.2 means the relative velocity lies within about 78
    // degrees of the body's forward direction.
    if (Vec3::Dot(transform().forward(), Vec3::Normalized(collision.relativeVelocity)) > 0.2f)
        s *= OnBackCollisionRelativeForceCouter;
    // Whichever way the physics points the normal, a hard contact hurts: it never heals.
    return std::fabs(s);
}

void BaseStatusNPC::OnCollisionEnter(const sky::Collision& collision) {
    const float damage = CollisionDamage(collision);
    // An empty contact list yields 0 and leaves here, which keeps front() below valid.
    if (damage < OnCollisionKnockingTreshold) return;
    const sky::ContactPoint& contact = collision.contacts.front();
    OnHit(DamageType::Collision, CollisionAttacker(collision), damage, contact.point,
          Vec3::Normalized(contact.normal), 0.0f);
    OnCollisionSpecific(&collision);
}

HitEntity* BaseStatusNPC::CollisionAttacker(const sky::Collision& collision) {
    // Whoever drives the vehicle that ran the NPC down.
    const sky::Collider* other = collision.collider;
    const VehicleStatus* vehicle = other ? other->GetComponent<VehicleStatus>() : nullptr;
    // With no attacker the hit still hurts, but OnHit raises no alarm for it.
    return vehicle ? vehicle->GetVehicleDriver() : nullptr;
}

void BaseStatusNPC::OnCollisionSpecific(const sky::Collision*) {}

void BaseStatusNPC::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

void BaseStatusNPC::SlowUpdate() {
    const Vector3 now = transform().position();
    const float elapsed = slowUpdateProc->DeltaTime();
    // Height is left out, so a straight fall is no fling. Covering 9 units sideways in 1 second
    // gives 9, above the limit of 8, and calls the hook.
    const float moved = Vec3::Magnitude(Vector3(now.x - lastPosition.x, 0.0f, now.z - lastPosition.z));
    // Updated before the early return, so the first speed judged after the delay covers one tick
    // and not the whole wait.
    lastPosition = now;
    if (checkSpeedTimer > 0.0f) {
        checkSpeedTimer -= elapsed;
        return;
    }
    if (elapsed > 0.0f && moved / elapsed > MinVelocityToFall) OnCollisionSpecific(nullptr);
}
