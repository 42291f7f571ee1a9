#pragma once
// The combat controller of humanoid NPCs: three target lists fed by sight and hits, the nearest valid target
// picked every 0.5 s by faction rules, then an approach on the navigation mesh with the comfort weapon, or a
// flight by temperament and health, and a search that hands the NPC back to its quiet controller. Each
// frame the decision becomes a motor input for the locomotion.

#include "character/AttackState.h"
#include "city/BaseControllerNPC.h"
#include "city/SmartHumanoidAnimationController.h"
#include "city/SpecificNPCLinks.h"
#include "controls/InputFilter.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/navigation/Navigation.h"

#include <vector>

class BaseStatusNPC;
class HitEntity;
class SmartHumanoidWeaponController;
namespace sky {
class Collider;
class NavigationAgent;
} // namespace sky

enum class HumanoidSensorType : int;
enum class ActionState : int { None = 0, Waypoints = 1, Enemy = 2, RunOut = 3 };

class SmartHumanoidController : public BaseControllerNPC {
public:
    static constexpr float TargetHeightOffset = 1.4f;
    static constexpr float LerpMult = 2.0f;
    static constexpr float RunOutSpeedCounter = 2.5f;
    static constexpr float TargetCornersError = 1.0f;
    static constexpr float AimDelay = 2.0f;
    static constexpr float StrafeTime = 1.0f;
    static constexpr float BackToTargetSearchingTime = 0.5f;
    static constexpr float BackToDummyTime = 3.0f;
    static constexpr float EvadeTime = 1.0f;
    static constexpr float RunOutEvadeTime = 5.0f;
    static constexpr float AirAttackDistanceCounter = 2.0f;
    static constexpr float SlowUpdatePeriod = 0.5f;
    static constexpr float FlyingCheckHigh = 1.0f;

    // What the locomotion reads each frame.
    using MotorInput = SmartHumanoidAnimationController::Input;

    bool DebugLog = false;
    ActionType NPCActionType = ActionType::Neutral;
    float WalkSpeed = 0.5f;
    float RunSpeed = 1.0f;
    float SprintDurationTime = 2.0f;
    float RangeAttackDistance = 15.0f;
    float MeleeWeaponDistance = 2.0f;
    float MeleeAttackDistance = 3.4f;
    // Attacks every entity that is not Friendly, not only Hostile ones; guards never calm down.
    bool IsFCKingManiac = false;
    bool VehiclesAsTargets = false;
    sky::Ref<SmartHumanoidAnimationController> AnimationController;
    sky::Ref<SmartHumanoidWeaponController> WeaponController;
    sky::Ref<sky::Collider> AutoAimTrigger;
    sky::Ref<sky::NavigationAgent> NavMeshAgent;

    SmartHumanoidController();

    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;
    void FixedUpdate() override;
    void Update() override;

    // Ignored while not running, for none, a Friendly entity, the NPC's own status or a part of the NPC;
    // otherwise listed once.
    void AddTarget(HitEntity* entity, bool toSecondaryList = false);
    // The same, also remembered as someone who attacked or disturbed this NPC.
    void AddPersonalTarget(HitEntity* entity);
    // The sight trigger never lets go of the hero; a fleeing NPC keeps its primary targets.
    void RemoveTarget(HitEntity* entity, bool fromSightSensor);
    // Once per run: the controller goes back to the NPC's quiet one once the fight is over.
    void InitBackToDummyLogic();
    float FollowDistance() const { return attackDistance - 2.0f; }
    // Marks the side a collision trigger reports as blocked until the next motor step.
    void UpdateSensorInfo(HumanoidSensorType sensor);

    // The decision, as the 0.5 s tick runs it; `deltaTime` is the step the tick ran in.
    void SlowUpdate(float deltaTime);
    // The weapon suited to distance `d`.
    void SwitchOnComfortWeapon(float d);

    bool BackToDummyInited() const { return changeOnDummy; }
    float BackToTargetSearching() const { return backToTargetSearching; }
    const std::vector<sky::Ref<HitEntity>>& PersonalTargets() const { return personalTargets; }
    const std::vector<sky::Ref<HitEntity>>& TargetInSightSensor() const { return targetInSightSensor; }
    const std::vector<sky::Ref<HitEntity>>& Targets(bool secondary) const {
        return secondary ? secondaryTargetInSightSensor : targetInSightSensor;
    }
    HitEntity* EnemyTarget() const { return enemyTarget.Get(); }
    ActionState CurrentActionState() const { return currentActionState; }
    bool AttackEnemy() const { return attackEnemy; }
    bool MoveToDestination() const { return moveToDestination; }
    float MoveSpeed() const { return moveSpeed; }
    float AttackDistance() const { return attackDistance; }
    float RangeToNearestTarget() const { return rangeToNearestTarget; }
    const sky::Vector3& EnemyTargetPosition() const { return enemyTargetPosition; }
    const MotorInput& Input() const { return input; }
    const AttackState& CurrentAttackState() const { return currentAttackState; }
    bool SmoothAim() const { return smoothAim; }
    float StrafeTimer() const { return strafeTimer; }

private:
    bool Accepts(HitEntity* entity) const;
    void AggroOnHitEvent(HitEntity* attacker);
    void ResetSearchTimer(HitEntity* attacker);
    HitEntity* FindNearesEnemyTarget(float& sqrRange);
    void UpdateEnemyState(float sqrRange);
    void RunAwayFromTarget();
    void SearchForTarget();
    bool TargetInSightLine() const;
    void UpdateAttack();
    void DropGunOnDeath();
    int GroundRayLayers() const;
    bool ActivateWeapon(int archetype);
    void ProceedMove(float deltaTime);
    sky::Vector3 SmoothedDirection(const sky::Vector3& d);
    sky::Vector3 AvoidObstacles(const sky::Vector3& d, float keepTime, float deltaTime);

    std::vector<sky::Ref<HitEntity>> personalTargets, targetInSightSensor, secondaryTargetInSightSensor;
    sky::Ref<BaseStatusNPC> currentStatus;
    bool changeOnDummy = false;
    float backToTargetSearching = 0.0f;
    float searchingStartTime = -1.0f;

    ActionState currentActionState = ActionState::None;
    bool attackEnemy = false;
    bool moveToDestination = false;
    sky::Ref<HitEntity> enemyTarget;
    float rangeToNearestTarget = 0.0f;
    InputFilter velocityFilter{10, 1.0f};
    float moveSpeed = 1.0f;
    float smoothedSpeed = 0.0f;
    MotorInput input;
    float startRunTime = 0.0f;
    sky::Vector3 enemyTargetPosition{0.0f};
    float attackDistance = 3.4f;
    bool previousAim = false;
    float lastAimTime = 0.0f;
    bool smoothAim = false;
    AttackState currentAttackState;
    int bigDynamicLM = 0, smallDynamicLM = 0;
    sky::Vector3 stashedMoveVector{0.0f};
    float evadeTimer = 0.0f;
    float strafeTimer = 0.0f;

    bool frontBlocked = false, rightBlocked = false, leftBlocked = false;
    sky::NavigationPath path;
    SlowUpdateProc slowUpdateProc;
};
