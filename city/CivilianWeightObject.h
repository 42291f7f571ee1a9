#pragma once
// A weight marker: the mix of pedestrian templates for the sidewalks around it. Its position decides its
// sector; the traffic manager's "CiviliansWeightPoints" object holds the markers.

#include "city/PrefabDistribution.h"
#include "platform/core/Component.h"

#include <memory>

class CivilianWeightObject : public sky::Component {
public:
    bool IsDebug = false;
    // Shared with the sectors that take it unchanged. Every template must carry the NPC shell.
    std::shared_ptr<PrefabDistribution> Distribution = std::make_shared<PrefabDistribution>();
};
