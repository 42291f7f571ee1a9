#pragma once
// Runs a boss's state graph every frame: the current state's actions, then its transitions in order. What
// the shared action and decision assets need to remember for this boss (target, clock, way point) is here.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "quests/MissionPoint.h"

#include <memory>
#include <vector>

namespace Game::Mission::Boss {

class BossHitEntity;
class BossMovment;
class BossShooting;

namespace AI {
class AIGraph;
class State;
class SelectPlayerTransformDecision;
} // namespace AI

// The boss's sensing and turning values (an authored asset).
struct EnemyStats {
    float moveSpeed = 1.0f;
    float lookRange = 40.0f;
    float lookSphereCastRadius = 1.0f;
    float searchDuration = 4.0f;
    float searchingTurnSpeed = 120.0f;
};

class StateController : public sky::Component {
public:
    // Marker for staying in the current state.
    static constexpr AI::State* remainState = nullptr;

    std::shared_ptr<AI::AIGraph> m_AiGragh;
    sky::Ref<sky::SceneObject> eyes;
    std::shared_ptr<EnemyStats> m_EnemyStats = std::make_shared<EnemyStats>();
    sky::Ref<BossHitEntity> m_HitEntity;
    sky::Ref<BossMovment> m_Movment;
    sky::Ref<BossShooting> m_Shooting;
    std::vector<MissionPoint> m_WayPoints;
    int nextWayPoint = 0;
    sky::Ref<sky::SceneObject> chaseTarget;
    float stateTimeElapsed = 0.0f;
    bool aiActive = false;

    AI::State* currentState() const { return m_currentState; }

    void SetupAI(bool aiActivationFromManager, const std::vector<MissionPoint>& wayPointsFromManager);
    void UpdateState();
    // False, and nothing changes, for no state.
    bool TransitionToState(AI::State* nextState);
    void OnExitState() { stateTimeElapsed = 0.0f; }
    bool CheckIfCountDownElapsed(float duration) const { return stateTimeElapsed >= duration; }

    void Awake() override;
    void Update() override;

private:
    AI::State* m_currentState = nullptr;
};

// On the hero: tells the boss AI's target selection where he is.
class PlayerTransformTracker : public sky::Component {
public:
    std::shared_ptr<AI::SelectPlayerTransformDecision> m_PlayerTransformDecision;
    void OnEnable() override;
};

} // namespace Game::Mission::Boss
