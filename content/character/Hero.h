#pragma once
// The hero's body as authored content: the template "Hero" (capsule, rigid body, animator, the hero with
// his stat table, the motor, the model's bones, the surface sensor, the navigation agent, the tunnelling
// guard and the body's descriptor) with its animator controller; the lent body "SuperHero"; the landing
// blast; and the ragdoll: the jointed ragdoll body, the pooled get-up object with its state machine, and
// the chest sensor.

#include "character/StatsManager.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Math.h"

#include <memory>

namespace sky {
class SceneObject;
}

namespace content {

namespace HeroTemplates {
inline constexpr const char* Hero = "Hero";
inline constexpr const char* SuperHero = "SuperHero";
inline constexpr const char* LandingExplosion = "HeroLandingExplosion";
inline constexpr const char* Ragdoll = "HeroRagdoll";
inline constexpr const char* WakeUper = "HeroWakeUper";
inline constexpr const char* RagdollSensor = "HeroRagdollSensor";
inline constexpr const char* DriverStatus = "Hero.DriverStatus";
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
    static constexpr float WallClimb = 2.0f; // up or down a wall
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
// The hero's stat table: each stat's value after 0 to 5 spent points. Shared by every hero body.
std::shared_ptr<UpgradeList> HeroStatTable();
// The hero standing at `position` under `parent`, named "Hero".
// The rope and sprint buttons of the on-foot controls, for the hero's rope.
void BindRopeButtons(sky::SceneObject* hero, sky::SceneObject* gameCanvas);
sky::SceneObject* PlaceHero(sky::SceneObject* parent, const sky::Vector3& position);
// The level-up burst under the hero, and its enabler under `parent` (made after the level manager).
void AddLevelUpEffect(sky::SceneObject* parent, sky::SceneObject* hero);
// The flight's flames on the hero, played while he super-flies.
void AddFlightEffects(sky::SceneObject* hero);
// The speed lines in front of `camera`, with the camera of their own that draws them.
void AddSpeedEffect(sky::SceneObject* camera);
// The get-up state machine of the hero's ragdoll, with the bools "GetUpFromBack" and "GetUpFromChest".
std::shared_ptr<sky::AnimatorController> HeroGetUpController();

// The human body every person shares with the hero, so ragdoll parts match a model's bones by name: the
// rig under a model, the jointed ragdoll, and its pooled get-up object (with its chest sensor and water
// sensor).
void AddHumanRig(sky::SceneObject* model);
void BuildHumanRagdoll(sky::SceneObject& o);
void BuildHumanWakeUper(sky::SceneObject& o);

} // namespace content
