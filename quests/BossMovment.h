#pragma once
// Moves a boss over the navigation mesh and turns it; most of it waits while an action is busy or the boss
// is dead.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {
class NavigationAgent;
}

namespace Game::Mission::Boss {

class BossAnimationController;
class BossHitEntity;

class BossMovment : public sky::Component {
public:
    sky::Ref<BossAnimationController> m_BossAnimationController;
    sky::Ref<sky::NavigationAgent> m_NavMeshAgent;
    float m_SpeedModifier = 1.0f;

    void Stoping(bool stopMove);
    // Turns the forward direction toward the target by at most `speed` radians.
    void RotateToTarget(const sky::Vector3& target, float speed, bool actionControl);
    void Rotate(const sky::Vector3& euler, bool actionControl);
    void SetDestination(const sky::Vector3& target);
    void SetActiveAgent(bool active);
    float remainingDistance() const;
    float stoppingDistance() const;
    bool pathPending() const;

    void Awake() override;
    void Update() override;

private:
    bool Busy() const;
    bool Dead() const;
    sky::Ref<BossHitEntity> hitEntity;
};

} // namespace Game::Mission::Boss
