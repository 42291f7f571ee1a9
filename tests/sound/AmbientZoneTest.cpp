/*
 * Moves a hero object around AmbientSoundPoint zones and checks when their looping sources appear,
 * fade and stop. The fixture builds the pool, the parent object for the sources and a player with
 * a collider, and Zone adds a zone with one "Wind" point. The tests then alternate PlaceHero and
 * Seconds, because a zone reacts as engine time passes and not at the moment the hero is moved. A
 * zone gets its source about half a second after it wakes, so Source answers null before that.
 */
#include "SoundFixture.h"

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "foundation/AmbientSoundPoint.h"
#include "foundation/PoolManager.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

using sky::SceneObject;
using sky::Vector3;

namespace {

const std::string kAmbient = "AmbientZoneTest.Point";

class AmbientZoneTest : public SoundTest {
protected:
    static void SetUpTestSuite() {
        // With playOnAwake off, a source that plays in a test was started by its zone. With loop
        // on, the 10 s clip does not run out during the 12 s waits.
        sky::Engine::RegisterTemplate(kAmbient, [](SceneObject& o) {
            auto* s = o.AddComponent<sky::AudioSource>();
            s->playOnAwake = false;
            s->loop = true;
        });
    }
    void SetUp() override {
        SoundTest::SetUp();
        SceneObject::Create("PoolManager")->AddComponent<PoolManager>();
        world = SceneObject::Create("World");
        SceneObject::Create(AmbientSoundPoint::PointsParetName, world);
        hero = SceneObject::Create("Hero");
        // The sphere gives the hero a shape that a box zone's trigger can detect. The body is
        // kinematic, so forces do not carry the hero away from where PlaceHero put it.
        hero->AddComponent<sky::SphereCollider>();
        auto* body = hero->AddComponent<sky::RigidBody>();
        body->SetKinematic(true);
        auto* interactions = SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
        interactions->SetPlayer(hero->AddComponent<HitEntity>());
    }

    // The object stays inactive while its fields are filled, so the zone wakes with its type,
    // template and point already in place. Fields that are read at the delayed set-up, such as
    // BoxRect, can still be changed after this returns, as long as little engine time has passed.
    AmbientSoundPoint* Zone(const std::string& name, SceneObject* parent, AmbientSoundPoint::ZoneType type) {
        auto* o = SceneObject::Create(name, parent);
        o->SetActive(false);
        auto* zone = o->AddComponent<AmbientSoundPoint>();
        zone->CurrZoneType = type;
        zone->AmbiantPointPrefab = kAmbient;
        AmbientSoundPoint::AmbientPoint point;
        point.Name = "Wind";
        point.AmbientSound = Clip(name + "Wind", 10.0f);
        point.MinVolume = 0.1f;
        point.MaxVolume = 0.9f;
        zone->AmbientPoints.push_back(point);
        o->SetActive(true);
        return zone;
    }
    void PlaceHero(const Vector3& at) { hero->transform().SetPosition(at); }
    static sky::AudioSource* Source(AmbientSoundPoint* zone) {
        return zone->AmbientPoints[0].AudioSource.Get();
    }
    void Seconds(float s) { engine.Run(s, 0.02f); }

    SceneObject* world = nullptr;
    SceneObject* hero = nullptr;
};

TEST_F(AmbientZoneTest, SetUpPlacesNamedSoundObjectsAfterHalfASecond) {
    sound().SetSoundValue(0.5f);
    PlaceHero({100, 0, 0});
    AmbientSoundPoint* zone = Zone("Park", world, AmbientSoundPoint::ZoneType::Sphere);
    // The zone is moved after it woke, yet its source lands on (3, 0, 4), because the source is
    // placed at the delayed set-up.
    zone->transform().SetPosition({3, 0, 4});
    Seconds(0.3f);
    EXPECT_EQ(zone->AmbientPoints[0].AudioSource.Get(), nullptr);
    Seconds(0.3f);
    sky::AudioSource* source = Source(zone);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->sceneObject()->name(), "Park_0");
    EXPECT_EQ(source->sceneObject()->parent()->name(), AmbientSoundPoint::PointsParetName);
    EXPECT_EQ(source->transform().position(), Vector3(3, 0, 4));
    EXPECT_EQ(source->clip, zone->AmbientPoints[0].AmbientSound);
    // The sound setting 0.5 times MinVolume 0.1 gives 0.05: a new source starts at the bottom of
    // its range. It stays stopped, since the hero is about 97 away from a zone of radius 10.
    EXPECT_FLOAT_EQ(source->volume, 0.5f * 0.1f);
    EXPECT_FLOAT_EQ(source->maxDistance, 10.0f);
    EXPECT_EQ(zone->sceneObject()->layer(), sky::LayerMask::NameToLayer("AmbiantSound"));
    EXPECT_FALSE(source->isPlaying());
}

// A sphere zone of radius 10: the hero's distance decides playing and fading.
TEST_F(AmbientZoneTest, SphereZonePlaysInsideFadesNearItsEdgeAndStopsBeyond) {
    // Fading down begins at 0.9 of the radius, which is 9 here. So 5 is well inside, 9.5 lies in
    // the band from 9 to 10, where the source plays but fades, and 12 is outside. The volume
    // limits leave 5 % of slack around the range ends: above 0.855 for the maximum 0.9 and below
    // 0.105 for the minimum 0.1.
    struct Case {
        float distance;
        bool playing;
        bool muting;
        float volumeAfter; // the source's volume after 12 s there; < 0: stopped
    } cases[] = {
        {5.0f, true, false, 0.9f * 0.95f}, // fades up towards the maximum
        {9.5f, true, true, 0.1f * 1.05f},  // beyond 0.9 of the radius: fades down
        {12.0f, false, true, -1.0f},       // beyond the radius: stopped at once
    };
    AmbientSoundPoint* zone = Zone("Square", world, AmbientSoundPoint::ZoneType::Sphere);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // Enter first so the fade has something to act on.
        PlaceHero({2.0f, 0, 0});
        Seconds(1.5f);
        ASSERT_TRUE(zone->IsPlaing);
        PlaceHero({c.distance, 0, 0});
        Seconds(12.0f);
        EXPECT_EQ(zone->IsPlaing, c.playing);
        EXPECT_EQ(zone->muting, c.muting);
        sky::AudioSource* source = Source(zone);
        if (c.volumeAfter < 0) {
            EXPECT_FALSE(source->isPlaying());
        } else {
            EXPECT_TRUE(source->isPlaying());
            if (c.muting)
                EXPECT_LT(source->volume, c.volumeAfter);
            else
                EXPECT_GT(source->volume, c.volumeAfter);
        }
    }
}

TEST_F(AmbientZoneTest, ZoneFadesDownWhileANestedZonePlays) {
    AmbientSoundPoint* outer = Zone("District", world, AmbientSoundPoint::ZoneType::Sphere);
    // With a radius of 50, the outer zone's own edge fade would begin at 45. The hero gets no
    // further than 20 from its centre, so the muting seen later can come from the nested zone
    // alone. At the origin the hero is 20 away from the inner zone, well beyond its radius of 5.
    outer->SwitchingDistance = 50.0f;
    AmbientSoundPoint* inner = Zone("Cafe", outer->sceneObject(), AmbientSoundPoint::ZoneType::Sphere);
    inner->transform().SetPosition({20, 0, 0});
    inner->SwitchingDistance = 5.0f;
    PlaceHero({0, 0, 0});
    Seconds(6.0f);
    ASSERT_FALSE(inner->IsPlaing);
    EXPECT_FALSE(outer->muting);
    EXPECT_GT(Source(outer)->volume, 0.8f);

    PlaceHero({20, 0, 0});
    Seconds(12.0f);
    EXPECT_TRUE(inner->IsPlaing);
    EXPECT_TRUE(outer->IsPlaing);
    EXPECT_TRUE(outer->muting);
    EXPECT_LT(Source(outer)->volume, 0.11f);
}

TEST_F(AmbientZoneTest, BoxZonePlaysInItsVolumeAndFadesOutSoftlyOnLeaving) {
    AmbientSoundPoint* zone = Zone("Tunnel", world, AmbientSoundPoint::ZoneType::Box);
    zone->BoxRect = {6, 3, 9};
    PlaceHero({100, 0, 0});
    Seconds(0.6f);
    sky::BoxCollider* box = zone->BoxTrigger.Get();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size(), Vector3(6, 3, 9));
    // The set-up replaces the switching distance with 6, taken from the box size, while the source
    // keeps the earlier 10.
    EXPECT_FLOAT_EQ(zone->SwitchingDistance, 6.0f);
    EXPECT_FLOAT_EQ(Source(zone)->maxDistance, 10.0f); // kept from before the box replaced it
    Seconds(0.5f);
    EXPECT_FALSE(box->enabled()); // far beyond 6 + 20

    PlaceHero({0, 0, 0});
    Seconds(1.0f);
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(zone->IsPlaing);
    EXPECT_TRUE(Source(zone)->isPlaying());

    // The box is 6 wide and centred on the zone, so it ends at 3 along x. At 4.5 the hero has left
    // the trigger but is still within the switching distance of 6. IsPlaing therefore drops at
    // once while the source goes on until its fade is done.
    PlaceHero({4.5f, 0, 0}); // outside the box, still inside its switching range
    Seconds(0.1f);
    EXPECT_FALSE(zone->IsPlaing);
    EXPECT_TRUE(Source(zone)->isPlaying()); // fading, not cut
    Seconds(15.0f);
    EXPECT_FALSE(Source(zone)->isPlaying());
}

} // namespace
