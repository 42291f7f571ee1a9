/*
 * Makes one ragdoll part hittable while the shared RagdollStatus takes the damage. A direct hit is
 * scaled by the part's multiplier, forwarded, and followed by a push and an effect. A collision is
 * filtered by owner, layer and wake-up state, then forwarded with its impact speed as damage.
 * Without a status both paths do nothing.
 */
#include "city/RagdollDamageReciever.h"

#include "city/RagdollStatus.h"
#include "city/RagdollWakeUper.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace {
// The layer the hero's own body is on; his ragdoll does not hurt itself on it.
constexpr int kHeroLayer = 13;
} // namespace

void RagdollDamageReciever::Awake() {
    HitEntity::Awake();
    // Each layer number is looked up only while it is still negative.
    if (terrainLayerNumber < 0) terrainLayerNumber = sky::LayerMask::NameToLayer("Terrain");
    if (staticObjectLayerNumber < 0)
        staticObjectLayerNumber = sky::LayerMask::NameToLayer("SimpleStaticObject");
    if (complexStaticObjectLayerNumber < 0)
        complexStaticObjectLayerNumber = sky::LayerMask::NameToLayer("ComplexStaticObject");
    if (WaterLayerNumber < 0) WaterLayerNumber = sky::LayerMask::NameToLayer("Water");
    rigidBody = GetComponent<sky::RigidBody>();
}

void RagdollDamageReciever::Start() {
    rigidBody = GetComponent<sky::RigidBody>();
    Health->Setup();
    Dead = false;
}

float RagdollDamageReciever::Magnitude() const {
    const sky::RigidBody* body = rigidBody.Get();
    return body ? sky::Vec3::Magnitude(body->velocity()) : 0.0f;
}

void RagdollDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage,
                                  const sky::Vector3& hitPos, const sky::Vector3& hitVector,
                                  float defenceReduction) {
    RagdollStatus* status = RdStatus.Get();
    if (!status) return;
    status->OnHit(damageType, owner, damage * DamageMultiplier, hitPos, hitVector, defenceReduction);
    // The push takes only its direction from hitVector. Its size is the damage before the part's
    // multiplier, capped at MaxVelocityCounter and divided by AppliedForceReducer.
    if (rigidBody)
        status->ApplyForce(this, std::min(damage, MaxVelocityCounter) * sky::Vec3::Normalized(hitVector) /
                                     AppliedForceReducer);
    SpecifficEffect(hitPos);
}

void RagdollDamageReciever::OnCollisionEnter(const sky::Collision& collision) {
    RagdollStatus* status = RdStatus.Get();
    if (!status || !collision.collider || collision.contacts.empty()) return;
    const sky::SceneObject* other = collision.collider->sceneObject();
    // Contact with anything under this part's own root is ignored, so limbs of one body do not
    // hurt each other.
    if (sky::SceneObject* root = rootParent.Get(); root && other->transform().IsChildOf(&root->transform()))
        return;
    const int layer = other->layer();
    const RagdollWakeUper* wakeUper = status->WakeUper();
    const bool staticGround = layer == terrainLayerNumber || layer == staticObjectLayerNumber ||
                              layer == complexStaticObjectLayerNumber;
    // Ground and static objects hurt only while a wake-up object exists and is in the Ragdolled
    // state; a body without one takes no damage from them. Other layers skip this test.
    if (staticGround && (!wakeUper || wakeUper->CurrentState != RagdollState::Ragdolled)) return;
    const sky::ContactPoint& contact = collision.contacts.front();
    // Whichever way the bodies meet, a hard impact hurts: it never heals.
    const float damage = std::fabs(sky::Vec3::Dot(collision.relativeVelocity, contact.normal));
    if (damage < OnCollisionKnockingTreshold) return;
    if (wakeUper && wakeUper->IsPlayer() && layer == kHeroLayer) return;
    // Goes straight to the status with no owner, so unlike OnHit it applies neither
    // DamageMultiplier nor a push.
    status->OnHit(DamageType::Collision, nullptr, damage, contact.point,
                  sky::Vec3::Normalized(contact.normal), 0.0f);
}
