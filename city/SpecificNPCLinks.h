#pragma once
// Authored links of one NPC template: bones, colliders, weapons and temperament.

#include "platform/core/Component.h"

enum class ActionType : int { Coward = 0, Neutral = 1, Agressive = 2 };

class SpecificNPCLinks : public sky::Component {
public:
    sky::SceneObject* Hips = nullptr;
    sky::SceneObject* Head = nullptr;
    sky::SceneObject* LeftHand = nullptr;
    sky::SceneObject* RightHand = nullptr;
    ActionType SmartActionType = ActionType::Neutral;
    float SmartSprintTime = 2.0f;
};
