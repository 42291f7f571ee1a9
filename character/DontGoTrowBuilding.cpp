/*
 * Runs when a collider tagged Player enters: wanders from the entry point in random horizontal
 * steps, casting a ray down after each, and stops at the first hit on GroundLayer. The result is
 * then applied to the guard, the body and the transform.
 */
#include "character/DontGoTrowBuilding.h"

#include "foundation/DontGoThroughThings.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

#include <numbers>

using sky::Vector3;

void DontGoTrowBuilding::OnTriggerEnter(sky::Collider* other) {
    sky::SceneObject* entering = other ? other->sceneObject() : nullptr;
    if (!entering || !entering->CompareTag("Player")) return;
    Vector3 candidate = entering->transform().position();
    bool found = false;
    Vector3 last{0.0f};
    for (int i = 0; i < MaxProbes; ++i) {
        const float distance = static_cast<float>(sky::Random::Range(5, 10));
        const float angle = sky::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        // Steps add up, even after a miss, so the search can drift away from the entry point.
        candidate += Vector3(std::cos(angle), 0.0f, std::sin(angle)) * distance;
        sky::RaycastHit hit;
        // A probe that finds nothing below it says nothing about where to go: the walk goes on.
        if (!sky::Physics::Raycast(candidate + Vector3(0.0f, ProbeHeight, 0.0f), sky::Vec3::down, hit))
            continue;
        found = true;
        // Kept as a fallback: if no probe meets GroundLayer, the last surface hit is used.
        last = hit.point;
        if (hit.collider && hit.collider->sceneObject()->layer() == GroundLayer) break;
    }
    if (!found) return;
    const Vector3 to = last + Vector3(0.0f, PlaceAbove, 0.0f);
    // The guard's remembered position moves first, with its offset, so that it matches the
    // destination and not the place left.
    if (auto* guard = entering->GetComponent<DontGoThroughThings>())
        guard->SetPrevPostion(to + guard->offset);
    if (auto* body = entering->GetComponent<sky::RigidBody>()) body->SetPosition(to);
    entering->transform().SetPosition(to);
}
