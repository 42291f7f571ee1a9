#pragma once
// What a boss state asks before it moves on: whether the target is there, hurt, low on health, in sight,
// just hit, in range, searched for long enough, selected, or the state's time is over.

#include "platform/core/SceneObject.h"
#include "quests/AIGraph.h"

namespace Game::Mission::Boss::AI {

class ActiveStateDecision : public Decision {
public:
    bool Decide(StateController& controller) override;
};

// True once the boss has taken damage.
class FullHealthDecision : public Decision {
public:
    bool Decide(StateController& controller) override;
};

class HealthLowerThanDecision : public Decision {
public:
    float value = 0.5f;
    bool Decide(StateController& controller) override;
    void Read(const sky::Json& fields) override;
};

class LookDecision : public Decision {
public:
    int LookMask = -1;
    bool Decide(StateController& controller) override;
    void Read(const sky::Json& fields) override;
};

class OnHitDecision : public Decision {
public:
    // How recent a hit counts, seconds.
    float timeInterval = 0.2f;
    bool Decide(StateController& controller) override;
    void Read(const sky::Json& fields) override;
};

class RangeDecision : public Decision {
public:
    float range = 10.0f;
    bool Decide(StateController& controller) override;
    void Read(const sky::Json& fields) override;
};

class ScanDecision : public Decision {
public:
    bool Decide(StateController& controller) override;
};

class SelectPlayerTransformDecision : public Decision {
public:
    sky::Ref<sky::SceneObject> m_PlayerTransform;
    bool Decide(StateController& controller) override;
    void SetPlayerTransform(sky::SceneObject* player) { m_PlayerTransform = player; }
    bool PlayerTransfromIsNull() const { return !m_PlayerTransform; }
};

class TimeOverStateDesition : public Decision {
public:
    float time = 1.0f;
    bool Decide(StateController& controller) override;
    void Read(const sky::Json& fields) override;
};

} // namespace Game::Mission::Boss::AI
