#pragma once
// A volume the hero must not stay in (the inside of a building): a hero who enters it is put down on the
// nearest open ground found by a random walk of probes around where he came in.

#include "platform/core/Component.h"

class DontGoTrowBuilding : public sky::Component {
public:
    static constexpr int MaxProbes = 131;
    static constexpr float ProbeHeight = 10.0f;
    static constexpr float PlaceAbove = 1.0f;

    int GroundLayer = 8; // the layer of the open ground a probe looks for

    void OnTriggerEnter(sky::Collider* other) override;
};
