/*
 * Drives one boss through its state graph. SetupAI stores the way points and picks the start
 * state; Update then advances the state clock and runs the current state's actions and
 * transitions. The clock, which CheckIfCountDownElapsed reads, restarts whenever a transition is
 * taken.
 */
#include "quests/StateController.h"

#include "platform/core/Time.h"
#include "platform/navigation/NavigationAgent.h"
#include "quests/AIGraph.h"
#include "quests/BossDecisions.h"
#include "quests/BossHitEntity.h"
#include "quests/BossMovment.h"
#include "quests/BossShooting.h"

namespace Game::Mission::Boss {

void StateController::Awake() {
    if (!m_HitEntity) m_HitEntity = GetComponent<BossHitEntity>();
    if (!m_Movment) m_Movment = GetComponent<BossMovment>();
    if (!m_Shooting) m_Shooting = GetComponent<BossShooting>();
}

void StateController::SetupAI(bool aiActivationFromManager,
                              const std::vector<MissionPoint>& wayPointsFromManager) {
    m_WayPoints = wayPointsFromManager;
    aiActive = aiActivationFromManager;
    // Deactivating leaves the current state in place; the aiActive test in Update is what stops it
    // from running.
    if (aiActive && m_AiGragh) m_currentState = m_AiGragh->m_StartState;
    if (BossMovment* movement = m_Movment.Get())
        movement->SetActiveAgent(aiActive);
    else if (auto* agent = GetComponent<sky::NavigationAgent>())
        agent->SetEnabled(aiActive);
}

void StateController::Update() {
    if (!aiActive || !m_currentState) return;
    stateTimeElapsed += sky::Time::deltaTime();
    UpdateState();
}

void StateController::UpdateState() {
    AI::State* state = m_currentState;
    if (!state) return;
    // Copies: an action or decision may not change the state's lists, but the state may change under us.
    const auto actions = state->actions;
    for (const auto& action : actions)
        if (action) action->Act(*this);
    const auto transitions = state->transitions;
    // The first transition that yields a non-null state wins and the rest are skipped. A missing
    // decision counts as false and takes falseState.
    for (const auto& transition : transitions) {
        const bool answer = transition.decision && transition.decision->Decide(*this);
        if (TransitionToState(answer ? transition.trueState : transition.falseState)) break;
    }
}

bool StateController::TransitionToState(AI::State* nextState) {
    // Null means stay. Naming the current state again is a real transition and resets the clock.
    if (nextState == remainState) return false;
    m_currentState = nextState;
    OnExitState();
    return true;
}

void PlayerTransformTracker::OnEnable() {
    // Fills only an empty slot, so a transform set earlier stays.
    if (m_PlayerTransformDecision && m_PlayerTransformDecision->PlayerTransfromIsNull())
        m_PlayerTransformDecision->SetPlayerTransform(sceneObject());
}

} // namespace Game::Mission::Boss
