#pragma once
// Base of every pick-up: a small pooled object the hero collects by touching it. It gives itself back to
// the pool once it lies outside the active sectors.

#include "foundation/IInitable.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Component.h"

#include <memory>

class PickUp : public sky::Component, public IInitable {
public:
    static constexpr float SectorCheckPeriod = 2.0f;

    PickUp();

    // What the kind gives; the base ending books the take and hands the object back.
    virtual void TakePickUp();
    // Back to the pool, or destroyed when the pool refuses it.
    void ReturnPickup();

    // A fresh take is a fresh pick-up: an earlier take of this copy no longer counts.
    void Init() override;
    void DeInit() override {}

    void FixedUpdate() override;

private:
    void CheckSector();
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
};
