#include "city/DummyNPCSensor.h"

#include "platform/core/Time.h"

void DummyNPCSensor::OnTriggerStay(sky::Collider*) {
    counter = BlockTime;
}

void DummyNPCSensor::Update() {
    if (counter > 0.0f) counter -= sky::Time::deltaTime();
}
