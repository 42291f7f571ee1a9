#pragma once
// The humanoid motor: the one component that moves a hero body (a rigid body with a capsule and an
// animator). The hero's brain hands it one input record per physics step through Move; the motor keeps
// the body's state (grounded, airborne, crouching, aiming, dead...), turns it, scales its capsule, sticks
// it to the ground, jumps and lands, feeds the animator its parameters and takes the animator's root
// motion and look IK back.
//
// The body's velocity is a working copy during a step: Move loads it, every stage changes the copy, and
// Move writes it back once as its last act.

#include "character/AttackState.h"
#include "character/ObstacleHelper.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

class ClimbingSensors;
class Player;
class Rope;
class SurfaceSensor;
class DrivableVehicle;
enum class VehicleType;
namespace sky {
class RigidBody;
class CapsuleCollider;
} // namespace sky

enum class AnimState : int {
    Move = 0,
    MoveAim = 1,
    Crouch = 2,
    Death = 3,
    Obstacle = 4,
    Jump = 5,
    WallClimb = 6,
    GetInOutVehicle = 7,
    Fly = 8,
    FlyAim = 9,
};

class AnimationController : public sky::Component, public sky::RootMotionReceiver, public sky::IKReceiver {
public:
    // What the hero's brain asks of the motor in one physics step.
    struct Input {
        sky::Vector3 camMove{0.0f};   // world-space move, camera-relative, at most 1 long (0.5 walking)
        sky::Vector3 inputMove{0.0f}; // the raw stick: x sideways, y forward
        sky::Vector3 lookPos{0.0f};   // the world point the hero looks and aims at
        bool crouch = false;
        bool jump = false;
        bool die = false;
        bool reset = false;
        bool smoothAimRotation = false;
        bool aimTurn = false;
        bool sprint = false;
        bool shootRope = false;
        bool fly = false;
        ::AttackState* AttackState = nullptr; // the body's attack request; may be none
    };

    struct LookAtWeights {
        float weight = 1.0f;
        float bodyWeight = 0.2f;
        float headWeight = 2.5f;
        float eyesWeight = 0.0f;
        float clampWeight = 0.5f;
    };

    struct AdvancedSettings {
        float stationaryTurnSpeed = 180.0f; // degrees per second per radian of turn, standing
        float movingTurnSpeed = 360.0f;     // the same at full forward amount
        float headLookResponseSpeed = 2.0f;
        float crouchHeightFactor = 0.6f;
        float FlyHeightFactor = 1.2f;
        float crouchChangeSpeed = 4.0f;
        float autoTurnThresholdAngle = 100.0f;
        float autoTurnSpeed = 2.0f;
        sky::PhysicMaterial zeroFrictionMaterial{"ZeroFriction", 0.0f, 0.0f, 0.0f,
                                                 sky::PhysicMaterialCombine::Minimum};
        sky::PhysicMaterial highFrictionMaterial{"HighFriction", 1.0f, 1.0f, 0.0f,
                                                 sky::PhysicMaterialCombine::Maximum};
        float jumpRepeatDelayTime = 0.25f;
        float runCycleLegOffset = 0.2f;
        int GroundLayerMask = sky::Physics::kDefaultRaycastLayers;
        float groundStickyEffect = 1.0f;
        float climbVelocityLow = 1.0f, climbVelocityMedium = 1.0f, climbVelocityHigh = 1.0f;
        float wallClimbDistanceLow = 0.6f, wallClimbDistanceMedium = 0.6f, wallClimbDistanceHigh = 0.6f;
        LookAtWeights IdlelookAtWeights, AimlookAtWeights, FlyAimlookAtWeights;
        float DefaultSpeedMult = 1.0f;
        float UnderWaterSpeedMult = 0.5f;
    };

    enum class RopeShootState { FlyStarting = 0, DragStarting = 1, Flying = 2, Default = 3 };

    using OnFallImpact = std::function<void(const sky::Vector3& velocity)>;

    static constexpr float MaxmaxHeightObstacle = 3.0f;
    static constexpr float ExitTimeMultipler = 0.7f;
    static constexpr int BaseLayer = 0;
    static constexpr float half = 0.5f;

    AdvancedSettings advancedSettings;

    // Tuning, authored on the hero's body.
    float jumpPower = 12.0f;
    float airSpeed = 6.0f;
    float superheroAirSpeed = 5.0f;
    float superheroFastAirSpeed = 10.0f;
    float maxGlideAngle = 45.0f;
    float airControl = 2.0f;
    float gravityMultiplier = 1.0f;
    float moveToSprintMultiplier = 0.8f;
    float moveSpeedMultiplier = 1.0f;
    float animSpeedMultiplier = 1.0f;
    bool useIKLook = true;
    sky::Vector3 SmashOffset{0.0f, 0.0f, 1.0f};
    int turnAnimMult = 1;
    float fistsAttackSpeedMultipler = 1.0f;
    float meleeWeaponAttackSpeedMultipler = 1.0f;
    float defaultDrag = 1.0f;
    bool useGravityMults = false;
    float jumpGravityMultiplier = 1.0f;
    float fallGravityMultiplier = 1.0f;
    float MaxFallSpeed = 110.0f;
    bool EnableClimbWalls = false;
    float ClimbingSpeed = 2.0f;
    float ClimbingForwardSpeed = 3.0f;
    float JumpOffTheWallForce = 500.0f;
    float climbDotParameter = 0.5f;
    int ObstaclesLayerMask = 0;
    bool useRope = false;
    bool useSuperheroLandings = false;
    int WallsLayerMask = 0;
    int DoNotShootThroughThisLayerMask = 0;
    int DragLayerMask = 0;
    float maxRopeXZDistance = 100.0f;
    float ropeStartForce = 1000.0f;
    float ropeForce = 800.0f;
    float flyStartDelay = 0.4f;
    float dragDelay = 0.5f;
    float ropeExpandTime = 0.2f;
    float ropeStraighteningTime = 0.2f;
    float dragVerticalSpeedComponent = 5.0f;
    sky::Vector3 targetOffset{0.0f, 1.0f, 0.0f};
    float cooldownTime = 1.0f;
    float StaminaCost = 0.0f;
    float jumpToFallSpeed = 3.0f;
    float fallToGlideSpeed = 10.0f;
    float MinHeightForGlide = 5.0f;
    bool UseSuperFly = false;
    std::array<sky::Ref<sky::SceneObject>, 2> FlyInputs;
    float FlyInputsCD = 1.0f;
    float MaxAngleNearTheGround = 5.0f;
    float SuperFlyDefaultSpeed = 10.0f;
    float SuperFlySpeed = 10.0f;
    float SuperFlyBackwardsSpeed = 5.0f;
    float SuperFlyStrafeSpeed = 5.0f;
    float SuperFlyDefaultSprintSpeed = 30.0f;
    float SuperFlySprintSpeed = 30.0f;
    bool KeepFlyingAfterRagdoll = true;
    bool RDExpInvulOnFly = false;
    bool RDCollInvulOnFly = false;
    bool UseRopeWhileFlying = false;
    float FlyRotationLerpMult = 10.0f;
    float MaxHigh = 100.0f;
    float OverHighDamagePerTic = 25.0f;
    std::vector<sky::Ref<sky::SceneObject>> ShootRopeButtons;
    sky::Ref<sky::SceneObject> SprintButton;
    sky::Ref<::Rope> rope;   // the drawn rope
    std::string SmashPrefab; // pooled template of the ground smash; empty: the body does not smash
    sky::Ref<sky::SceneObject> CharacterModel;
    sky::Ref<sky::Animator> MainAnimator;
    sky::Ref<::SurfaceSensor> SurfaceSensor;
    bool DebugLog = false;

    OnFallImpact OnFallImpactCallback;
    sky::Event<> JumpEvent;
    sky::Event<> StartSuperFlyEvent;
    sky::Event<> StopSuperFlyEvent;

    // Set by the StartTweak animation event; read and cleared by the vehicle code.
    bool tweakStart = false;

    // ---- operations

    void Move(const Input& controllerInput);
    void Initialization();
    // The component search of Initialization alone.
    void InicializeWithoutDestroyChildAnimator();
    void Reset();
    void UpdatePlayerStats();
    // The body's drag back to its authored value (flight changes it).
    void ResetDrag();
    // Stands the capsule upright when something laid it along the body.
    void SetCapsuleToVertical();
    void SetAnimator(sky::Animator* newAnimator) { MainAnimator = newAnimator; }

    // ---- vaulting and wall climbing

    // Animation events of the vault clips; the hero also ends a vault on revival.
    void ClimbStart();
    void ClimbEnd();
    bool IsClimbAngle(const sky::Vector3& normal) const;
    void JumpOffTheWall();
    // Turns a wall-climbing body to face the wall it touches.
    void FaceWall(const sky::Collision& collision);
    const Obstacle& CurrentObstacle() const { return obstacle; }
    const sky::Vector3& CurrentWallNormal() const { return WallNormal; }
    bool IsTweening() const { return tweening; }
    ClimbingSensors* Sensors() const { return climbingSensors.Get(); }

    // ---- super-flight

    void StartSuperFlying();
    void StopSuperFlying();
    // The flight ability's invulnerabilities; switching one off in flight gives back the count flight took.
    void SetCollisionInvulStatus(bool status);
    void SetExplosionInvulStatus(bool status);
    // Flips every button's shown state once the cooldown since `CDstartTime` is over; returns the new start.
    static float SwitchButtonsState(std::span<const sky::Ref<sky::SceneObject>> buttons, float CDstartTime,
                                    float CD);
    // Shows the buttons again once the cooldown is over.
    static void AutoResetButtonsState(std::span<const sky::Ref<sky::SceneObject>> buttons, float CDstartTime,
                                      float CD);
    void ResetCollisionNormal();
    void SetCapsuleToHorizontal();
    float FlyInputsCooldownStart() const { return FlyInputsCDstart; }
    const sky::Vector3& CollisionNormal() const { return collisionNormal; }
    // ---- the rope

    static float ForceScale(float distance);
    static bool LayerInLayerMask(int layer, int mask);
    // Neither the drag nor the fail clip is playing.
    bool RopeAnimationsFinished() const;
    void ShootRope();
    // Animation event of the rope flight clip: a new shot from the air.
    void RopeFlyReshoot();
    void BeginRopeFlyStage();
    void BeginDragStage();
    void RopeFlyStart();
    void RopeFlying();
    void RopeFlyFinish();
    void RopeFlyCancel();
    void Drag();
    void Push(sky::RigidBody* r, float directionMultiplier, float upMultiplier, const sky::Vector3& offset);
    void HideShowButtons();
    void ActivateObjectWithDelay(sky::SceneObject* obj, float delay);
    RopeShootState CurrentRopeState() const { return ropeState; }
    const sky::RaycastHit& RopeTarget() const { return target; }
    const sky::Vector3& MovingTargetOffset() const { return movingTargetOffset; }
    bool FlyCameraEnabled() const { return flyCameraEnabled; }
    float CooldownStartTime() const { return cooldownStartTime; }

    // ---- queries

    AnimState CurAnimState() const { return animState; }
    bool hasWall() const { return _hasWall; }
    // A change turns the camera's configuration to "WallClimb" or back to "Default".
    void SetHasWall(bool value);
    bool IsWallClimbing() const { return animState == AnimState::WallClimb; }
    bool IsRopeFlying() const { return ropeIsActive; }
    bool IsGliding() const { return _gliding; }
    void SetIsGliding(bool value) { _gliding = value; }
    bool FlyNearWalls() const { return flyNearWalls; }
    bool IsGettingInOrOut() const { return isGetinOutState; }
    sky::SceneObject* lookTarget() const { return _lookTarget.Get(); }
    void SetLookTarget(sky::SceneObject* target) { _lookTarget = target; }
    float AirSpeed() const { return airSpeed; }
    void SetAirSpeed(float value) { airSpeed = value; }
    sky::Vector2 SpeedMults() const { return {moveSpeedMultiplier, animSpeedMultiplier}; }
    void SetSpeedMults(const sky::Vector2& v) {
        moveSpeedMultiplier = v.x;
        animSpeedMultiplier = v.y;
    }
    bool IsAming() const { return isAiming; }
    float GetForwardAmount() const { return forwardAmount; }
    float GetStrafeAmount() const { return strafeAmount; }
    float GetTurnAmount() const { return turnAmount; }
    bool IsGrounded() const { return AnimOnGround; }
    bool IsSuperFlyingNow() const { return IsSuperFlying; }
    bool IsPlayer() const { return isPlayer; }
    const Input& CurrentInput() const { return input; }
    float OriginalHeight() const { return originalHeight; }
    sky::CapsuleCollider* Capsule() const { return capsule.Get(); }

    bool CanStartSuperFly() const;
    bool CanShootInCurrentState() const;
    bool NeedCollisionCheckInCurrentState() const;
    bool NeedSpeedCheckInCurrentState() const;
    sky::Vector3 targetDirection() const;
    float targetDistance() const;
    bool CanRotate() const;
    bool CanClimb() const;
    void PreventStandingInLowHeadroom();
    bool CanJump() const;
    // Whether there is room below for a glide: already gliding, or nothing solid within MinHeightForGlide.
    bool EnoughHeightForGlide() const;
    void SetGliding(bool setGliding);

    // ---- animator operations

    // Animation events of the hero's clips.
    void Smash();
    void StartTweak() { tweakStart = true; }
    bool HasRobotInFront() const;
    void SetGetInTrigger(const DrivableVehicle& vehicle);
    void GetInOutVehicle(VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft, bool jump,
                         bool jumpInAir);
    void StartInCar(VehicleType vehicleType, bool force, bool driverDead);
    void ExitAnimStart();
    void ExitAnimEnd();
    void ExitAnimEndDelay(float delay);
    void NotAnimatedGetInOutVehicle(bool on, sky::SceneObject* hidedObject);

    // ---- engine hooks

    void Awake() override;
    void FixedUpdate() override;
    void OnRootMotion(sky::Animator& animator) override;
    void OnIKPass(sky::Animator& animator, int layer) override;
    void OnCollisionEnter(const sky::Collision& collision) override;
    void OnCollisionStay(const sky::Collision& collision) override;
    void OnCollisionExit(const sky::Collision& collision) override;

    // Parameter ids, computed once from the names (GenerateAnimatorHashes).
    int ForwardHash = 0, TurnHash = 0, CrouchHash = 0, OnGroundHash = 0, JumpHash = 0, JumpLegHash = 0;
    int StrafeHash = 0, StrafeDirHash = 0, SprintHash = 0, ResetHash = 0, DieHash = 0;
    int ClimbLowHash = 0, ClimbMediumHash = 0, ClimbHighHash = 0;
    int DoMeleeHash = 0, MeleeHash = 0, MeleeWeaponTypeHash = 0, MeleeWeaponAttackSpeedHash = 0;
    int RangedWeaponTypeHash = 0, RangedWeaponShootHash = 0, RangedWeaponRechargeHash = 0;
    int GetInHash = 0, GetOutHash = 0, JumpOutHash = 0, ForceGetHash = 0, VehicleTypeHash = 0;
    int CharacterLeftFromVehicleHash = 0, StartInCarHash = 0, DeadInCarHash = 0, IsMovingHash = 0;
    int NearWallHash = 0, IsOnWaterHash = 0, ShootRopeFlyHash = 0, ShootRopeDragHash = 0, RopeFailHash = 0;
    int UseSuperheroLandingsHash = 0, FlyingHash = 0, GlidingHash = 0, IsFlyingHash = 0;
    int GroundedSpeedMultiplierHash = 0;
    int ReShootRopeHash = 0, CloakForwardHash = 0, CloakStrafeHash = 0; // declared, never computed

protected:
    // Move's stages, in their order.
    void UpdateAnimState();
    void ConvertMoveInput();
    void TurnTowardsCameraForward();
    void ScaleCapsule();
    void ApplyExtraTurnRotation();
    void AnimOnGroundCheck();
    void SetFriction();
    void HandleGroundedVelocities();
    void HandleAirborneVelocities();
    bool ShouldStickToTheGround() const;
    void UpdateAnimator();
    void GenerateAnimatorHashes();

    // Vaulting and wall climbing (step 5, step 14 and the root motion of Obstacle and WallClimb).
    void ObstacleCheck();
    void WallClimbCheck();
    void SensorCheck();
    void ObstacleRootMotion();
    void WallClimbRootMotion(const sky::Animator& animator);
    // Super-flight (step 3 and the flight's root motion).
    void ManageSuperFlying();
    void SuperFlyMovement(const sky::Vector3& lookDelta);
    // Gives back the invulnerability counts the flight took, each once.
    void GiveBackFlightInvulnerability(bool collision, bool explosion);
    // The rope (step 14).
    void HandleRopeStage();
    bool RopeCooledDown() const;
    void SpendRopeStamina();
    void PlayRopeSound() const;
    // A contact while flying on the rope ends the flight.
    void RopeContact(const sky::Collision& collision);

    bool HeroSwims() const;
    float DeltaTime() const;
    float FirstClipDelay() const;

    // State.
    bool isAiming = false;
    bool AnimOnGround = true;
    float originalHeight = 0.0f;
    float lastAirTime = 0.0f;
    sky::Ref<sky::CapsuleCollider> capsule;
    Input input;
    float forwardAmount = 0.0f, turnAmount = 0.0f, strafeAmount = 0.0f;
    sky::Vector3 lookPos{0.0f};
    AnimState animState = AnimState::Move;
    AnimState defAnimState = AnimState::Move;
    bool climbTrigger = false; // a vault trigger waits for the animator
    int climbTriggerHash = 0;
    sky::Vector3 velocity{0.0f};
    bool isGetinOutState = false;
    sky::Ref<sky::RigidBody> rbody;
    sky::Ref<sky::Collider> coll;
    bool meleePerformed = false;
    bool IsSuperFlying = false;
    bool ropeIsActive = false;
    RopeShootState ropeState = RopeShootState::Default;
    sky::RaycastHit target;
    // The shot's collider and body as handles: what the rope caught may be gone when the pull comes.
    sky::Ref<sky::Collider> targetCollider;
    sky::Ref<sky::RigidBody> targetBody;
    float startTime = 0.0f;
    float cooldownStartTime = 0.0f;
    sky::Vector3 movingTargetOffset{0.0f};
    float activateTimer = 0.0f;
    bool isPlayer = false;
    sky::Ref<Player> player;
    sky::Vector3 prevFallVelocity{0.0f};
    float FUCounts = 0.0f;
    bool resetNearWalls = false;
    int SimpleObjectsLH = -1, ComplexObjectsLH = -1, SmallDynamicLH = -1;
    bool _hasWall = false;
    bool _gliding = false;
    bool flyCameraEnabled = false;
    bool flyNearWalls = false;
    bool tweening = false;
    sky::Ref<sky::SceneObject> cameraTransform;
    sky::Ref<sky::SceneObject> _lookTarget;

    Obstacle obstacle;
    sky::Vector3 obstacleVelocity{0.0f};
    float climbVelocity = 1.0f;
    bool startClimbEvent = false;
    sky::Ref<ClimbingSensors> climbingSensors;
    sky::Vector3 WallNormal{0.0f};
    bool reverseTurn = false;

    float FlyInputsCDstart = 0.0f;
    sky::Vector3 collisionNormal{0.0f};
    // The invulnerability counts this flight took from the hero, so each is given back once.
    bool flyCollInvulTaken = false;
    bool flyExpInvulTaken = false;
};
