#pragma once
// The knock-down and get-up of a ragdoll body, shared by NPCs and the hero's body. It lives on the pooled
// wake-up object under the ragdoll's hips, beside the RagdollStatus that holds the body's health while it
// lies. It waits for the body to come to rest, blends the physical pose into the get-up clip, then hands
// health, position and rotation back to the owner and reactivates it; or ends the episode as a corpse.

#include "character/Defence.h"
#include "city/Faction.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <memory>
#include <vector>

class HitEntity;
class Human;
class HumanoidStatusNPC;
class RagdollStatus;
namespace sky {
class Animator;
class Transform;
} // namespace sky

enum class RagdollState : int { Animated = 0, Ragdolled = 1, BlendToAnim = 2 };

class RagdollWakeUper : public sky::Component {
public:
    static constexpr float getUpTransTime = 0.05f;
    static constexpr float ForceWakeupTime = 10.0f;
    static constexpr float PushRigidbodiesRadius = 10.0f;
    static constexpr float PushForce = 500.0f;
    static constexpr float PeriodicDamage = 10.0f;
    static constexpr float ResistTimeout = 3.0f;
    static inline int BigDynamicLayerNumber = -1;

    struct BodyPart {
        sky::Ref<sky::SceneObject> Transform;
        sky::Vector3 StoredPosition{0.0f};
        sky::Quaternion StoredRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    float BlendTime = 0.5f;
    int RayLayerMask = 0;
    // The get-up state machine, with the bools "GetUpFromBack" and "GetUpFromChest".
    std::shared_ptr<sky::AnimatorController> WakeUpAnimController;
    float WakeUpFromChestAnimLength = 0.0f;
    float WakeUpFromBackAnimationLength = 0.0f;
    RagdollState CurrentState = RagdollState::Ragdolled;

    // Starts an episode for the owner `rootObject`, whose health and defence the ragdoll takes over.
    void Init(sky::SceneObject* rootObject, float maxHealth, float currentHealth, const ::Defence& defence,
              ::Faction faction);
    // True begins the get-up (only while Ragdolled); false knocks the body down again (only while Animated).
    void SetRagdollWakeUpStatus(bool wakeUp);
    void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly);
    // Frees the hero when he has lain pinned too long.
    void TryWakeup();
    void Drowning(float drowningHeight);

    bool IsPlayer() const;
    HitEntity* OriginHitEntity() const { return mainHitEntity.Get(); }
    sky::SceneObject* MainObject() const { return mainObject.Get(); }
    RagdollStatus* Status() const { return rdStatus.Get(); }
    sky::Animator* Anim() const { return anim.Get(); }
    void PlaceEntityToRagdollPlace();
    static void SetupRagdollMark(sky::SceneObject* object);
    const std::vector<BodyPart>& BodyParts() const { return bodyParts; }
    float CurrentReplaceTime() const { return currentReplaceTime; }

    void Awake() override;
    void LateUpdate() override;

private:
    sky::Routine ReplaceAfter(float seconds);
    sky::Transform* Bone(const char* name) const;
    void Blend();

    float rdEndTime = -100.0f;
    sky::Vector3 rdHipPosition{0.0f}, rdHeadPosition{0.0f}, rdFeetPosition{0.0f};
    std::vector<BodyPart> bodyParts;
    sky::Ref<sky::Animator> anim;
    sky::Ref<sky::SceneObject> rootTransform;
    sky::Ref<sky::SceneObject> mainObject;
    sky::Ref<HitEntity> mainHitEntity;
    sky::Ref<Human> mainHuman;
    sky::Ref<HumanoidStatusNPC> humanoidNPC;
    float currentReplaceTime = 0.0f;
    sky::Ref<RagdollStatus> rdStatus;
    float ragDollDestroyTime = 0.0f;
    float knockdownTime = 0.0f;
    float resistTime = 0.0f;
};
