#pragma once
// Sets a boss up when the mission creates it: health and defence from its configuration, then its AI over
// the mission's level points.

#include "platform/core/Component.h"
#include "quests/BossHitEntity.h"
#include "quests/MissionPoint.h"

#include <vector>

namespace Game::Mission::Boss {

class BossShooting;
class StateController;

class BossManager : public sky::Component {
public:
    sky::Ref<BossShooting> m_Shooting;
    sky::Ref<BossHitEntity> m_HitEntity;
    sky::Ref<StateController> m_StateController;
    HitEntityConfig m_HitEntityConfig;
    std::vector<MissionPoint> m_WayPoints;

    // Throws std::invalid_argument when an attack in the boss's graph names a weapon the boss lacks.
    void Setup(const std::vector<MissionPoint>& wayPoints);
    float GetHpStatus() const;

    void Awake() override;
};

} // namespace Game::Mission::Boss
