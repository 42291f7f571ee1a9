/*
 * Answers the yes-or-no questions that move a boss from one state to another, from its target,
 * health, last hit, surroundings and time in state. Some answers also act: looking and selecting
 * the player set chaseTarget, which the range and active checks then read, and scanning stops and
 * turns the boss. Missing targets give false, and a missing hit entity counts as full health.
 */
#include "quests/BossDecisions.h"

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "quests/BossHitEntity.h"
#include "quests/BossMovment.h"
#include "quests/StateController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game::Mission::Boss::AI {

namespace {

float HealthFraction(const StateController& controller) {
    const BossHitEntity* entity = controller.m_HitEntity.Get();
    // A boss without a hit entity reads as unhurt, so FullHealthDecision gives false, as does
    // HealthLowerThanDecision for a value up to 1.
    return entity ? entity->GetHpStatus() : 1.0f;
}

} // namespace

bool ActiveStateDecision::Decide(StateController& controller) {
    const sky::SceneObject* target = controller.chaseTarget.Get();
    return target && target->activeInHierarchy();
}

bool FullHealthDecision::Decide(StateController& controller) {
    const float fraction = HealthFraction(controller);
    // Compares with a relative tolerance instead of exact equality. Near full health it is
    // 0.000001, so a fraction of 0.9999, which is 0.0001 off, already counts as hurt.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(fraction), 1.0f), std::numeric_limits<float>::min() * 8.0f);
    return !(std::fabs(1.0f - fraction) < tolerance);
}

void HealthLowerThanDecision::Read(const sky::Json& fields) {
    value = FloatField(fields, "value", value);
}

bool HealthLowerThanDecision::Decide(StateController& controller) {
    return HealthFraction(controller) < value;
}

void LookDecision::Read(const sky::Json& fields) {
    LookMask = IntField(fields, "LookMask", LookMask);
}

bool LookDecision::Decide(StateController& controller) {
    const sky::SceneObject* eyes = controller.eyes.Get();
    // Without an eyes object the cast starts from the boss itself and follows its own forward
    // direction.
    if (!eyes) eyes = controller.sceneObject();
    sky::RaycastHit hit;
    const EnemyStats& stats = *controller.m_EnemyStats;
    if (!sky::Physics::SphereCast(eyes->transform().position(), stats.lookSphereCastRadius,
                                  eyes->transform().forward(), hit, stats.lookRange, LookMask))
        return false;
    // Only the first thing the sphere meets counts, so an obstacle included in LookMask hides the
    // player. On failure chaseTarget keeps its earlier value.
    if (!hit.collider || !hit.collider->sceneObject()->CompareTag("Player")) return false;
    controller.chaseTarget = hit.transform ? hit.transform->sceneObject() : hit.collider->sceneObject();
    return true;
}

void OnHitDecision::Read(const sky::Json& fields) {
    timeInterval = FloatField(fields, "timeInterval", timeInterval);
}

bool OnHitDecision::Decide(StateController& controller) {
    const BossHitEntity* entity = controller.m_HitEntity.Get();
    // A last hit time of 0 means never hit; without that test a boss would seem hit during the
    // first moments of the game clock. With an interval of 0.2, a hit at 10.0 still counts at 10.1
    // but not at 10.3.
    return entity && entity->m_LastHitTime > 0.0f && sky::Time::time() - entity->m_LastHitTime < timeInterval;
}

void RangeDecision::Read(const sky::Json& fields) {
    range = FloatField(fields, "range", range);
}

bool RangeDecision::Decide(StateController& controller) {
    const sky::SceneObject* target = controller.chaseTarget.Get();
    return target &&
           sky::Vec3::Distance(controller.transform().position(), target->transform().position()) < range;
}

// Has to be asked repeatedly, since each call turns the boss only by one frame's share toward
// where its last attacker stood. The turn pauses while an action is busy, but the countdown is
// checked regardless.
bool ScanDecision::Decide(StateController& controller) {
    if (BossMovment* movement = controller.m_Movment.Get()) {
        movement->Stoping(true);
        if (const BossHitEntity* entity = controller.m_HitEntity.Get())
            movement->RotateToTarget(entity->m_ChaserPosition,
                                     controller.m_EnemyStats->searchingTurnSpeed * sky::Time::deltaTime(),
                                     true);
    }
    return controller.CheckIfCountDownElapsed(controller.m_EnemyStats->searchDuration);
}

bool SelectPlayerTransformDecision::Decide(StateController& controller) {
    sky::SceneObject* player = m_PlayerTransform.Get();
    // False until SetPlayerTransform has supplied a player. The reference is kept in the decision
    // itself, not in the controller.
    if (!player) return false;
    controller.chaseTarget = player;
    return true;
}

void TimeOverStateDesition::Read(const sky::Json& fields) {
    time = FloatField(fields, "time", time);
}

bool TimeOverStateDesition::Decide(StateController& controller) {
    return controller.stateTimeElapsed > time;
}

} // namespace Game::Mission::Boss::AI
