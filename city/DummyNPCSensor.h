#pragma once
// The trigger volume in front of a quiet NPC: anything staying inside it stops the NPC, and the NPC walks on
// one second after the last contact.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

namespace sky {
class Collider;
}

class DummyNPCSensor : public sky::Component {
public:
    static constexpr float BlockTime = 1.0f;

    // Seconds of blocking left.
    float counter = 0.0f;

    bool CanMove() const { return counter <= 0.0f; }

    void OnTriggerEnter(sky::Collider* other) override;
    void OnTriggerStay(sky::Collider* other) override;
    void OnTriggerExit(sky::Collider* other) override;
    void Update() override;
    void OnDisable() override { inside.clear(); }

private:
    // What is inside now. Contacts at rest are not reported again while they last (a blocked NPC's body
    // falls asleep), so the sensor keeps them until they leave, are switched off or are gone.
    std::vector<sky::Ref<sky::Collider>> inside;
};
