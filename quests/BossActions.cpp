/*
 * Turns what a boss state does into calls on the boss's movement and shooting components. The
 * action objects hold only their authored settings; the target, the level points and the current
 * point index live in the StateController handed to Act, so state passes from one action to the
 * next through it. A boss without a movement component does not move or turn, but can still
 * attack.
 */
#include "quests/BossActions.h"

#include "platform/core/Time.h"
#include "quests/BossMovment.h"
#include "quests/BossShooting.h"
#include "quests/StateController.h"

namespace Game::Mission::Boss::AI {

void AttackAction::Read(const sky::Json& fields) {
    indexWeapon = IntField(fields, "indexWeapon", indexWeapon);
    stopMove = BoolField(fields, "stopMove", stopMove);
    rotateToTarget = BoolField(fields, "rotateToTarget", rotateToTarget);
}

// Stoping runs before Atack, so an attack begun by this call does not count as busy yet; it holds
// the agent from the next Stoping call on. The turn passes false for actionControl, which lets the
// boss keep facing its target while the attack clip plays.
void AttackAction::Act(StateController& controller) {
    BossMovment* movement = controller.m_Movment.Get();
    if (movement) {
        movement->Stoping(stopMove);
        if (rotateToTarget && controller.chaseTarget)
            movement->RotateToTarget(
                controller.chaseTarget->transform().position(),
                controller.m_EnemyStats->searchingTurnSpeed * 2.0f * sky::Time::deltaTime(), false);
    }
    if (BossShooting* shooting = controller.m_Shooting.Get()) shooting->Atack(indexWeapon);
}

void ChaseAction::Act(StateController& controller) {
    BossMovment* movement = controller.m_Movment.Get();
    if (!movement) return;
    if (controller.chaseTarget) movement->SetDestination(controller.chaseTarget->transform().position());
    movement->Stoping(false);
}

void PatrolAction::Act(StateController& controller) {
    BossMovment* movement = controller.m_Movment.Get();
    if (!movement || controller.m_WayPoints.empty()) return;
    const int count = static_cast<int>(controller.m_WayPoints.size());
    // WalkToPoint stores its index unchecked, so the index is wrapped into range here. With 4
    // points, 5 becomes 1, and -1 becomes (-1 + 4) % 4 = 3. The empty check above keeps the modulo
    // from dividing by zero.
    controller.nextWayPoint = ((controller.nextWayPoint % count) + count) % count;
    movement->SetDestination(controller.m_WayPoints[static_cast<size_t>(controller.nextWayPoint)].position);
    movement->Stoping(false);
    // While a path is pending, the remaining distance need not describe the route just requested,
    // and trusting it could skip a point. The advanced index takes effect at the next Act.
    if (movement->remainingDistance() < movement->stoppingDistance() && !movement->pathPending())
        controller.nextWayPoint = (controller.nextWayPoint + 1) % count;
}

void RotateToChaserAction::Read(const sky::Json& fields) {
    turnSpeed = FloatField(fields, "turnSpeed", turnSpeed);
}

void RotateToChaserAction::Act(StateController& controller) {
    BossMovment* movement = controller.m_Movment.Get();
    if (!movement) return;
    movement->Stoping(true);
    if (controller.chaseTarget)
        movement->RotateToTarget(controller.chaseTarget->transform().position(),
                                 turnSpeed * sky::Time::deltaTime(), true);
}

void WalkToPoint::Read(const sky::Json& fields) {
    indexLevelPoint = IntField(fields, "indexLevelPoint", indexLevelPoint);
}

void WalkToPoint::Act(StateController& controller) {
    // Written before the checks, so a later patrol begins from this point even if no walk starts
    // here.
    controller.nextWayPoint = indexLevelPoint;
    BossMovment* movement = controller.m_Movment.Get();
    if (!movement || indexLevelPoint < 0 ||
        indexLevelPoint >= static_cast<int>(controller.m_WayPoints.size()))
        return;
    movement->SetDestination(controller.m_WayPoints[static_cast<size_t>(indexLevelPoint)].position);
    movement->Stoping(false);
}

} // namespace Game::Mission::Boss::AI
