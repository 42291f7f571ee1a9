#pragma once
// The wall probe on the hero's body: two rays along the body's forward, one from near the head and one
// from lower down. Both hitting is a wall to climb; only the lower one is the top edge to climb over. A
// short loss of the wall is bridged by a few grace probes, and a jump off the wall pauses the probe.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ClimbingSensors : public sky::Component {
public:
    float RaycastLength = 1.0f;
    bool DrawDebug = false;
    sky::Ref<sky::SceneObject> TopPoint;
    sky::Ref<sky::SceneObject> BottomPoint;
    sky::Ref<sky::SceneObject> playerTransform; // the body whose forward the rays follow
    int HookLayerMask = 0;                      // climbable walls
    bool prevHasWall = false;
    int timer = 0; // grace probes used
    int maxNoWallTick = 10;
    bool disabled = false;
    float disableTime = 1.0f;
    float lastCheckTime = 0.0f;

    void CheckWall(bool& hasWall, bool& shouldClimbToTop);
    void DisableSensorsForJumpOffTheWall();
    void EnableSensors();

    void Awake() override;
};
