#pragma once
// The trigger volume in front of a quiet NPC: anything staying inside it stops the NPC, and the NPC walks on
// one second after the last contact.

#include "platform/core/Component.h"

class DummyNPCSensor : public sky::Component {
public:
    static constexpr float BlockTime = 1.0f;

    // Seconds of blocking left.
    float counter = 0.0f;

    bool CanMove() const { return counter <= 0.0f; }

    void OnTriggerStay(sky::Collider* other) override;
    void Update() override;
};
