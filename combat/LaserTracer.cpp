/*
 * Draws a beam after each attack of the weapon on the same object. Awake subscribes AttackEvent,
 * which calls the virtual ShootLaser and then stamps lastLaserTime; LineFromMuzzle does the
 * drawing from the weapon's last hit data. Update empties a line once LifeTime has passed but
 * keeps its renderer for the next shot. OnDisable is what gives the renderer back to the pool.
 */
#include "combat/LaserTracer.h"

#include "combat/RangedWeapon.h"
#include "combat/RangedWeaponVariants.h"
#include "foundation/PoolManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/graphics/LineRenderer.h"

#include <vector>

namespace {
constexpr float kShortest = 1e-5f;
constexpr float kBeamWithoutHit = 100.0f;
} // namespace

void LaserTracer::Awake() {
    currentRangedWeapon = GetComponent<RangedWeapon>();
    if (RangedWeapon* weapon = currentRangedWeapon.Get())
        weapon->AfterAttackEvent.Add(this, &LaserTracer::AttackEvent);
}

void LaserTracer::AttackEvent(Weapon*) {
    ShootLaser();
    lastLaserTime = sky::Time::time();
}

void LaserTracer::ShootLaser() {
    RangedWeapon* weapon = currentRangedWeapon.Get();
    if (!isActiveAndEnabled() || !weapon) return;
    LineFromMuzzle(weapon->Muzzle.Get(), currentLaser);
}

void LaserTracer::LineFromMuzzle(sky::SceneObject* currMuzzle, sky::Ref<sky::LineRenderer>& laser) {
    RangedWeapon* weapon = currentRangedWeapon.Get();
    if (!weapon || !currMuzzle) return;
    const float hitLength = sky::Vec3::Magnitude(weapon->LastHitDirectionVector);
    const sky::Vector3 dir =
        hitLength <= kShortest ? sky::Vec3::zero : weapon->LastHitDirectionVector / hitLength;
    // A renderer is taken only when none is held, so repeated shots redraw the same line.
    if (!laser && PoolManager::HasInstance())
        if (sky::SceneObject* o = PoolManager::Instance().GetFromPool(LaserPrefab))
            laser = o->GetComponent<sky::LineRenderer>();
    sky::LineRenderer* line = laser.Get();
    if (!line) return;

    const sky::Transform& muzzle = currMuzzle->transform();
    const sky::Vector3 from = muzzle.position();
    // A last hit position of exactly zero stands for no hit, and the beam then runs a fixed 100
    // units.
    const float length = weapon->LastHitPosition == sky::Vec3::zero
                             ? kBeamWithoutHit
                             : sky::Vec3::Distance(from, weapon->LastHitPosition);
    std::vector<sky::Vector3> points{from};
    // A segment of no length would kink forever: such a beam is straight.
    if (SegmentLength > 0.0f)
        for (int k = 1; static_cast<float>(k) < length / SegmentLength; ++k) {
            // Kinks fall at whole segments strictly short of the end: a length of 12 with segments
            // of 5 gives kinks at 5 and 10, while a length of 10 gives one at 5. Each is shifted
            // along the muzzle's right and up axes by at most LaserScatter.
            const float a = sky::Random::Range(-LaserScatter, LaserScatter);
            const float b = sky::Random::Range(-LaserScatter, LaserScatter);
            points.push_back(from + dir * (static_cast<float>(k) * SegmentLength) + muzzle.right() * a +
                             muzzle.up() * b);
        }
    // The last point gets no scatter, so the beam ends where the ray did.
    points.push_back(from + dir * length);
    line->SetPositions(points);
}

void LaserTracer::Fade(sky::LineRenderer* laser) const {
    // Null is accepted, since no renderer is held before the first shot.
    if (laser && sky::Time::time() - lastLaserTime > LifeTime) laser->SetPositionCount(0);
}

// Clears the holder's reference first, so the next shot takes a fresh renderer. The points are
// emptied before the return so that the pooled copy does not come back showing an old beam.
void LaserTracer::Release(sky::Ref<sky::LineRenderer>& laser) {
    sky::LineRenderer* line = laser.Get();
    laser = nullptr;
    if (!line) return;
    line->SetPositionCount(0);
    if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(line->sceneObject());
}

void LaserTracer::Update() {
    Fade(currentLaser.Get());
}

void LaserTracer::OnDisable() {
    Release(currentLaser);
}

// Both beams follow the same last ray and share one lastLaserTime, so they fade together. With a
// weapon that is not FireEyes the cast gives null and nothing is drawn.
void FireEyesTracer::ShootLaser() {
    auto* eyes = dynamic_cast<FireEyes*>(currentRangedWeapon.Get());
    if (!isActiveAndEnabled() || !eyes) return;
    LineFromMuzzle(eyes->Muzzle.Get(), currentLaser);
    LineFromMuzzle(eyes->SecondMuzzle.Get(), secondLaser);
}

void FireEyesTracer::Update() {
    if (!secondLaser) return;
    LaserTracer::Update();
    Fade(secondLaser.Get());
}

void FireEyesTracer::OnDisable() {
    if (!secondLaser) return;
    LaserTracer::OnDisable();
    Release(secondLaser);
}
