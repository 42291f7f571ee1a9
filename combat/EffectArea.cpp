/*
 * Tracks what is inside a trigger volume while it is active, in three layers: plain tracking, a
 * sphere whose radius changes, and periodic damage. Activation fills the collider list with one
 * overlap query, after which the trigger callbacks keep it current until FixedUpdate or a caller
 * deactivates the area. Derived classes run the base step first, because the growing layer needs
 * the resolved collider and the damage layer builds its entity list from the collider list. The
 * lists hold weak handles, so entries are checked for null before use.
 */
#include "combat/EffectArea.h"

#include "character/HitEntity.h"
#include "city/BodyPartDamageReciever.h"
#include "combat/BaseFX.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace {
constexpr float PermanentBelow = 0.001f;

// Handles to destroyed objects read as null and would match a null item, so callers rule out null
// before asking.
template <class T> bool Listed(const std::vector<sky::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const sky::Ref<T>& r) { return r.Get() == item; });
}
} // namespace

// ---------------------------------------------------------------- area

void EffectArea::Awake() {
    if (!TriggerCollider) TriggerCollider = GetComponent<sky::Collider>();
    // The trigger stays off until Activate, so callbacks do not fill the list of an area that has
    // not started.
    if (sky::Collider* trigger = TriggerCollider.Get()) {
        trigger->SetTrigger(true);
        trigger->SetEnabled(false);
    }
    if (BaseFX* fx = VisualEffects.Get()) {
        fx->EffectDuration = EffectDuration;
        fx->StartEffect();
    }
}

void EffectArea::OnEnable() {
    // Only permanent areas start by being enabled; a timed one waits for an explicit Activate.
    if (EffectDuration < PermanentBelow) Activate();
}

void EffectArea::OnDisable() {
    if (EffectDuration < PermanentBelow) Deactivate();
}

void EffectArea::Activate(HitEntity* initiator) {
    // Stored even when the area is already running, so later damage ticks then name the new
    // initiator. The call below is virtual and reaches the most derived Activate.
    areaInitiator = initiator;
    Activate();
}

void EffectArea::Activate() {
    if (effectIsActive) return;
    effectIsActive = true;
    activationTime = sky::Time::time();
    if (sky::Collider* trigger = TriggerCollider.Get()) trigger->SetEnabled(true);
    // The query finds what already stands inside without waiting for a trigger callback; a later
    // callback for the same collider is dropped as a duplicate. The list is filled before
    // StartEffect so that an override can use it.
    UpdateAffectedColliders(CheckTrigger(TriggerCollider.Get()), false);
    StartEffect();
    if (BaseFX* fx = VisualEffects.Get()) fx->StartEffect();
}

void EffectArea::StartEffect() {
    if (!DebugLog) return;
    std::string names;
    for (auto& c : affectedColliders)
        if (sky::Collider* collider = c.Get()) names += collider->sceneObject()->name() + " ";
    sky::Log::Info(names);
}

void EffectArea::Deactivate() {
    if (!effectIsActive) return;
    if (sky::Collider* trigger = TriggerCollider.Get()) trigger->SetEnabled(false);
    // Cleared before StopEffect, so an override of it finds no colliders left in the list.
    affectedColliders.clear();
    effectIsActive = false;
    StopEffect();
    if (BaseFX* fx = VisualEffects.Get()) fx->StopEffect();
}

std::vector<sky::Collider*> EffectArea::CheckTrigger(sky::Collider* collider) const {
    const sky::Vector3 position = transform().position();
    if (auto* sphere = dynamic_cast<sky::SphereCollider*>(collider))
        return sky::Physics::OverlapSphere(position + sphere->center(), sphere->radius(), AffectedLayers);
    if (auto* box = dynamic_cast<sky::BoxCollider*>(collider)) {
        sky::Vector3 half = box->bounds().extents;
        // A collider not yet in the world has empty bounds; its own size stands in.
        if (half == sky::Vector3(0.0f)) half = box->size() * 0.5f;
        return sky::Physics::OverlapBox(position + box->center(), half, transform().rotation(),
                                        AffectedLayers);
    }
    if (auto* capsule = dynamic_cast<sky::CapsuleCollider*>(collider)) {
        // The query takes the centres of the two end spheres, which lie one radius in from the
        // tips: height 2 and radius 0.5 give points 0.5 either side of the centre. The direction
        // picks axis 0, 1 or 2 and is clamped to keep the index valid.
        sky::Vector3 axis(0.0f);
        axis[std::clamp(capsule->direction(), 0, 2)] = 1.0f;
        const sky::Vector3 centre = position + capsule->center();
        const sky::Vector3 half = axis * (capsule->height() * 0.5f - capsule->radius());
        return sky::Physics::OverlapCapsule(centre + half, centre - half, capsule->radius(), AffectedLayers);
    }
    // A missing collider or one of another shape falls back to a sphere of radius 1 around the
    // area.
    return sky::Physics::OverlapSphere(position, 1.0f, AffectedLayers);
}

// Replaces the whole list and affects later additions only: colliders already tracked stay, so
// call it before Activate. Deactivating does not clear it.
void EffectArea::SetIgnorable(const std::vector<sky::Collider*>& colliders) {
    ignoreColliders.assign(colliders.begin(), colliders.end());
}

void EffectArea::UpdateAffectedColliders(const std::vector<sky::Collider*>& colliders, bool remove) {
    for (sky::Collider* c : colliders)
        UpdateAffectedColliders(c, remove);
}

void EffectArea::UpdateAffectedColliders(sky::Collider* collider, bool remove) {
    if (!collider) return;
    if (remove) {
        // Each removal also sweeps out handles whose collider has been destroyed.
        std::erase_if(affectedColliders, [collider](const auto& r) { return !r || r.Get() == collider; });
        return;
    }
    if (Listed(ignoreColliders, collider) || Listed(affectedColliders, collider)) return;
    affectedColliders.emplace_back(collider);
}

bool EffectArea::OnAffectedLayer(const sky::Collider* collider) const {
    const int layer = collider->sceneObject()->layer();
    // Layer 8 tests bit 256 of the mask. The range check comes first because shifting by a
    // negative amount or by 32 or more is undefined.
    return layer >= 0 && layer < 32 && (AffectedLayers & (1 << layer)) != 0;
}

void EffectArea::OnTriggerEnter(sky::Collider* other) {
    if (other && OnAffectedLayer(other)) UpdateAffectedColliders(other, false);
}

void EffectArea::OnTriggerExit(sky::Collider* other) {
    if (other && OnAffectedLayer(other)) UpdateAffectedColliders(other, true);
}

void EffectArea::FixedUpdate() {
    // An area activated at second 10 with duration 5 ends on the first fixed step at or after
    // second 15. Deactivate is virtual, so derived lists are emptied too.
    if (effectIsActive && EffectDuration != 0.0f && sky::Time::time() - activationTime >= EffectDuration)
        Deactivate();
}

// ---------------------------------------------------------------- growing area

void EffectGrowingArea::Awake() {
    EffectArea::Awake();
    defaultRadius = StartFromMin ? MinRadius : MaxRadius;
    // Null when the trigger is not a sphere; the radius is then still tracked in currRadius but no
    // collider is resized.
    sphereTriggerCollider = dynamic_cast<sky::SphereCollider*>(TriggerCollider.Get());
    SetAreaRadius(defaultRadius);
}

void EffectGrowingArea::Activate() {
    // The base makes the same check but returns silently; without this one, a repeated call would
    // throw a running area back to its starting radius.
    if (effectIsActive) return;
    EffectArea::Activate();
    SetAreaRadius(defaultRadius);
}

void EffectGrowingArea::SetAreaRadius(float radius) {
    currRadius = radius;
    if (sky::SphereCollider* sphere = sphereTriggerCollider.Get()) sphere->SetRadius(radius);
}

void EffectGrowingArea::AutoChangeSize() {
    // One step may carry the radius past its bound; it stays there.
    if (GrowPerSecond != 0.0f && currRadius >= MinRadius && currRadius <= MaxRadius)
        SetAreaRadius(currRadius + GrowPerSecond * sky::Time::fixedDeltaTime());
}

void EffectGrowingArea::FixedUpdate() {
    EffectArea::FixedUpdate();
    // Tested after the base step, which may just have ended the area.
    if (effectIsActive) AutoChangeSize();
}

// ---------------------------------------------------------------- damage over time

void DamageOverTimeArea::Activate() {
    if (effectIsActive) return;
    EffectGrowingArea::Activate();
    UpdateAffectedHitEntities();
}

void DamageOverTimeArea::Deactivate() {
    EffectGrowingArea::Deactivate();
    affectedHitEntities.clear();
}

void DamageOverTimeArea::UpdateAffectedHitEntities() {
    for (auto& c : affectedColliders)
        if (sky::Collider* collider = c.Get())
            if (auto* entity = collider->sceneObject()->GetComponent<HitEntity>())
                UpdateAffectedHitEntities(entity, false);
}

void DamageOverTimeArea::UpdateAffectedHitEntities(const std::vector<HitEntity*>& entities, bool remove) {
    for (HitEntity* e : entities)
        UpdateAffectedHitEntities(e, remove);
}

// Rerouting comes before the duplicate check, so an arm and a head of one body make one entry, and
// the body is sent DamagePerTic once per tick, not twice. The ignore list is compared after
// rerouting as well, so it must name the body and not the part.
void DamageOverTimeArea::UpdateAffectedHitEntities(HitEntity* entity, bool remove) {
    // A body part's hits belong to the body it reroutes to.
    if (auto* part = dynamic_cast<BodyPartDamageReciever*>(entity)) entity = part->RerouteEntity.Get();
    if (!entity) return;
    if (remove) {
        std::erase_if(affectedHitEntities, [entity](const auto& r) { return !r || r.Get() == entity; });
        return;
    }
    if (Listed(ignoreHitEntities, entity) || Listed(affectedHitEntities, entity)) return;
    affectedHitEntities.emplace_back(entity);
}

// Hides the base overload that takes colliders, which needs a qualified call on this type. An
// ignored entity's colliders still appear in affectedColliders.
void DamageOverTimeArea::SetIgnorable(const std::vector<HitEntity*>& entities) {
    ignoreHitEntities.assign(entities.begin(), entities.end());
}

void DamageOverTimeArea::OnTriggerEnter(sky::Collider* other) {
    EffectGrowingArea::OnTriggerEnter(other);
    if (!other) return;
    if (auto* entity = other->sceneObject()->GetComponent<HitEntity>())
        UpdateAffectedHitEntities(entity, false);
}

void DamageOverTimeArea::OnTriggerExit(sky::Collider* other) {
    EffectGrowingArea::OnTriggerExit(other);
    if (!other) return;
    if (auto* entity = other->sceneObject()->GetComponent<HitEntity>())
        UpdateAffectedHitEntities(entity, true);
}

void DamageOverTimeArea::FixedUpdate() {
    EffectGrowingArea::FixedUpdate();
    const float now = sky::Time::time();
    // One clock serves all victims: with TicPeriod 1 and a tick at second 10, an entity entering
    // at 10.9 is hit at about 11. Activation does not restart the clock.
    if (now - lastTicTime >= TicPeriod) {
        HitThemAll();
        lastTicTime = now;
    }
}

void DamageOverTimeArea::HitThemAll() {
    // A hit may kill, pool or destroy entities (and so change the list): work on a copy.
    const std::vector<sky::Ref<HitEntity>> victims = affectedHitEntities;
    for (const auto& r : victims) {
        HitEntity* e = r.Get();
        // Checked at the moment of the hit, since an earlier hit in this loop may have destroyed
        // or disabled this entity.
        if (!e || !e->isActiveAndEnabled()) continue;
        e->OnHit(DamageType, areaInitiator.Get(), DamagePerTic, sky::Vector3(0.0f), sky::Vector3(0.0f), 0.0f);
    }
    // The dead, and entities gone back to the pool (inactive) since they came in, are no longer inside.
    std::erase_if(affectedHitEntities, [](const sky::Ref<HitEntity>& r) {
        HitEntity* e = r.Get();
        return !e || e->IsDead() || !e->isActiveAndEnabled();
    });
}
