#pragma once
// The hero: a human body with a brain that runs once per physics step. The brain reads the input slots,
// keeps the move state (walking, aiming, crouching, sprinting, super-flight and its variants), spends and
// refills stamina, picks the camera's configuration, asks for attacks, walks the hero to a chosen car over
// the navigation mesh, swims and drowns, and hands the motor one input record per step. The hero also
// owns its landings (fall damage or the superhero landing), its death and its resurrection.

#include "character/Human.h"
#include "character/StatsManager.h"
#include "controls/InputFilter.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

class CameraMode;
class CharacterSensor;
class DontGoThroughThings;
class DrivableVehicle;
class DriverStatus;
class InputManager;
class PlayerInteractionsManager;
class PlayerStoreProfile;
class SurfaceSensor;
class Weapon;
namespace sky {
class Collider;
class NavigationAgent;
} // namespace sky

class Player : public Human {
public:
    enum class MoveState { Default = 0, Aim = 1, Crouch = 2, Sprint = 3, Fly = 4, FlySprint = 5, FlyAim = 6 };

    // This step's reading of the input slots.
    struct Inputs {
        bool crouch = false;
        sky::Vector2 moveInput{0.0f}; // x strafe, y forward
        bool sprint = false;
        bool reset = false;
        bool jump = false;
        bool shootRope = false;
        bool fly = false;
    };

    using PlayerEnableDisableDelegate = sky::Event<>;
    using PlayerGetInOutVehicle = sky::Event<bool>;

    static constexpr float FallVelocityTreshhold = 10.0f;
    static constexpr float MoveToCarTimeout = 10.0f;
    static constexpr float BlocketMoveToCarSpeed = 7.0f; // km/h
    static constexpr float StaminaRefillDelayTimeout = 1.5f;
    static constexpr float RangeToStop = 15.0f;
    static constexpr float DistanceForDoor = 0.5f; // squared
    // A flight toggle waits this long after the previous one.
    static constexpr float MoveStateSwitchInterval = 0.3f;
    // Landings right after the scene loads are the hero settling, not falling.
    static constexpr float SuperheroLandingGrace = 2.0f;
    static constexpr float FallEffectGrace = 5.0f;
    static constexpr float LowStaminaShare = 0.15f;

    // The layer "SmallDynamic", resolved by the first hero.
    static inline int smallDynamicLayerNumber = -1;

    bool DebugLog = false;
    StatsManager stats;
    sky::Ref<sky::AudioSource> StaminaAduioSource;
    bool WalkByDefault = false;
    bool MoveToCar = false;
    sky::Ref<sky::SceneObject> CarToMove; // the door point to walk to
    sky::Ref<sky::NavigationAgent> agent;
    sky::Ref<sky::Collider> collider;
    sky::Ref<sky::RigidBody> rigidbody;
    // The hero's trigger that notices vehicles around him; found in his children when not authored.
    sky::Ref<::CharacterSensor> CharacterSensor;
    // The hero's surface sensor, in his children; found at set-up (or on first use) when not authored.
    sky::Ref<SurfaceSensor> surfaceSensor;
    int BlockedLayerMask = 0; // layers that block a vehicle door
    float StaminaPerSprint = 0.4f;
    float StaminaPerFlySprint = 0.4f;
    float StaminaPerSwim = 0.4f;
    float StaminaPerJump = 5.0f;
    float StaminaRefillDelay = 1.5f;
    bool UseSuperLandingExplosion = false;
    std::string LandingExplosionPrefab; // pooled explosion template
    sky::Vector3 LandingExplosionOffset{0.0f, 0.03f, 0.0f};
    float TriggerSpeed = 5.0f;
    sky::Vector3 TriggerSpeedMults{0.0f, 1.0f, 0.0f};
    sky::Vector3 ExplosionOffset{0.0f, -0.1f, 0.0f};
    std::string DriverStatusPrefab;
    // The hero's damageable seat while driving.
    sky::Ref<DriverStatus> InitiatedDriverStatus;
    sky::Ref<sky::SceneObject> initiatedDriverStatusGO;
    std::vector<std::shared_ptr<sky::AudioClip>> FlySounds;
    PlayerEnableDisableDelegate PlayerDisableEvent;
    PlayerEnableDisableDelegate PlayerEnableEvent;
    PlayerGetInOutVehicle PlayerGetInOutVehicleEvent;

    sky::Vector3 lookPos{0.0f};
    sky::Ref<sky::SceneObject> cam; // the engine camera's object
    sky::Vector3 camForward{0.0f};
    sky::Vector3 move{0.0f};
    sky::Ref<InputManager> inputManager;
    std::unique_ptr<InputFilter> velocityFilter;
    MoveState state = MoveState::Default;
    float MoveToCarTimer = 0.0f;
    Inputs inputs;
    sky::Ref<CameraMode> mode;
    sky::Ref<PlayerInteractionsManager> playerInteractionsManager;
    sky::Ref<DontGoThroughThings> dontGoThroughThings;
    sky::Ref<PlayerStoreProfile> playerProfile;
    float moveStateSwitchTime = 0.0f;
    MoveState defMoveState = MoveState::Default;
    bool needToSwitchDefMoveState = false;
    bool nearWalls = false;
    bool FlyingSound = false;
    sky::RoutineHandle jumpOut;

    // ---- properties

    // Super-flight is switched on.
    bool IsFlying() const { return defMoveState == MoveState::Fly; }
    bool ToHighToFly() const;
    bool IsSprinting() const { return state == MoveState::Sprint || state == MoveState::FlySprint; }
    // Where the hero looks: the camera's forward, mirrored to the front when it points behind him.
    sky::Vector3 LookVector() const;

    // ---- operations

    void Initialization(bool setUpHealth = true, bool registerIManager = true) override;
    // Re-reads the hero's stats: health, its regeneration, the flight sprint cost and the defences.
    void UpdateStats(bool resetCurrent);
    void UpdateOnFallImpact();
    void ResetMoveState();
    // Keeps only the yaw of the hero's rotation.
    void ResetRotation();
    // Adds to the hero's health, kept within its maximum, and as much to his driver seat and his ragdoll.
    void AddHealth(float amount);
    // Copies the pose of `newPose` onto the visible model.
    void BakeRootModelOnPose(sky::Transform& newPose);
    void ChangeStaminaForJump();
    // What losing the weapon after a death should do is not settled; it only says so in debug output.
    void LostCurrentWeapon();

    // Steps of the brain.
    void ProceedStamina();
    void MoveToCarFunction(sky::Vector2 moveInput);
    sky::Vector3 SmoothVelocityVector(const sky::Vector3& v);
    bool CheckSwiming();
    // Whether the hero drowns this step (in water and not flying, and a transformer, seated, or swimming
    // without stamina); when he does he takes this step's share of a drowning that lasts DamagePerDrow s.
    bool CheckDrowning();

    // Landings.
    void OnFallImpact(const sky::Vector3& velocityVector);
    void OnFallImpactSuperhero(const sky::Vector3& velocityVector);
    void LandingExplosion();

    // Death and respawn.
    void OnDieAction(bool notDie);
    void ResetRagdoll();
    void Resurrect(bool registerInManager = true) override;

    SurfaceSensor* Sensor();

    // Seat changes: between standing in the world and sitting in a vehicle.
    // isInOut true: getting in; crash: leave at once, without the exit animation.
    void GetInOutVehicle(bool isInOut, bool force, DrivableVehicle* vehicle, bool crash);
    void EnterToVehicleInstantly(DrivableVehicle* vehicle);
    void ForcedOutOfTheVehicle(const sky::Vector3& offset, DrivableVehicle* vehicle);
    // The timed jump out of a moving vehicle (or of a vehicle the hero died in); a new one replaces a
    // running one. lookOnVehicleFirst is not used.
    void JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                            bool lookOnVehicleFirst, bool jumpInAir, bool revertYRotateOnFinish,
                            DrivableVehicle* vehicle);
    bool IsJumpingOut() const { return static_cast<bool>(jumpOut); }
    // Places the hero's damageable seat in the vehicle (activated after delayedActivateTime when above 0),
    // or takes it away.
    void ProceedDriverStatus(DrivableVehicle* vehicle, bool isGettingIn, float delayedActivateTime);
    void DelayedDriverStatusActivator();
    // The current body's stamina (each body has its own); the first registered stats without a hero.
    static CharacterStat* CurrentStamina();

    // Whether the weapon is the one the hero's weapon controller holds.
    bool CheckIsPlayerWeapon(const Weapon* weapon) const;
    void ShowWeapon();
    // One stack more of the current weapon's ammunition (the ammunition help offer).
    void AddAmmoForCurrentWeapon();

    // ---- the body's slots

    void OnDie() override;
    void Footsteps() override;
    void Swim() override;
    void OnDieSpecific() override;
    using Human::ReplaceOnRagdoll;
    void ReplaceOnRagdoll(bool canWakeUp, sky::SceneObject*& initRagdoll, bool isDrowning) override;
    void DropPickup() override {}
    void OnCollisionEnter(const sky::Collision& collision) override;
    void OnCollisionSpecific() override;
    void VelocityCheck() override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    sky::Routine JumpOut(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool jumpInAir,
                         bool revertYRotateOnFinish);
    void Brain();
    void ChooseMoveState(bool aimRanged);
    void ApplyCameraConfiguration(MoveState previous);
    void PlayFallEffect(float impactVelocity);
    bool Seated() const;
    float Now() const;
};

template <> struct sky::EnumMembers<Player::MoveState> {
    using E = Player::MoveState;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::Default, "Default"}, {E::Aim, "Aim"}, {E::Crouch, "Crouch"},
        {E::Sprint, "Sprint"},   {E::Fly, "Fly"}, {E::FlySprint, "FlySprint"},
        {E::FlyAim, "FlyAim"}};
};
