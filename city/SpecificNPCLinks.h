#pragma once
// Authored links of one NPC template: bones, hands, the animated model's colliders, the weapon case and the
// temperament of its combat controller.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace sky {
class Collider;
}

enum class ActionType : int { Coward = 0, Neutral = 1, Agressive = 2 };

class SpecificNPCLinks : public sky::Component {
public:
    sky::SceneObject* Hips = nullptr;
    sky::SceneObject* Head = nullptr;
    sky::SceneObject* LeftHand = nullptr;
    sky::SceneObject* RightHand = nullptr;
    std::vector<sky::Ref<sky::Collider>> ModelColliders;
    std::string UsingWeapons; // template of the weapon case; empty for the unarmed
    ActionType SmartActionType = ActionType::Neutral;
    float SmartSprintTime = 2.0f;
};
