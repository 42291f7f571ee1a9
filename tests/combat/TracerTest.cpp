/*
 * Checks the beams that tracers draw for a gun's rays. No real shot is fired: a test writes the
 * ray's end and direction into the gun and raises its after-attack event, on which the tracer
 * takes a line renderer and lays out the points. The points are cleared when the beam's life time
 * is over, but the renderer is kept for the next ray until the gun is switched off.
 */
#include "CombatFixture.h"

#include "combat/LaserTracer.h"
#include "combat/RangedWeaponVariants.h"
#include "platform/graphics/LineRenderer.h"

namespace combattest {

namespace {

class TracerTest : public CombatTest {
protected:
    // An energy gun at the origin aiming along +Z, with its beam tracer.
    template <class Gun = RangedWeapon, class Tracer = LaserTracer> Tracer* Armed() {
        auto* o = SceneObject::Create("Gun");
        // The shared pointer is replaced on every call, so Ray always speaks for the gun armed
        // last.
        gun = o->AddComponent<Gun>();
        gun->Muzzle = SceneObject::Create("Muzzle", o);
        auto* tracer = o->AddComponent<Tracer>();
        tracer->LaserPrefab = content::WeaponTemplates::LaserBeam;
        return tracer;
    }
    // One ray of the gun, ending at `hit` (the zero vector: nothing hit).
    void Ray(const Vector3& hit) {
        // Both values are written before the event is raised, since the tracer reads them from the
        // gun while it handles the event.
        gun->LastHitPosition = hit;
        gun->LastHitDirectionVector = {0, 0, 1};
        gun->AfterAttackEvent.Invoke(gun);
    }

    RangedWeapon* gun = nullptr;
};

} // namespace

TEST_F(TracerTest, ABeamKinksEverySegmentUpToWhereTheRayEnded) {
    LaserTracer* tracer = Armed();
    const struct {
        Vector3 hit;
        float segment;
        int points;
        float length;
    } rows[] = {
        {{0, 0, 23}, 5.0f, 6, 23.0f},  // the muzzle, kinks at 5, 10, 15 and 20, the end
        {{0, 0, 0}, 5.0f, 21, 100.0f}, // nothing hit: a beam of 100 m
        {{0, 0, 20}, 5.0f, 5, 20.0f},  // a kink never falls on the end
        {{0, 0, 23}, 0.0f, 2, 23.0f},  // no segment length: straight
        {{0, 0, 23}, -1.0f, 2, 23.0f},
    };
    // One tracer serves all rows, so each ray must lay out its line afresh, also when it needs
    // fewer points than the one before, as in the step from 21 to 5.
    for (const auto& row : rows) {
        tracer->SegmentLength = row.segment;
        Ray(row.hit);
        const LineRenderer* line = tracer->CurrentLaser();
        ASSERT_NE(line, nullptr);
        // Beyond the two ends, only kinks strictly inside the beam count: 100 m in segments of 5
        // has 19, from 5 to 95, which makes 21 points.
        ASSERT_EQ(line->positionCount(), row.points) << row.hit.z << " / " << row.segment;
        EXPECT_EQ(line->GetPosition(0), Vector3(0.0f));
        EXPECT_NEAR(line->GetPosition(row.points - 1).z, row.length, 1e-4f);
        // The two ends are left out because they must lie exactly on the ray. A kink keeps its
        // distance along the beam and is moved only sideways, by at most the scatter.
        for (int k = 1; k < row.points - 1; ++k) {
            const Vector3 p = line->GetPosition(k);
            EXPECT_FLOAT_EQ(p.z, row.segment * static_cast<float>(k));
            EXPECT_LE(std::abs(p.x), tracer->LaserScatter);
            EXPECT_LE(std::abs(p.y), tracer->LaserScatter);
        }
    }
}

TEST_F(TracerTest, ABeamVanishesAfterItsLifeTimeAndItsRendererGoesBackWithTheTracer) {
    LaserTracer* tracer = Armed();
    Ray({0, 0, 23});
    LineRenderer* line = tracer->CurrentLaser();
    // 0.4 s and then 0.6 s lie on either side of the moment at which the beam disappears.
    Seconds(0.4f);
    EXPECT_EQ(line->positionCount(), 6);
    Seconds(0.2f);
    EXPECT_EQ(line->positionCount(), 0);
    Ray({0, 0, 23});
    EXPECT_EQ(tracer->CurrentLaser(), line) << "the renderer is kept for the next shot";
    EXPECT_EQ(line->positionCount(), 6);

    // Switching the gun off gives the renderer back. Its points are cleared too, so whoever takes
    // it next does not start with an old beam.
    gun->sceneObject()->SetActive(false);
    EXPECT_EQ(tracer->CurrentLaser(), nullptr);
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_FALSE(line->sceneObject()->activeSelf()) << "back in the pool";
}

TEST_F(TracerTest, FireEyesDrawOneBeamFromEachEye) {
    auto* tracer = Armed<FireEyes, FireEyesTracer>();
    auto* eyes = static_cast<FireEyes*>(gun);
    eyes->SecondMuzzle = SceneObject::Create("SecondEye", eyes->sceneObject());
    // A small offset between the eyes, enough to tell by its starting point which beam belongs to
    // which muzzle.
    eyes->SecondMuzzle->transform().SetLocalPosition({0.1f, 0, 0});
    Ray({0, 0, 12});
    ASSERT_NE(tracer->CurrentLaser(), nullptr);
    ASSERT_NE(tracer->SecondLaser(), nullptr);
    EXPECT_NE(tracer->CurrentLaser(), tracer->SecondLaser());
    EXPECT_EQ(tracer->SecondLaser()->GetPosition(0), Vector3(0.1f, 0, 0));
    Seconds(0.6f);
    EXPECT_EQ(tracer->CurrentLaser()->positionCount(), 0);
    EXPECT_EQ(tracer->SecondLaser()->positionCount(), 0);

    // On a gun that is not a FireEyes there is no second muzzle to draw from, and this tracer then
    // draws nothing at all, not even the first beam.
    auto* plain = Armed<RangedWeapon, FireEyesTracer>();
    Ray({0, 0, 12});
    EXPECT_EQ(plain->CurrentLaser(), nullptr);
}

} // namespace combattest
