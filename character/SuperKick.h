#pragma once
// The hero's kick power, on a trigger volume in front of the hero: the first thing standing in the volume
// is the target; the kick button shows while a kick is possible, and on the button the hero plays the kick
// and half a second later hits the target. People fall as ragdolls, NPCs turn on the hero, ragdolls are
// finished, vehicles are shoved and loose props knocked free. While a kick is under way nobody gets into
// a vehicle.

#include "combat/ForceMultipliers.h"
#include "foundation/TypeOfSound.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class AnimationController;
class Player;
namespace sky {
class RigidBody;
}

class SuperKick : public sky::Component {
public:
    static constexpr const char* SuperKickAxisName = "SuperKick";
    static constexpr float MaxKickDistance = 5.0f;
    static constexpr float KickCooldown = 3.0f;

    // A kick is under way, from the button to the hit; getting into a vehicle waits for it.
    static inline bool isInKickState = false;

    sky::Ref<sky::SceneObject> SuperKickButton;
    float TimeOffsetForAnimation = 0.5f;
    float kickDamage = 100.0f;
    float HorizontalPushForce = 700.0f;
    float VerticalPushForce = 250.0f;
    // Scales the push by the body's mass, so the kick gives every body the same speed.
    bool IgnoreMass = true;
    int staminaForKick = 50;
    ::ForceMultipliers multipliers;
    bool debug = false;

    sky::SceneObject* LastTarget() const { return lastTarget.Get(); }
    float Distance() const { return distance; }
    float KickTimer() const { return kickTimer; }

    bool KickConditions() const;
    void Reset();
    // The hit, half a second after the button.
    void Kick();
    void Push(sky::RigidBody* body, float multiplier);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerStay(sky::Collider* other) override;
    void OnTriggerExit(sky::Collider* other) override;

private:
    void StaminaProcessing(bool spendStamina);
    void GroundCheck();
    void DistanceCheck();
    void EnableButton();
    void KickProcessing();
    void StartAnim();
    void DropTarget();
    void PlayKickSound(TypeOfSound typeOfSound) const;
    bool KickPerson(sky::SceneObject* target, bool kills);
    bool KickNpc(sky::SceneObject* target);
    bool KickBody(sky::SceneObject* target);
    bool KickParentBody(sky::SceneObject* target);
    bool KickProp(sky::SceneObject* target);

    sky::Ref<sky::SceneObject> lastTarget;
    sky::Vector3 hitPosition{0.0f};
    float distance = 0.0f;
    float currentMultipler = 0.0f;
    float kickTimer = 0.0f;
    bool isAbleToKick = false;
    bool isGrounded = false;
    bool isEnoughStamina = false;
    bool isEnoughClose = false;
    bool buttonShown = true; // unknown until the first frame sets it
    sky::Ref<AnimationController> animationController;
    sky::Ref<::Player> player;
};
