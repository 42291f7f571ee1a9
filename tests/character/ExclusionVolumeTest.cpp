/*
 * Calls the building volume's trigger handler by hand with the walker's capsule, then reads where
 * the walker's transform has ended up. The tests differ in what lies below the probes: ground on
 * the volume's own layer, ground on another layer, or nothing. Ground has to be laid before the
 * handler is called, since the probes run inside that call.
 */
#include "HeroFixture.h"

#include "character/DontGoTrowBuilding.h"
#include "platform/core/Random.h"

namespace herotest {

namespace {

class ExclusionVolumeTest : public SteppedTest {
protected:
    void SetUp() override {
        // The probe directions are random, so a fixed seed keeps every run on the same path.
        Random::InitState(7);
        auto* volume = SceneObject::Create("Building");
        volume->AddComponent<BoxCollider>()->SetTrigger(true);
        exclusion = volume->AddComponent<DontGoTrowBuilding>();
        exclusion->GroundLayer = LayerMask::NameToLayer("Terrain");
        walker = SceneObject::Create("Walker");
        walker->SetTag("Player");
        capsule = walker->AddComponent<CapsuleCollider>();
    }
    // The ground round a 30 m square hole at the origin, its top at 0.
    void GroundRoundAHole(const char* layer) {
        // North and south cover z from 15 to 215 on either side (115 plus or minus 100); east and
        // west fill the strip between them from x = 15 outward, so only the square within 15 of
        // the origin stays open.
        StaticBox("North", {0, -0.5f, 115}, {260, 1, 200}, layer);
        StaticBox("South", {0, -0.5f, -115}, {260, 1, 200}, layer);
        StaticBox("East", {115, -0.5f, 0}, {200, 1, 30}, layer);
        StaticBox("West", {-115, -0.5f, 0}, {200, 1, 30}, layer);
        // No frame is stepped before the handler runs, so the new boxes are handed to physics here
        // for the probes to find.
        Physics::SyncTransforms();
    }

    DontGoTrowBuilding* exclusion = nullptr;
    SceneObject* walker = nullptr;
    CapsuleCollider* capsule = nullptr;
};

TEST_F(ExclusionVolumeTest, TheHeroIsPutDownAMetreAboveTheFirstOpenGroundPastProbesThatFoundNothing) {
    GroundRoundAHole("Terrain");
    exclusion->OnTriggerEnter(capsule);
    const Vector3 at = walker->transform().position();
    EXPECT_NEAR(at.y, 1.0f, 1e-3f);
    // Being past the edge on one axis is enough to be outside a square hole.
    EXPECT_TRUE(std::fabs(at.x) >= 15.0f || std::fabs(at.z) >= 15.0f);
}

TEST_F(ExclusionVolumeTest, OtherGroundIsWalkedOverAndTheLastHitTaken) {
    GroundRoundAHole("ComplexStaticObject");
    exclusion->OnTriggerEnter(capsule);
    const Vector3 at = walker->transform().position();
    EXPECT_NEAR(at.y, 1.0f, 1e-3f);
    // 131 steps of 5 to 9 m in random directions wander far from the origin.
    EXPECT_GT(Vec3::Magnitude(Vector3(at.x, 0, at.z)), 15.0f);
}

TEST_F(ExclusionVolumeTest, WithNothingBelowAnyProbeTheHeroStaysAndOthersAreIgnored) {
    walker->transform().SetPosition({3, 4, 5});
    exclusion->OnTriggerEnter(capsule);
    EXPECT_EQ(walker->transform().position(), Vector3(3, 4, 5));

    // With ground now in reach, only the changed tag can account for the walker staying put.
    GroundRoundAHole("Terrain");
    walker->SetTag("Untagged");
    exclusion->OnTriggerEnter(capsule);
    EXPECT_EQ(walker->transform().position(), Vector3(3, 4, 5));
}

} // namespace

} // namespace herotest
