/*
 * Keeps a list of the colliders in contact and a countdown: entering and staying refill the
 * countdown, and Update refills it while the list holds anything, otherwise runs it down.
 */
#include "city/DummyNPCSensor.h"

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

#include <algorithm>

void DummyNPCSensor::OnTriggerEnter(sky::Collider* other) {
    if (std::none_of(inside.begin(), inside.end(), [other](const auto& r) { return r == other; }))
        inside.emplace_back(other);
    counter = BlockTime;
}

void DummyNPCSensor::OnTriggerStay(sky::Collider*) {
    counter = BlockTime;
}

void DummyNPCSensor::OnTriggerExit(sky::Collider* other) {
    std::erase_if(inside, [other](const auto& r) { return !r || r == other; });
}

void DummyNPCSensor::Update() {
    // Purged before the test, so the countdown starts in the very frame a collider vanishes.
    std::erase_if(inside, [](const sky::Ref<sky::Collider>& r) { return !r || !r->isActiveAndEnabled(); });
    if (!inside.empty())
        counter = BlockTime;
    else if (counter > 0.0f)
        counter -= sky::Time::deltaTime();
}
