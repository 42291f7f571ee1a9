#pragma once
// Drawn beams of energy guns: after every ray of the weapon beside it, a jagged beam from the muzzle to
// where the ray ended (one kink every segment), gone a moment after the last shot. The fire-eyes variant
// draws one beam from each eye.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>

class RangedWeapon;
class Weapon;
namespace sky {
class LineRenderer;
}

class LaserTracer : public sky::Component {
public:
    std::string LaserPrefab; // template of the pooled line renderer
    float SegmentLength = 5.0f;
    float LaserScatter = 0.2f;
    float LifeTime = 0.5f;

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    virtual void ShootLaser();
    // Draws one beam from the muzzle along the weapon's last ray, taking a renderer from the pool if needed.
    void LineFromMuzzle(sky::SceneObject* currMuzzle, sky::Ref<sky::LineRenderer>& laser);

    sky::LineRenderer* CurrentLaser() const { return currentLaser.Get(); }

protected:
    void AttackEvent(Weapon* weapon);
    // Hides a beam once its time is up.
    void Fade(sky::LineRenderer* laser) const;
    // Gives a renderer back to the pool.
    static void Release(sky::Ref<sky::LineRenderer>& laser);

    sky::Ref<RangedWeapon> currentRangedWeapon;
    sky::Ref<sky::LineRenderer> currentLaser;
    float lastLaserTime = 0.0f;
};

class FireEyesTracer : public LaserTracer {
public:
    void OnDisable() override;
    void Update() override;
    void ShootLaser() override;

    sky::LineRenderer* SecondLaser() const { return secondLaser.Get(); }

private:
    sky::Ref<sky::LineRenderer> secondLaser;
};
