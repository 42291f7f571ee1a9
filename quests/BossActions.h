#pragma once
// What a boss state does every frame: attack, chase the target, patrol the level points, turn to the
// target, walk to one point.

#include "quests/AIGraph.h"

namespace Game::Mission::Boss::AI {

class AttackAction : public Action {
public:
    int indexWeapon = 0;
    bool stopMove = false;
    bool rotateToTarget = false;
    void Act(StateController& controller) override;
    void Read(const sky::Json& fields) override;
};

class ChaseAction : public Action {
public:
    void Act(StateController& controller) override;
};

class PatrolAction : public Action {
public:
    void Act(StateController& controller) override;
};

class RotateToChaserAction : public Action {
public:
    float turnSpeed = 120.0f;
    void Act(StateController& controller) override;
    void Read(const sky::Json& fields) override;
};

class WalkToPoint : public Action {
public:
    int indexLevelPoint = 0;
    void Act(StateController& controller) override;
    void Read(const sky::Json& fields) override;
};

} // namespace Game::Mission::Boss::AI
