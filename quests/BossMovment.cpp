/*
 * Steers a boss through its navigation agent and turns its transform directly. The AI actions call
 * it as they run, while Update reports the agent's desired speed to the animation controller.
 * Whether an action is busy or the boss is dead is asked anew at each call, so a hold or its end
 * takes effect only when the next call comes.
 */
#include "quests/BossMovment.h"

#include "platform/navigation/NavigationAgent.h"
#include "quests/BossAnimationController.h"
#include "quests/BossHitEntity.h"

using sky::Vector3;

namespace Game::Mission::Boss {

void BossMovment::Awake() {
    if (!m_BossAnimationController) m_BossAnimationController = GetComponent<BossAnimationController>();
    if (!m_NavMeshAgent) m_NavMeshAgent = GetComponent<sky::NavigationAgent>();
    hitEntity = GetComponent<BossHitEntity>();
}

bool BossMovment::Busy() const {
    const BossAnimationController* animation = m_BossAnimationController.Get();
    return animation && animation->ActionBusy();
}

bool BossMovment::Dead() const {
    const BossHitEntity* entity = hitEntity.Get();
    return entity && entity->Dead;
}

void BossMovment::Update() {
    const sky::NavigationAgent* agent = m_NavMeshAgent.Get();
    if (BossAnimationController* animation = m_BossAnimationController.Get(); animation && agent)
        animation->m_Speed = sky::Vec3::Magnitude(agent->desiredVelocity()) * m_SpeedModifier;
}

void BossMovment::Stoping(bool stopMove) {
    // Passing false is a request, not a command: the agent stays stopped while an action is busy
    // or the boss is dead. Callers repeat it so the boss walks again once the action ends.
    if (sky::NavigationAgent* agent = m_NavMeshAgent.Get()) agent->isStopped = stopMove || Busy() || Dead();
}

void BossMovment::RotateToTarget(const Vector3& target, float speed, bool actionControl) {
    // actionControl true makes the turn wait for a busy action; false lets it go on during one.
    // Death blocks both.
    if (Dead() || (actionControl && Busy())) return;
    const Vector3 forward =
        sky::Vec3::RotateTowards(transform().forward(), target - transform().position(), speed, 0.0f);
    // A near-zero vector has no direction to build a rotation from, so the old rotation is kept.
    if (sky::Vec3::Magnitude(forward) > 1e-6f) transform().SetRotation(sky::Quat::LookRotation(forward));
}

void BossMovment::Rotate(const Vector3& euler, bool actionControl) {
    if (Dead() || (actionControl && Busy())) return;
    transform().Rotate(euler);
}

void BossMovment::SetDestination(const Vector3& target) {
    if (Busy() && Dead()) return;
    if (sky::NavigationAgent* agent = m_NavMeshAgent.Get(); agent && agent->enabled())
        agent->SetDestination(target);
}

void BossMovment::SetActiveAgent(bool active) {
    if (sky::NavigationAgent* agent = m_NavMeshAgent.Get()) agent->SetEnabled(active);
}

float BossMovment::remainingDistance() const {
    const sky::NavigationAgent* agent = m_NavMeshAgent.Get();
    // Without an agent this and stoppingDistance both give 0. PatrolAction tests for strictly
    // less, and 0 < 0 is false, so the patrol index does not advance.
    return agent ? agent->remainingDistance() : 0.0f;
}

float BossMovment::stoppingDistance() const {
    const sky::NavigationAgent* agent = m_NavMeshAgent.Get();
    return agent ? agent->stoppingDistance : 0.0f;
}

bool BossMovment::pathPending() const {
    const sky::NavigationAgent* agent = m_NavMeshAgent.Get();
    return agent && agent->pathPending();
}

} // namespace Game::Mission::Boss
