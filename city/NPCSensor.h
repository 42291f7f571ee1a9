#pragma once
// The sight trigger of a combat NPC: whoever comes into view is listed as a possible target, whoever leaves
// is let go (the controller decides who it keeps).

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class SmartHumanoidController;
namespace sky {
class Collider;
}

class NPCSensor : public sky::Component {
public:
    bool DebugLog = false;
    sky::Ref<SmartHumanoidController> SmartNpcController;

    void OnTriggerEnter(sky::Collider* other) override;
    void OnTriggerExit(sky::Collider* other) override;
};

// A trigger volume in front, right or left of a combat NPC: what stays inside marks that side as blocked.
enum class HumanoidSensorType : int { Front = 0, Right = 1, Left = 2 };

class SmartHumanoidCollisionTrigger : public sky::Component {
public:
    HumanoidSensorType SensorType = HumanoidSensorType::Front;
    sky::Ref<SmartHumanoidController> HumanoidController;

    void OnTriggerStay(sky::Collider* other) override;
};
