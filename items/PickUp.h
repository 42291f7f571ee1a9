#pragma once
// Base of every pick-up: a small pooled object the hero collects by touching it, on foot or in a car of
// his faction. It spins while it lies about and gives itself back to the pool once it lies outside the
// active sectors.

#include "foundation/IInitable.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>

namespace sky {
class Collider;
}

class PickUp : public sky::Component, public IInitable {
public:
    static constexpr float SectorCheckPeriod = 2.0f;
    // Degrees per frame, so the spin follows the frame rate.
    static constexpr float SpinPerFrame = 1.0f;

    // Spun about its up axis every frame; none spins nothing.
    sky::Ref<sky::SceneObject> RotateCenter;

    PickUp();

    // What the kind gives; the base ending books the take and hands the object back.
    virtual void TakePickUp();
    // Back to the pool, or destroyed when the pool refuses it.
    void ReturnPickup();
    // One of the hero's own colliders, or a collider of a car whose status is of the player's faction.
    static bool IsTaker(const sky::Collider* other);

    // A fresh take is a fresh pick-up: an earlier take of this copy no longer counts.
    void Init() override;
    void DeInit() override {}

    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(sky::Collider* other) override;

private:
    void CheckSector();
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
};
