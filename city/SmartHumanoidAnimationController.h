#pragma once
// The motor of a combat NPC: each frame the combat controller hands it a move request; it turns the body,
// keeps it on the ground (or steers it in the air), picks the friction, and drives the animator, whose walk
// and run clips move the body on the ground through its rigid body. It also starts the seated poses of a
// driver leaving a car and a robot's smash blast.

#include "character/AnimationController.h"
#include "character/AttackState.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class BaseNPC;
class HitEntity;
namespace sky {
class RigidBody;
class Transform;
} // namespace sky

class SmartHumanoidAnimationController : public sky::Component {
public:
    static constexpr float MaxCheckGroundVerticalVelocity = 5.0f;
    static constexpr float AirSpeed = 6.0f;
    static constexpr float AirControl = 2.0f;
    static constexpr float AnimSpeedMultiplier = 1.0f;

    struct Input {
        sky::Vector3 CamMove{0.0f};   // world move direction, at most 1 long
        sky::Vector3 InputMove{0.0f}; // x sideways, y forward, read while aiming
        sky::Vector3 LookPos{0.0f};
        bool SmoothAimRotation = false;
        bool AimTurn = false;
        ::AttackState AttackState;
    };

    bool DebugLog = false;
    float AutoTurnThresholdAngle = 100.0f;
    float AutoTurnSpeed = 2.0f;
    float StationaryTurnSpeed = 180.0f;
    float MovingTurnSpeed = 360.0f;
    float MoveSpeedMultiplier = 1.0f;
    int GroundLayerMask = sky::Physics::kDefaultRaycastLayers;
    float GroundStickyEffect = 1.0f;
    sky::PhysicMaterial ZeroFrictionMaterial{"ZeroFriction", 0.0f, 0.0f, 0.0f,
                                             sky::PhysicMaterialCombine::Minimum};
    sky::PhysicMaterial HighFrictionMaterial{"HighFriction", 1.0f, 1.0f, 0.0f,
                                             sky::PhysicMaterialCombine::Maximum};
    float GravityMultiplier = 2.0f;
    AnimationController::LookAtWeights LookAtWeights;
    std::function<void(float)> OnFallImpactCallback; // vertical speed at touch-down
    std::string SmashPrefab;                         // robots only
    // Layers of the targets the robot's front ray sees (the aiming service's shooting layers when unset).
    int ShootingLayerMask = 0;

    SmartHumanoidAnimationController();

    void Init(BaseNPC* npc);
    void DeInit();
    void Move(const Input& in);
    // The NPC is being pulled out of a car.
    bool CantMove() const;
    void StartInCar(int vehicleType, bool force, bool driverDead);
    void Smash(HitEntity* owner, const std::vector<sky::SceneObject*>& ignored);
    bool HasRobotInFront() const;
    sky::Transform* LookTarget() const;
    void SetLookTarget(sky::Transform* target);

    // The root-motion and look-at passes, relayed from the NPC's animator.
    void ApplyRootMotion(sky::Animator& animator);
    void ApplyLookAt(sky::Animator& animator);

    bool IsInited() const { return rbody != nullptr; }
    bool OnGround() const { return onGround; }
    float TurnAmount() const { return turnAmount; }
    float ForwardAmount() const { return forwardAmount; }
    float StrafeAmount() const { return strafeAmount; }
    const Input& CurrentInput() const { return input; }

private:
    void ConvertInput();
    void AutoTurn();
    void ApplyExtraTurnRotation(float dt);
    void CheckGround(float dt);
    void SetFriction();
    void HandleVelocities(float dt);
    void UpdateAnimator();

    sky::Ref<sky::Animator> controlledAnimator;
    sky::Ref<sky::RigidBody> rbody;
    sky::Ref<sky::Collider> mainCollider;
    sky::Ref<sky::SceneObject> rootObject;
    sky::Ref<sky::SceneObject> lookTarget;
    Input input;
    sky::Vector3 velocity{0.0f};
    sky::Vector3 lookPos{0.0f};
    float turnAmount = 0.0f, forwardAmount = 0.0f, strafeAmount = 0.0f;
    bool onGround = false;
    std::vector<sky::RaycastHit> groundHits;
    std::array<sky::RaycastHit, 5> currentHits;
    bool isRobot = false;

    int forwardId, turnId, onGroundId, strafeId, strafeDirId, doMeleeId, meleeId, doSmashId, rangedTypeId,
        rangedShootId, rangedRechargeId, forceGetId, meleeTypeId, isMovingId, startInCarId, deadInCarId,
        vehicleTypeId;
};

// On the NPC's own object, where the animator looks for them: hands the root-motion and look-at passes to
// the combat motor while one runs, and stays switched off otherwise so the quiet controllers' walk clips
// move the body as before.
class SmartHumanoidMotorRelay : public sky::Component,
                                public sky::RootMotionReceiver,
                                public sky::IKReceiver {
public:
    sky::Ref<SmartHumanoidAnimationController> Motor;

    void OnRootMotion(sky::Animator& animator) override;
    void OnIKPass(sky::Animator& animator, int layer) override;
};
