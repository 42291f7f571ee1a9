/*
 * Turns two parallel ray hits into a wall flag and a climb-over flag, and remembers the previous
 * answer between calls to bridge brief misses. Jumping off sets a flag that makes CheckWall answer
 * no to both until a delayed call clears it.
 */
#include "character/ClimbingSensors.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

void ClimbingSensors::Awake() {
    if (!playerTransform) playerTransform = sceneObject()->parent() ? sceneObject()->parent() : sceneObject();
    // The name must match the one DisableSensorsForJumpOffTheWall passes to Invoke, or the delayed
    // call would not reach this handler.
    SetHandler("EnableSensors", [this] { EnableSensors(); });
}

void ClimbingSensors::CheckWall(bool& hasWall, bool& shouldClimbToTop) {
    const float now = sky::Time::time();
    // Probes this far apart are separate climbs: no grace carries over.
    if (now - lastCheckTime > 0.5f) prevHasWall = false;
    if (disabled) {
        hasWall = false;
        shouldClimbToTop = false;
        prevHasWall = false;
        return;
    }

    const sky::SceneObject* body = playerTransform.Get();
    const sky::Vector3 forward = body ? body->transform().forward() : transform().forward();
    auto probe = [&](const sky::Ref<sky::SceneObject>& point) {
        const sky::SceneObject* from = point.Get();
        return from &&
               sky::Physics::Raycast(from->transform().position(), forward, RaycastLength, HookLayerMask);
    };
    const bool top = probe(TopPoint);
    const bool bottom = probe(BottomPoint);
    shouldClimbToTop = bottom && !top;
    hasWall = top && bottom;

    // The grace count is only cleared when it runs out, so short losses of the wall add up.
    if (!hasWall && prevHasWall) {
        // With a limit of 10, ten misses are reported as a wall; the next reports none and
        // restarts the count. shouldClimbToTop ignores this grace, so both flags can be true
        // together.
        if (timer < maxNoWallTick) {
            ++timer;
            hasWall = true;
        } else {
            hasWall = false;
            timer = 0;
        }
    }
    prevHasWall = hasWall;
    lastCheckTime = now;
}

void ClimbingSensors::DisableSensorsForJumpOffTheWall() {
    disabled = true;
    Invoke("EnableSensors", disableTime);
}

void ClimbingSensors::EnableSensors() {
    disabled = false;
}
