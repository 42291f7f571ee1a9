#pragma once
// The hero's body as authored content: the template "Hero" (capsule, rigid body, animator, the hero, the
// motor, the model's bones and the surface sensor) with its animator controller, and its ragdoll: the
// jointed ragdoll body, the pooled get-up object with its state machine, and the chest sensor.

#include "platform/animation/AnimatorController.h"

#include <memory>

namespace content {

namespace HeroTemplates {
inline constexpr const char* Hero = "Hero";
inline constexpr const char* Ragdoll = "HeroRagdoll";
inline constexpr const char* WakeUper = "HeroWakeUper";
inline constexpr const char* RagdollSensor = "HeroRagdollSensor";
} // namespace HeroTemplates

struct HeroRagdoll {
    static constexpr float GetUpFromBackLength = 2.0f;
    static constexpr float GetUpFromChestLength = 1.6f;
};

// Root-motion speeds of the hero's locomotion clips (metres per second at animator speed 1).
struct HeroClipSpeeds {
    static constexpr float Walk = 1.6f;
    static constexpr float Run = 4.5f;
    static constexpr float Sprint = 7.5f;
    static constexpr float CrouchWalk = 1.2f;
    static constexpr float AimWalk = 1.8f;
};

// Blend positions of the locomotion clips along "Forward": a walking stick (0.5) and full stick give 80 %
// of their length without sprint.
struct HeroBlend {
    static constexpr float Walk = 0.4f;
    static constexpr float Run = 0.8f;
    static constexpr float Sprint = 1.0f;
};

// Built once and shared by every hero body.
std::shared_ptr<sky::AnimatorController> HeroAnimatorController();
// The get-up state machine of the hero's ragdoll, with the bools "GetUpFromBack" and "GetUpFromChest".
std::shared_ptr<sky::AnimatorController> HeroGetUpController();

} // namespace content
