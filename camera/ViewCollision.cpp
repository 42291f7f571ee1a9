/*
 * Works out how far behind its pivot the camera can sit. The three Process variants differ in how
 * they probe the scene, with one ray, a swept sphere or a cone of rays, but all sort their hits
 * and leave the decision to Resolve. GetCollisionClass tells Resolve which hits block, which are
 * passed over and which are sent to the TransparencyManager to fade. TargetCollision uses the same
 * classes for a separate question: how much of the way from head to target is free.
 */
#include "camera/ViewCollision.h"

#include "camera/Config.h"
#include "camera/IgnoreCollision.h"
#include "camera/TransparencyManager.h"
#include "camera/TransparentCollision.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

using Class = ViewCollision::CollisionClass;

ViewCollision::ViewCollision(Config* config_) : config(config_) {}

// The order of the tests sets the priority: a trigger never blocks, an ignore mark beats a
// transparent one, and whatever carries no mark blocks the camera.
Class ViewCollision::GetCollisionClass(const sky::Collider* collider, const std::string& ignoreTag,
                                       const std::string& transparentTag) {
    if (!collider) return Class::Ignore;
    if (collider->isTrigger()) return Class::Trigger;
    const sky::SceneObject* object = collider->sceneObject();
    if (auto* ignore = object->GetComponent<IgnoreCollision>(); ignore && ignore->IsWorkingForCurrentCamera())
        return Class::Ignore;
    if (object->CompareTag(ignoreTag)) return Class::Ignore;
    if (object->GetComponent<TransparentCollision>() || object->CompareTag(transparentTag))
        return Class::IgnoreTransparent;
    return Class::Collision;
}

Class ViewCollision::GetCollisionClass(const sky::Collider* collider, const Config& config) {
    return GetCollisionClass(collider, config.GetString(TargetCollision::Ignorecollisiontag),
                             config.GetString(TargetCollision::Transparentcollisiontag));
}

void ViewCollision::UpdateTransparency(sky::Collider* collider) {
    if (!collider) return;
    if (auto* manager = TransparencyManager::Instance()) manager->UpdateObject(collider->sceneObject());
}

float ViewCollision::Value(const char* key) const {
    return config->GetFloat(key);
}

// Expects hits sorted from near to far, since only the first blocking one sets the distance. The
// loop still runs on after it, so see-through objects behind the obstacle fade too.
float ViewCollision::Resolve(std::span<const sky::RaycastHit> sorted, float distance, float margin) const {
    const std::string& ignoreTag = config->GetString(TargetCollision::Ignorecollisiontag);
    const std::string& transparentTag = config->GetString(TargetCollision::Transparentcollisiontag);
    float result = distance;
    bool blocked = false;
    for (const sky::RaycastHit& hit : sorted) {
        switch (GetCollisionClass(hit.collider, ignoreTag, transparentTag)) {
        case Class::Collision:
            // The margin keeps the camera off the surface: a hit at 3 with margin 0.2 gives 2.8. A
            // hit closer than the margin goes negative here and is raised by the lower bound at
            // the end.
            if (!blocked) result = hit.distance - margin;
            blocked = true;
            break;
        case Class::IgnoreTransparent:
            UpdateTransparency(hit.collider);
            break;
        case Class::Trigger:
        case Class::Ignore:
            break;
        }
    }
    // The upper bound wins when "MinDistance" exceeds the requested distance.
    return std::min(std::max(result, Value("MinDistance")), distance);
}

// Simple

float SimpleCollision::Process(const sky::Vector3& origin, const sky::Vector3& direction, float distance) {
    const float tolerance = Value("RaycastTolerance");
    // direction points from the camera to the pivot, so the probe runs against it.
    ray = sky::Ray(origin, -direction);
    // The extra length finds walls just past the camera: with distance 5 and tolerance 0.2, a wall
    // at 5.1 still pulls it in to 4.9.
    hits = sky::Physics::RaycastAll(ray.origin, ray.direction, distance + tolerance);
    std::sort(hits.begin(), hits.end(), rayHitComparer);
    return Resolve(hits, distance, tolerance);
}

// Spherical

float SphericalCollision::Process(const sky::Vector3& origin, const sky::Vector3& direction, float distance) {
    const float radius = Value("SphereCastRadius");
    const float tolerance = Value("SphereCastTolerance");
    // Starting one radius ahead makes the sweep's hit distance match the distance from the pivot.
    // With radius 0.3 and a flat wall 2 behind the pivot, the centre starts 2.3 from the wall and
    // touches it after moving 2.
    ray = sky::Ray(origin + direction * radius, -direction);

    bool startBlocked = false;
    // Only blocking colliders count here; a trigger or an ignored object around the pivot must not
    // cost the wider sphere sweep.
    for (sky::Collider* c : sky::Physics::OverlapSphere(ray.origin, radius))
        if (GetCollisionClass(c, *config) == Class::Collision) {
            startBlocked = true;
            break;
        }
    if (startBlocked) {
        // A sweep would skip what it starts in; a plain ray from a little further on still sees it.
        ray = sky::Ray(ray.origin + direction * radius, -direction);
        hits = sky::Physics::RaycastAll(ray.origin, ray.direction, distance - radius + tolerance);
    } else {
        hits = sky::Physics::SphereCastAll(ray.origin, radius, ray.direction, distance + radius);
    }
    std::sort(hits.begin(), hits.end(), rayHitComparer);
    return Resolve(hits, distance, tolerance);
}

// Volumetric

VolumetricCollision::VolumetricCollision(Config* config_) : ViewCollision(config_) {
    // Room for full buffers from the maximum number of rays, so Process can append without
    // allocating.
    hits.reserve(maxRays * currentHits.size());
}

// Casts rays from a circle around the pivot, of radius ConeRadius.x, to a circle around the wanted
// camera position, of radius ConeRadius.y. The nearest blocking hit of all the rays sets the
// distance.
float VolumetricCollision::Process(const sky::Vector3& origin, const sky::Vector3& direction,
                                   float distance) {
    const float tolerance = Value("RaycastTolerance");
    const int segments = static_cast<int>(Value("ConeSegments"));
    const sky::Vector2 radii = config->GetVector2("ConeRadius");
    const sky::Vector3 side = sky::Vec3::Normalized(sky::Vec3::Cross(direction, sky::Vec3::up));
    const sky::Vector3 far = origin - direction * distance;

    hits.clear();
    // With zero or negative segments no ray is cast, the division below is never reached and the
    // full distance comes back.
    const int count = std::min(std::max(segments, 0), maxRays);
    for (int i = 0; i < count; ++i) {
        // Spreads the rays evenly round the view axis: 4 segments give 0, 90, 180 and 270 degrees.
        float degrees = static_cast<float>(i) / static_cast<float>(segments) * 360.0f;
        sky::Vector3 turned = sky::Quat::AngleAxis(degrees, direction) * side;
        sky::Vector3 start = origin + turned * radii.x;
        sky::Vector3 span = far + turned * radii.y - start;
        rays[i] = sky::Ray(start, sky::Vec3::Normalized(span));
        int n = sky::Physics::RaycastNonAlloc(rays[i].origin, rays[i].direction, currentHits,
                                              sky::Vec3::Magnitude(span) + tolerance);
        // The next ray reuses the buffer, so its hits are copied out now, and only the first n
        // entries belong to this cast.
        hits.insert(hits.end(), currentHits.begin(), currentHits.begin() + n);
    }
    std::sort(hits.begin(), hits.end(), rayHitComparer);
    // A positive offset shrinks the margin and lets the camera sit closer to the obstacle.
    return Resolve(hits, distance, tolerance - offset);
}

// Target

TargetCollision::TargetCollision(Config* config_) : config(config_) {
    hits.reserve(currentHits.size());
}

// Returns the usable share of the way from head to target: 1 when nothing blocks it, 0 when an
// obstacle lies within the sphere radius of the head.
float TargetCollision::CalculateTarget(const sky::Vector3& head, const sky::Vector3& target) {
    const float span = sky::Vec3::Distance(head, target);
    // Head and target together: nothing to keep free between them.
    if (span < 0.00001f) return 1.0f;
    const sky::Vector3 u = (target - head) / span;
    const float radius = config->GetFloat(Targetsphereradius);

    // The length doesn't depend on span, so hits beyond the target can turn up; the clamp below
    // turns those that leave enough room into 1.
    int n = sky::Physics::RaycastNonAlloc(head, u, currentHits, radius + 1.0f);
    hits.assign(currentHits.begin(), currentHits.begin() + n);
    std::sort(hits.begin(), hits.end(), rayHitComparer);
    // The first blocking hit decides. With span 0.5, radius 0.2 and a hit at 0.4, the result is
    // (0.4 - 0.2) / 0.5 = 0.4. See-through objects are passed over here without being faded.
    for (const sky::RaycastHit& hit : hits)
        if (ViewCollision::GetCollisionClass(hit.collider, *config) ==
            ViewCollision::CollisionClass::Collision)
            return sky::Mathf::Clamp01((hit.distance - radius) / span);
    return 1.0f;
}
