#pragma once
// A vehicle's engine sound set, on a template the body names.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <memory>
#include <vector>

class VehicleSound : public sky::Component {
public:
    std::shared_ptr<sky::AudioClip> GearShiftSound;
    std::vector<std::shared_ptr<sky::AudioClip>> EngineSounds;
};
