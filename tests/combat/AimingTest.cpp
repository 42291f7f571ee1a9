/*
 * Checks how a ray or a shot is resolved into what it hit, whom it hit and where, and how the
 * crosshair moves by itself. The first tests cast rays directly at entities and vehicles. The next
 * go through the camera: the crosshair gives an aim point, and the shot then runs from the muzzle,
 * or from the shooter's hold point, toward it. The last ones step frames to follow auto-aim onto a
 * target and back to rest, and check that its setting is stored.
 */
#include "CombatFixture.h"

#include "combat/RangedWeapon.h"
#include "platform/ui/Graphic.h"
#include "vehicles/VehicleStatus.h"

namespace combattest {

namespace {

// A shooter standing at the origin; it has no collider of its own.
HitEntity* Shooter(Faction faction = Faction::Player) {
    auto* e = SceneObject::Create("Shooter")->AddComponent<HitEntity>();
    e->Faction = faction;
    return e;
}

// A solid box without an entity, so a hit on it is of the Default kind unless the test adds one.
// The size is the full extent: a depth of 4 centred at z = 10 puts the front face at 8.
SceneObject* Wall(const Vector3& center, const Vector3& size, const char* layer = "Default") {
    auto* o = SceneObject::Create("Wall");
    o->transform().SetPosition(center);
    o->SetLayer(LayerMask::NameToLayer(layer));
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

} // namespace

TEST_F(CombatTest, ARayCountsAsEnemyOnlyOnALiveEntityThatIsNotTheShooterNorFriendly) {
    // Being dead or friendly changes only the target type, and the entity is still reported. When
    // the ray meets the shooter himself the entity is left out too, though the object and the hit
    // point are filled in.
    const struct Case {
        const char* what;
        Faction faction;
        bool dead, self;
        TargetType expected;
        bool withEntity;
    } cases[] = {
        {"hostile", Faction::Gang, false, false, TargetType::Enemy, true},
        {"neutral", Faction::Civilian, false, false, TargetType::Enemy, true},
        {"friendly", Faction::Police, false, false, TargetType::Default, true},
        {"dead", Faction::Gang, true, false, TargetType::Default, true},
        {"the shooter himself", Faction::Player, false, true, TargetType::Default, false},
    };
    for (const Case& c : cases) {
        HitEntity* shooter = Shooter();
        Target* target = AddTarget(c.faction, {0, 1, 10});
        if (c.dead) target->Die();
        // In the last case the target is passed as its own shooter, with the ray starting outside
        // it so that it really meets its collider.
        const CastResult& r =
            aiming->CastWithRay(c.self ? target : shooter, Ray({0, 1, 0}, {0, 0, 1}), 50.0f);
        EXPECT_EQ(r.TargetType, c.expected) << c.what;
        EXPECT_EQ(r.HitEntity.Get(), c.withEntity ? target : nullptr) << c.what;
        EXPECT_EQ(r.TargetObject.Get(), target->sceneObject()) << c.what;
        // The target's front is half a metre before its centre at z = 10. The ray starts at z = 0,
        // so the hit depth and the ray length are the same 9.5.
        EXPECT_NEAR(r.HitPosition.z, 9.5f, 1e-3f) << c.what;
        EXPECT_NEAR(r.RayLength, 9.5f, 1e-3f) << c.what;
        Destroy(target->sceneObject());
        // Both are removed and a step is run before the next case, so its ray cannot stop at a
        // leftover target.
        Destroy(shooter->sceneObject());
        Steps(1);
    }

    // The targets are gone by now, so the ray meets nothing. A miss still has usable values: the
    // hit point is the end of the 50 m range and the hit vector is the ray's direction.
    const CastResult& miss = aiming->CastWithRay(Shooter(), Ray({0, 1, 0}, {0, 0, 1}), 50.0f);
    EXPECT_EQ(miss.TargetType, TargetType::None);
    EXPECT_EQ(miss.TargetObject.Get(), nullptr);
    EXPECT_EQ(miss.HitEntity.Get(), nullptr);
    EXPECT_FLOAT_EQ(miss.RayLength, 50.0f);
    EXPECT_NEAR(Vec3::Distance(miss.HitPosition, {0, 1, 50}), 0.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(miss.HitVector, {0, 0, 1}), 0.0f, 1e-6f);
}

TEST_F(CombatTest, ABulletIntoAVehicleFindsThePersonBehindItOnlyWhenThePersonCounts) {
    // The car's front face is at z 8; the second ray reaches 4 m on, to z 12.
    auto* car = Wall({0, 1, 10}, {2, 1.5f, 4}, "BigDynamic");
    auto* status = car->AddComponent<VehicleStatus>();
    status->Initialization(true, false);
    // The person's front is 0.5 m before z. At 10 that is 9.5, within the second ray's reach to
    // 12; at 13.5 it is 13, out of reach.
    const struct Case {
        const char* what;
        Faction faction;
        float z;
        bool dead;
        bool driverHit;
    } cases[] = {
        {"a hostile driver inside", Faction::Gang, 10.0f, false, true},
        {"a driver beyond reach", Faction::Gang, 13.5f, false, false},
        {"a friendly driver", Faction::Police, 10.0f, false, false},
        {"a dead driver", Faction::Gang, 10.0f, true, false},
    };
    for (const Case& c : cases) {
        HitEntity* shooter = Shooter();
        Target* driver = AddTarget(c.faction, {0, 1, c.z});
        if (c.dead) driver->Die();
        const CastResult& r = aiming->CastWithRay(shooter, Ray({0, 1, 0}, {0, 0, 1}), 100.0f);
        // The vehicle itself makes the hit an enemy one, so the type and the object stay the same
        // whoever sits inside. Only the entity and the hit point move on to a driver who counts.
        EXPECT_EQ(r.TargetType, TargetType::Enemy) << c.what;
        EXPECT_EQ(r.TargetObject.Get(), car) << c.what;
        if (c.driverHit) {
            EXPECT_EQ(r.HitEntity.Get(), driver) << c.what;
            EXPECT_NEAR(r.HitPosition.z, c.z - 0.5f, 1e-3f) << c.what;
        } else {
            EXPECT_EQ(r.HitEntity.Get(), status) << c.what;
            EXPECT_NEAR(r.HitPosition.z, 8.0f, 1e-3f) << c.what;
        }
        Destroy(driver->sceneObject());
        Destroy(shooter->sceneObject());
        Steps(1);
    }
}

TEST_F(CombatTest, ACrosshairShotStartsAtTheOwnersHoldPointWithoutAGunAndGoesWhereTheCrosshairPoints) {
    Steps(1);
    // The wall is large enough to lie under the crosshair, so the aim point is a real hit and not
    // the end of the ray.
    Wall({0, 0, 30}, {40, 40, 1});
    HitEntity* shooter = Shooter();
    Vector3 direction(0.0f);
    const CastResult& r = aiming->ShootFromCamera(shooter, Vector3(0.0f), direction, 0.0f, nullptr, true);
    RaycastHit aim;
    // Repeats the crosshair's ray independently to learn the aim point. The shot leaves from
    // elsewhere, so its direction must be that point minus the start, not the camera ray's own
    // direction.
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(aiming->CurrCrosshairPosition()), aim, 1000.0f));
    const Vector3 start{0, aiming->HumanoidWeaponHoldPosition.y, 0};
    EXPECT_NEAR(Vec3::Distance(direction, Vec3::Normalized(aim.point - start)), 0.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(r.HitPosition, aim.point), 0.0f, 1e-2f);
    EXPECT_EQ(r.TargetType, TargetType::Default);
}

TEST_F(CombatTest, ANeverHitShotReachesTheWeaponsRangeOrTheFarClipPlane) {
    Steps(1);
    auto* gunObject = SceneObject::Create("Gun");
    auto* gun = gunObject->AddComponent<RangedWeapon>();
    gun->Muzzle = SceneObject::Create("Muzzle", gunObject);
    HitEntity* shooter = Shooter();
    // A range of 50 is used as it stands, while 0 means that the weapon sets none and the camera's
    // far clip plane is used instead.
    for (float range : {50.0f, 0.0f}) {
        gun->AttackDistance = range;
        const CastResult& r = aiming->ShootFromCamera(shooter, Vector3(0.0f), gun);
        const float expected = range > 0.0f ? range : camera->farClipPlane;
        EXPECT_EQ(r.TargetType, TargetType::None) << range;
        EXPECT_FLOAT_EQ(r.RayLength, expected) << range;
        // The range is measured from the muzzle, not from the camera.
        EXPECT_NEAR(Vec3::Distance(r.HitPosition, gun->Muzzle->transform().position()), expected, 1e-2f)
            << range;
    }
}

TEST_F(CombatTest, AnAimPointBehindTheMuzzleSendsTheShotAlongTheCamerasForward) {
    Steps(1);
    // A wall between the camera and the shooter puts the crosshair's point behind the gun.
    Wall({0, 1, 0}, {20, 20, 0.2f});
    HitEntity* shooter = Shooter();
    shooter->transform().SetPosition({0, 0, 5});
    auto* gunObject = SceneObject::Create("Gun", shooter->sceneObject());
    gunObject->transform().SetLocalPosition({0.3f, 1, 0.3f});
    auto* gun = gunObject->AddComponent<RangedWeapon>();
    gun->Muzzle = SceneObject::Create("Muzzle", gunObject);
    Vector3 direction(0.0f);
    aiming->ShootFromCamera(shooter, Vector3(0.0f), direction, 10.0f, gun, true);
    // The aim point lies near z = 0 and the muzzle beyond z = 5, so aiming at the point would fire
    // backward through the shooter. The camera's forward is used instead.
    EXPECT_NEAR(Vec3::Distance(direction, camera->transform().forward()), 0.0f, 1e-5f);
    gun->IgnoreMuzzleDirection = true;
    aiming->ShootFromCamera(shooter, Vector3(0.0f), direction, 10.0f, gun, true);
    EXPECT_LT(direction.z, 0.0f) << "told to ignore the muzzle, the shot goes back to the aim point";
}

TEST_F(CombatTest, AutoAimSettlesTheCrosshairOnTheTargetAndFiringSendsItBack) {
    Target* target = AddTarget(Faction::Police, OnCrosshair(15.0f));
    target->NpcShootVectorOffset = {0, 2, 0};
    // Frames here last 1/60 s, because the crosshair's share of the way per frame depends on the
    // frame time, and the expected value below is built from it.
    const auto frame = [&](int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0f / 60.0f);
    };
    frame(2);
    ASSERT_EQ(aiming->AutoAimTarget.Get(), target->sceneObject()) << "friends are auto-aim targets too";
    EXPECT_EQ(aiming->autoAimOffset, target->NpcShootVectorOffset);

    const Vector3 rest = aiming->RestPosition();
    // The goal is the target's position raised by its 2 m shoot offset, turned into screen
    // coordinates so that it can be compared with the crosshair.
    const Vector3 goal = camera->WorldToScreenPoint(target->transform().position() + Vector3(0, 2, 0));
    const Vector3 from = aiming->CurrCrosshairPosition();
    frame(60);
    const float moved = Vec3::Distance(aiming->CurrCrosshairPosition(), from) / Vec3::Distance(goal, from);
    // Each frame covers 1/60 of the way that remains, so 60 frames cover 1 - (59/60)^60, about
    // 0.635 of it, and not the whole.
    EXPECT_NEAR(moved, 1.0f - std::pow(1.0f - 1.0f / 60.0f, 60.0f), 0.02f);
    EXPECT_EQ(aiming->CrosshairImage->color, Color::Red());

    aiming->MoveCrosshair = false; // the hero fires
    // Ten seconds is ample: at the same rate only about 0.00004 of the distance would remain, well
    // under one pixel.
    frame(600);
    EXPECT_LT(Vec3::Distance(aiming->CurrCrosshairPosition(), rest), 1.0f);

    aiming->HideCrosshair = true;
    frame(1);
    EXPECT_FALSE(aiming->CrosshairImage->enabled());
}

TEST_F(CombatTest, TheAutoAimSettingStartsOnAndIsStoredWhenSwitched) {
    Steps(1);
    EXPECT_TRUE(aiming->UseAutoAim);
    // The default is already stored after the first step, before any switch. The whole text is
    // compared, so a change of key or format, which would lose a player's saved choice, fails
    // here.
    EXPECT_EQ(Prefs::GetString("v1_3_AutoAim"), R"({"$content":true,"$type":"System.Boolean"})");
    aiming->ChangeAutoAim();
    EXPECT_FALSE(aiming->UseAutoAim);
    EXPECT_EQ(Prefs::GetString("v1_3_AutoAim"), R"({"$content":false,"$type":"System.Boolean"})");
}

} // namespace combattest
