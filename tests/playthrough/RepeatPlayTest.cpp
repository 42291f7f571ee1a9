// One seed, one game: the same play on the same seed ends in the same state to the last bit, twice over
// in one process (the camera's sprint shake, the shots' scatter and the people's choices all draw from
// the engine's seeded random).

#include "city/BaseStatusNPC.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"

#include "PlayFixture.h"

#include <cstring>
#include <vector>

namespace {

class RepeatPlayTest : public PlayTest {
protected:
    // The floats that sum a run up.
    std::vector<float> Play() {
        EnableAbilities();
        // A sprint up the street (the camera shakes) and a jump.
        Stick(0, 1);
        Press("Sprint");
        Seconds(2.0f);
        Lift();
        Tap("Jump");
        Seconds(2.0f);
        ReleaseStick();
        // The pistol at the guard south-east of the crossing, fired for a few seconds.
        StartAt({87, 0, -3}, 180);
        Tap("WeaponButton");
        Tap("Slot2");
        BaseStatusNPC* guard = Guard();
        EXPECT_NE(guard, nullptr);
        if (guard) AimAt(guard->transform().position() + sky::Vector3(0, 1.1f, 0));
        Hold("AimButton", 3.0f);
        Seconds(1.0f);

        std::vector<float> v;
        auto add = [&v](const sky::Vector3& p) { v.insert(v.end(), {p.x, p.y, p.z}); };
        add(At());
        add(body->velocity());
        const sky::Quaternion q = hero->transform().rotation();
        v.insert(v.end(), {q.x, q.y, q.z, q.w});
        const sky::Transform& camera = CameraManager::Instance()->ViewCamera->transform();
        add(camera.position());
        add(camera.forward());
        v.push_back(Stamina());
        v.push_back(hero->Health->Current);
        if (guard) {
            add(guard->transform().position());
            v.push_back(guard->Health->Current);
        }
        if (auto* gun = dynamic_cast<RangedWeapon*>(hero->GetComponent<WeaponController>()->CurrentWeapon()))
            v.push_back(static_cast<float>(gun->AmmoCount()));
        return v;
    }
};

TEST_F(RepeatPlayTest, TheSameSeedGivesTheSameGameToTheLastBit) {
    const std::vector<float> first = Play();
    // A second game from a fresh start on the same seed.
    TearDown();
    SetUp();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<float> second = Play();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(float)), 0) << first[i] << " vs " << second[i];
    }
}

} // namespace
