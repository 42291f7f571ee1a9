/*
 * Places shapes at known coordinates and compares the answers of rays, casts, overlaps and
 * collider queries with distances worked out by hand. Most scenes are static boxes made with mass
 * 0, and many tests query them without running a single step. Where a pose or layer changes after
 * creation, some tests call SyncTransforms before querying and others run a step. The expected
 * numbers follow from the sizes and positions, so moving a shape means working them out again.
 */
#include "PhysicsFixture.h"

#include "platform/physics/LayerMask.h"

namespace physics_test {

using QueriesTest = PhysicsTest;

TEST(LayerMaskTest, NamesAndMasks) {
    // A layer of -2 means the number itself is not fixed by the test; the name must still map to a
    // valid layer that no other name in the table uses. It differs from -1, the answer for an
    // unknown name.
    struct Case {
        const char* name;
        int layer;
    } cases[] = {{"Default", 0},
                 {"TransparentFX", 1},
                 {"Ignore Raycast", 2},
                 {"Water", 4},
                 {"UI", 5},
                 {"SmallDynamic", -2},
                 {"BigDynamic", -2},
                 {"SimpleStaticObject", -2},
                 {"ComplexStaticObject", -2},
                 {"Character", -2},
                 {"Player", -2},
                 {"Terrain", -2}};
    std::vector<int> seen;
    for (auto& c : cases) {
        int layer = LayerMask::NameToLayer(c.name);
        if (c.layer != -2) {
            EXPECT_EQ(layer, c.layer) << c.name;
        }
        // A fatal check, so a missing name ends the test before -1 is used as a layer.
        ASSERT_GE(layer, 0) << c.name;
        EXPECT_EQ(LayerMask::LayerToName(layer), c.name);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), layer), 0) << c.name << " shares a layer";
        seen.push_back(layer);
    }
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    // Layers are bits of a 32-bit mask, so 0 to 31 are the valid numbers and 32 is the first one
    // past the end.
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::GetMask("Default", "Water"), (1 << 0) | (1 << 4));
    // An unknown name adds no bit: the result is 16, from Water alone, and not a failure.
    EXPECT_EQ(LayerMask::GetMask("Water", "NoSuchLayer"), 1 << 4);
}

TEST_F(QueriesTest, RayFromInsideACapsuleSkipsItAndHitsWhatIsBeyond) {
    auto* hero = SceneObject::Create("Hero");
    hero->AddComponent<CapsuleCollider>();
    // Kinematic, so the hero has a body that a hit can report.
    hero->AddComponent<RigidBody>()->SetKinematic(true);
    Box("Wall", {0, 0, 5}, {4, 4, 1}, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, Vec3::forward, hit));
    EXPECT_EQ(hit.collider->sceneObject()->name(), "Wall");
    // The wall is 1 thick and centred at z = 5, so its near face is at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    auto all = Physics::RaycastAll({0, 0.5f, 0}, Vec3::forward);
    // The capsule around the origin of the ray must be missing from the full list too, not merely
    // sorted behind the wall.
    ASSERT_EQ(all.size(), 1u);
    // From outside, the capsule is hit as usual (with its body reported).
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, -3}, Vec3::forward, hit));
    EXPECT_EQ(hit.collider->sceneObject(), hero);
    EXPECT_EQ(hit.rigidbody, hero->GetComponent<RigidBody>());
    // From z = -3 the capsule surface is met at z = -0.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(QueriesTest, LayerMasksAndTheTriggerRule) {
    int water = LayerMask::NameToLayer("Water");
    int character = LayerMask::NameToLayer("Character");
    // Pool, Npc and Wall stand one behind the other on the ray, so the name of the first hit tells
    // which colliders the mask and the trigger rule let through.
    auto* pool = Box("Pool", {0, 0, 3}, {4, 4, 1}, 0);
    pool->SetLayer(water);
    pool->GetComponent<Collider>()->SetTrigger(true);
    auto* npc = Box("Npc", {0, 0, 6}, {1, 1, 1}, 0);
    npc->SetLayer(character);
    Box("Wall", {0, 0, 9}, {4, 4, 1}, 0);

    // UseGlobal defers to the global switch, while Ignore and Collide override it: with the switch
    // off, Collide still finds the Pool. A null first means that nothing may be hit.
    struct Case {
        int mask;
        QueryTriggerInteraction q;
        bool globalHitsTriggers;
        const char* first;
    } cases[] = {
        {Layers::kAll, QueryTriggerInteraction::UseGlobal, true, "Pool"},
        {Layers::kAll, QueryTriggerInteraction::Ignore, true, "Npc"},
        {Layers::kAll, QueryTriggerInteraction::UseGlobal, false, "Npc"},
        {Layers::kAll, QueryTriggerInteraction::Collide, false, "Pool"},
        {~(1 << character), QueryTriggerInteraction::Ignore, true, "Wall"},
        {1 << character, QueryTriggerInteraction::UseGlobal, true, "Npc"},
        {1 << LayerMask::NameToLayer("UI"), QueryTriggerInteraction::UseGlobal, true, nullptr},
    };
    for (auto& c : cases) {
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        bool any = Physics::Raycast(Vector3(0.0f), Vec3::forward, hit, 100.0f, c.mask, c.q);
        std::string got = any ? hit.collider->sceneObject()->name() : "nothing";
        EXPECT_EQ(got, c.first ? c.first : "nothing")
            << "mask " << c.mask << " rule " << static_cast<int>(c.q);
        // The sphere sits in the middle of the Pool, so overlaps must follow the same mask and
        // trigger rule as rays: the Pool is found exactly in the cases where the ray meets it
        // first.
        auto overlaps = Physics::OverlapSphere({0, 0, 3}, 0.5f, c.mask, c.q);
        bool poolFound =
            std::find(overlaps.begin(), overlaps.end(), pool->GetComponent<Collider>()) != overlaps.end();
        // The null is replaced first because a std::string cannot be built from a null pointer.
        EXPECT_EQ(poolFound, std::string(c.first ? c.first : "") == "Pool") << "overlap mask " << c.mask;
    }
    Physics::SetQueriesHitTriggers(true);
    // "Ignore Raycast" is left out of the default ray mask.
    npc->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    // No step runs in this test, so this call brings the new layer to the queries.
    Physics::SyncTransforms();
    RaycastHit hit;
    // The ray starts behind the Pool, and the Npc's near face at 5.5 would come first if its layer
    // were in the default mask.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, Vec3::forward, hit));
    EXPECT_EQ(hit.collider->sceneObject()->name(), "Wall");
}

TEST_F(QueriesTest, AllHitsAndTheNonAllocatingFormKeepTheNearestPerCollider) {
    for (int i = 1; i <= 4; ++i)
        Box("B" + std::to_string(i), {0, 0, i * 2.0f}, Vector3(1.0f), 0);
    auto all = Physics::RaycastAll(Vector3(0.0f), Vec3::forward, 7.0f);
    ASSERT_EQ(all.size(), 3u); // the fourth box starts at 7.5
    // Near faces are at 1.5, 3.5 and 5.5, and checking them by index also requires the hits in
    // order of distance.
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_NEAR(all[i].distance, 1.5f + 2.0f * static_cast<float>(i), 1e-3f);

    std::array<RaycastHit, 2> buffer;
    int n = Physics::RaycastNonAlloc(Vector3(0.0f), Vec3::forward, buffer, 100.0f);
    // Four boxes lie on the ray, but the count returned is what was written to the buffer, and the
    // two kept must be the nearest ones.
    ASSERT_EQ(n, 2);
    EXPECT_EQ(buffer[0].collider->sceneObject()->name(), "B1");
    EXPECT_EQ(buffer[1].collider->sceneObject()->name(), "B2");
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0.0f), Vec3::back, buffer, 100.0f), 0);

    RaycastHit hit;
    // The segment ends at the centre of the first box and meets its face at 1.5; the one below
    // stops at 1.4, just short of it.
    EXPECT_TRUE(Physics::Linecast(Vector3(0.0f), {0, 0, 2}, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_FALSE(Physics::Linecast(Vector3(0.0f), {0, 0, 1.4f}));
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0.0f), hit)); // no direction: no ray
}

TEST_F(QueriesTest, SphereAndCapsuleCastsSkipWhatTheyStartIn) {
    Box("Start", Vector3(0.0f), Vector3(1.0f), 0);
    Box("Wall", {0, 0, 6}, {4, 4, 1}, 0);
    Box("Side", {3, 0, 3}, Vector3(1.0f), 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.0f), 0.5f, Vec3::forward, hit, 20.0f));
    EXPECT_EQ(hit.collider->sceneObject()->name(), "Wall");
    // Distance is the travel of the sphere's centre, 5.5 minus the radius 0.5, whereas the hit
    // point lies on the wall's face at 5.5.
    EXPECT_NEAR(hit.distance, 5.0f, 1e-2f);
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-2f);

    // The side box begins at x = 2.5, so a radius of 2.6 just catches it. Contact comes when the
    // centre is near z = 1.79, before the wall is reached at 5.5 - 2.6 = 2.9, hence the order.
    auto wide = Physics::SphereCastAll(Vector3(0.0f), 2.6f, Vec3::forward, 20.0f);
    ASSERT_EQ(wide.size(), 2u); // the side box is grazed, the wall hit
    EXPECT_EQ(wide[0].collider->sceneObject()->name(), "Side");
    EXPECT_EQ(wide[1].collider->sceneObject()->name(), "Wall");

    ASSERT_TRUE(Physics::CapsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.3f, Vec3::forward, hit, 20.0f));
    EXPECT_EQ(hit.collider->sceneObject()->name(), "Wall");
    // The capsule stands upright across the path, so just its radius counts: 5.5 - 0.3.
    EXPECT_NEAR(hit.distance, 5.2f, 1e-2f);
    EXPECT_FALSE(Physics::SphereCast({0, 10, 0}, 0.5f, Vec3::forward, hit, 20.0f));
}

TEST_F(QueriesTest, OverlapsAndChecks) {
    auto* a = Box("A", {0, 0, 0}, Vector3(1.0f), 0);
    auto* b = Ball("B", {3, 0, 0}, 0.5f, 0);
    auto* c = Box("C", {0, 5, 0}, Vector3(1.0f), 0);
    c->transform().SetRotation(Quat::Euler(0, 45, 0));
    Physics::SyncTransforms();
    // The query centre is exactly 1.0 from the surfaces of both A and B, so a radius of 1.1
    // reaches both and 0.9 reaches neither.
    auto hits = Physics::OverlapSphere({1.5f, 0, 0}, 1.1f);
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_TRUE(std::count(hits.begin(), hits.end(), a->GetComponent<Collider>()));
    EXPECT_TRUE(std::count(hits.begin(), hits.end(), b->GetComponent<Collider>()));
    EXPECT_TRUE(Physics::OverlapSphere({1.5f, 0, 0}, 0.9f).empty());

    // The box turned 45 degrees reaches 0.707 along x; an oriented query box finds it.
    EXPECT_EQ(Physics::OverlapBox({1.15f, 5, 0}, Vector3(0.5f)).size(), 1u);
    // Turned by 90 degrees, the thin side of 0.1 lies along x and the box begins at 1.2, clear of
    // C.
    EXPECT_TRUE(Physics::OverlapBox({1.3f, 5, 0}, {0.5f, 0.5f, 0.1f}, Quat::Euler(0, 90, 0)).empty());
    // The capsule ends at -0.9 + 0.5 = -0.4, which is past the face of A at -0.5.
    EXPECT_EQ(Physics::OverlapCapsule({-2, 0, 0}, {-0.9f, 0, 0}, 0.5f).size(), 1u);

    std::array<Collider*, 1> one{};
    // A radius of 10 covers all three shapes; the buffer's size caps the result at one.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.5f, 0, 0}, 10.0f, one), 1);
    EXPECT_NE(one[0], nullptr);
    // Two radii of 0.5 touch at a distance of 1.0, so 0.9 overlaps and 1.1 does not.
    EXPECT_TRUE(Physics::CheckSphere({3, 0.9f, 0}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({3, 1.1f, 0}, 0.5f));
    // The underside of C is at y = 4.5. With the radius the capsule reaches 4.7 here and 4.4 in
    // the next check.
    EXPECT_TRUE(Physics::CheckCapsule({0, 2, 0}, {0, 4.6f, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckCapsule({0, 2, 0}, {0, 4.3f, 0}, 0.1f));
}

TEST_F(QueriesTest, CollidersAnswerBoundsClosestPointAndRunTimeResizes) {
    auto* o = SceneObject::Create("Shape");
    o->transform().SetPosition({1, 2, 3});
    auto* sphere = o->AddComponent<SphereCollider>();
    // A new sphere has a radius of 0.5, so its bounds measure 1 on each axis.
    EXPECT_NEAR(glm::distance(sphere->bounds().size(), Vector3(1.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(sphere->ClosestPoint({1, 2, 10}), Vector3(1, 2, 3.5f)), 0.0f, 1e-4f);
    EXPECT_EQ(sphere->ClosestPoint({1, 2, 3.2f}), Vector3(1, 2, 3.2f)); // inside: the point itself
    sphere->SetRadius(2.0f);
    EXPECT_NEAR(sphere->bounds().extents.x, 2.0f, 1e-3f);
    // The old radius ended at z = 3.5, so this overlap shows that the resize has reached the
    // queries without a step.
    EXPECT_TRUE(Physics::CheckSphere({1, 2, 4.9f}, 0.1f));

    auto* box = SceneObject::Create("Box")->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetCenter({0, 1, 0});
    // With its centre raised by 1 the box spans y from 0 to 2, so the nearest point is on its
    // upper edge.
    EXPECT_NEAR(glm::distance(box->ClosestPoint({5, 5, 0}), Vector3(1, 2, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(box->bounds().max().y, 2.0f, 1e-3f);

    auto* cap = SceneObject::Create("Cap")->AddComponent<CapsuleCollider>();
    cap->transform().SetPosition({10, 0, 0});
    // Height counts the round caps: 4 in total puts the top 2 above the centre.
    cap->SetHeight(4.0f);
    EXPECT_NEAR(glm::distance(cap->ClosestPoint({10, 10, 0}), Vector3(10, 2, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(cap->bounds().size().y, 4.0f, 1e-3f);
    cap->SetEnabled(false);
    // A disabled collider answers with bounds of size zero, not with its last ones.
    EXPECT_EQ(cap->bounds().size(), Vector3(0.0f));
    EXPECT_FALSE(Physics::Raycast({10, 5, -5}, Vec3::forward));
}

TEST_F(QueriesTest, MeshCollidersCollideAsTrianglesOrAsAHull) {
    auto* floor = SceneObject::Create("Floor")->AddComponent<MeshCollider>();
    floor->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 3, 1}, Vec3::down, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // The absolute value leaves the facing of the triangle's normal open.
    EXPECT_NEAR(std::fabs(hit.normal.y), 1.0f, 1e-3f);
    auto* rock = SceneObject::Create("Rock");
    rock->transform().SetPosition({0, 3, 0});
    auto* hull = rock->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    // The index list names a single triangle, yet the four points span a tetrahedron: as a hull
    // the shape comes from the points. Its base is 0.5 below the origin, which is the height at
    // which the rock must come to rest.
    hull->SetMesh({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, -0.5f, 0.5f}, {0, 0.5f, 0}}, {0, 1, 2});
    rock->AddComponent<RigidBody>();
    Seconds(2.0f);
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.05f);
    // One vertex but indices up to 2: a bad index is refused with an exception.
    EXPECT_THROW(floor->SetMesh({{0, 0, 0}}, {0, 1, 2}), std::invalid_argument);
}

} // namespace physics_test

namespace physics_test {

// Static geometry is re-placed only when something at or above it changed: each kind of change must reach
// the collider, however far up it happened.
TEST_F(QueriesTest, StaticCollidersFollowTheirAncestorsParentsAndLayers) {
    auto* city = SceneObject::Create("City");
    auto* block = SceneObject::Create("Block", city);
    auto* wall = SceneObject::Create("Wall", block);
    wall->AddComponent<BoxCollider>();
    // Casts from 5 above the given place to 5 below it, so it tells whether the wall stands there.
    auto hitsAt = [](const Vector3& at, int mask = Physics::kDefaultRaycastLayers) {
        return Physics::Raycast(at + Vector3(0, 5, 0), Vec3::down, 10.0f, mask);
    };
    Steps(1);
    EXPECT_TRUE(hitsAt({0, 0, 0}));

    city->transform().SetPosition({10, 0, 0}); // two levels up
    Steps(1);
    EXPECT_FALSE(hitsAt({0, 0, 0}));
    EXPECT_TRUE(hitsAt({10, 0, 0}));

    auto* yard = SceneObject::Create("Yard");
    yard->transform().SetPosition({0, 0, 20});
    // Lets the yard's own move settle first, so that the change of parent is the one thing left
    // for the next step to notice.
    Steps(1);
    // The wall's local position is zero, so keeping the local pose carries it from x = 10 to the
    // yard at z = 20.
    wall->SetParent(yard, false); // the same local pose under a parent that stands still elsewhere
    Steps(1);
    EXPECT_FALSE(hitsAt({10, 0, 0}));
    EXPECT_TRUE(hitsAt({0, 0, 20}));

    const int water = LayerMask::NameToLayer("Water");
    yard->SetLayerRecursively(water);
    Steps(1);
    EXPECT_TRUE(hitsAt({0, 0, 20}, 1 << water));
    // The same place seen through the opposite mask: the wall must have left its old layer as well
    // as joined the new one.
    EXPECT_FALSE(hitsAt({0, 0, 20}, ~(1 << water)));
}

} // namespace physics_test
