#pragma once
// The mech body's animator driver: the walk blend from the stick, the one-shot turns of the walker and its
// shooting pose, standing up as the pilot climbs in and sitting down as he leaves.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sky {
class Animator;
}
class DrivableMech;

// One physics step's input of a mech.
struct MechInputs {
    sky::Vector2 move{0.0f}; // x turn, y forward
    bool right90 = false;
    bool left90 = false;
    bool fire = false;
};

class MechAnimationController : public sky::Component {
public:
    static constexpr float turnBackInputValue = -0.9f;
    // How long the sit-down plays before the animator is switched off.
    static constexpr float SitDownTime = 2.8f;
    // Inside this the stick counts as let go for the shooting pose.
    static constexpr float StandingInput = 0.1f;

    bool isSpider = false;
    sky::Ref<sky::Animator> animator;
    sky::Ref<DrivableMech> drivableMech;
    bool makeShoot = false;
    bool buttonsAvailableForUse = true;

    void Awake() override;
    // Upright and facing the world's forward, the animator on, trigger "Up".
    void StandUp();
    // Trigger "Down"; the animator goes off once the sit-down has played.
    void Down();
    void Move(const MechInputs& inputs);

    // The animator parameters by name.
    static constexpr const char* ForwardName = "Forward";
    static constexpr const char* TurnName = "Turn";
    static constexpr const char* UpName = "Up";
    static constexpr const char* DownName = "Down";
    static constexpr const char* Right90Name = "Right90";
    static constexpr const char* Left90Name = "Left90";
    static constexpr const char* Turn180Name = "Turn180";
    static constexpr const char* MakeShootName = "MakeShoot";

private:
    static constexpr const char* SwitchOffInvoke = "SwitchOffAnimator";
    int forwardHash = 0, turnHash = 0, upHash = 0, downHash = 0, right90Hash = 0, left90Hash = 0,
        turn180Hash = 0, makeShootHash = 0;
};
