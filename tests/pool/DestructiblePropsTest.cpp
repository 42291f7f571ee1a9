// Destructible props: the knock-loose threshold, the speed cap, the broken-mesh variant, the composite
// wall and its fragments, and the shared speed caps.

#include "PoolTestSupport.h"

#include "foundation/PDOManager.h"
#include "foundation/PseudoDynamicObject.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace sky;
using pooltest::Steps;

namespace {

// The eight corners and twelve faces of a box of `size` around the local origin.
void BoxMesh(MeshCollider* mesh, const Vector3& size) {
    // Half extents, because the box is centred on the local origin: a size of 1 runs from -0.5 to
    // 0.5 on that axis.
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    // Bits 0, 1 and 2 of the index pick the sign of x, y and z, so corner 5 (binary 101) is (+x,
    // -y, +z). The triangle list below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        v.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    // Each three indices make one triangle and each two triangles one face: 0, 1, 3 and 0, 3, 2
    // close the side at -z, whose corners are the four with bit 2 clear.
    mesh->SetMesh(v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                      2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
}

// GoogleTest builds a new fixture for each test, so each starts with its own engine. Most tests
// hand-feed hits or impulses to a prop and read the resulting velocities, which keeps the numbers
// exact; only the crash test leaves the contact to the physics.
class DestructiblePropsTest : public ::testing::Test {
protected:
    // Position and collider are set before T is added, so whatever T reads on being added is
    // already in place.
    template <class T = PseudoDynamicObject> T* Prop(const char* name, const Vector3& at) {
        auto* o = SceneObject::Create(name);
        o->SetLayer(0);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        return o->AddComponent<T>();
    }
    // Without gravity the velocity given here changes only through a hit, so a test can read a
    // prop's effect on it directly.
    RigidBody* Body(const char* name, const Vector3& at, const Vector3& velocity) {
        auto* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        auto* b = o->AddComponent<RigidBody>();
        b->SetUseGravity(false);
        b->SetVelocity(velocity);
        return b;
    }
    // A hit as the physics engine reports it to the prop.
    static Collision Hit(RigidBody* by, float impulse, const Vector3& relativeVelocity) {
        // Without a body both the collider and the rigidbody stay null. The impulse lies along x
        // whatever the relative velocity is, so its magnitude is the number passed in.
        Collision c;
        c.collider = by ? by->GetComponent<Collider>() : nullptr;
        c.rigidbody = by;
        c.impulse = {impulse, 0, 0};
        c.relativeVelocity = relativeVelocity;
        return c;
    }
    static float Speed(const RigidBody* b) { return Vec3::Magnitude(b->velocity()); }

    Engine engine;
};

TEST_F(DestructiblePropsTest, AHitBelowTheThresholdLeavesThePropStandingAndAboveItKnocksItLoose) {
    struct Case {
        float impulse;
        bool withBody;
        bool loose;
    };
    // The cases pin both conditions: 999 falls just short, 1000 is enough by itself, and even 5000
    // does nothing when no body is behind the hit.
    for (Case c : {Case{999.0f, true, false}, Case{1000.0f, true, true}, Case{5000.0f, false, false}}) {
        auto* prop = Prop("Bench", {0, 10, 0});
        prop->isAnimated = true;
        auto* animator = prop->sceneObject()->AddComponent<Animator>();
        RigidBody* car = Body("Car", {5, 10, 0}, {-1, 0, 0});
        Steps(engine, 1);
        // The hit is handed over directly while the car is still metres away, so no real contact
        // can add an impulse of its own.
        prop->OnCollisionEnter(Hit(c.withBody ? car : nullptr, c.impulse, {-20, 0, 0}));
        EXPECT_EQ(prop->AlreadyDynamic(), c.loose) << c.impulse;
        ASSERT_EQ(prop->OwnRigidbody() != nullptr, c.loose) << c.impulse;
        EXPECT_EQ(animator->enabled(), !c.loose) << c.impulse;
        // The car keeps its speed through a prop it knocked loose.
        EXPECT_FLOAT_EQ(car->velocity().x, c.loose ? -20.0f : -1.0f) << c.impulse;
        if (c.loose) {
            // The impulses in the later tests are worked out from this default mass: 12000 on 100
            // kg gives 120 m/s.
            EXPECT_FLOAT_EQ(prop->OwnRigidbody()->mass(), 100.0f);
            prop->OnCollisionEnter(Hit(car, 5000.0f, {-30, 0, 0})); // loose props ignore further hits
            // Had the second hit been handled, the car would now have that hit's -30.
            EXPECT_FLOAT_EQ(car->velocity().x, -20.0f);
        }
        // The next case uses the same two positions, so this pair has to be gone first.
        Destroy(prop->sceneObject());
        Destroy(car->sceneObject());
        Steps(engine, 1);
    }
}

TEST_F(DestructiblePropsTest, ARealCrashKnocksThePropLooseAndLogsTheImpulse) {
    auto* prop = Prop("Hydrant", {0, 10, 0});
    prop->IsDebug = true;
    // The two one-metre boxes start with a 2 m gap, which 30 m/s closes in about 0.07 s; the steps
    // below have to cover that.
    RigidBody* car = Body("Car", {-3, 10, 0}, {30, 0, 0});
    car->SetMass(1500.0f);
    LogCapture log;
    Steps(engine, 20);
    EXPECT_TRUE(prop->AlreadyDynamic());
    int impulses = 0;
    // A search confined to position 0 is a prefix test, so the impulse value that follows may be
    // anything.
    for (const auto& e : log.entries())
        impulses += e.text.rfind("PDO collision impule = ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(impulses, 1) << "one hit, then it is loose";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "NeBro"));
    EXPECT_GT(car->velocity().x, 20.0f) << "the car drives through";
}

TEST_F(DestructiblePropsTest, ALoosePropIsHeldToTheSpeedCapForItsFirstFiveSeconds) {
    auto* prop = Prop("Crate", {0, 1000, 0});
    // The 120 m/s is above the cap of 75, so the next step must cut it.
    prop->ReplaceOnDynamic({12000, 0, 0}, Vec3::zero); // 120 m/s for its 100 kg
    RigidBody* body = prop->OwnRigidbody();
    ASSERT_NE(body, nullptr);
    // Falling would add to the measured speed; without gravity only the impulses and the cap act
    // on it.
    body->SetUseGravity(false);
    Steps(engine, 1);
    EXPECT_NEAR(Speed(body), 75.0f, 0.01f);
    Steps(engine, static_cast<int>(4.5f / engine.settings().fixedDeltaTime));
    EXPECT_TRUE(prop->SpeedCapRunning());
    // The prop is already loose, yet the impulse still counts: 75 + 120 would be 195, and the
    // running cap brings it back to 75. This push must not restart the five seconds either, or the
    // cap would still be running at the check about 0.6 s later.
    prop->ReplaceOnDynamic({12000, 0, 0}, Vec3::zero);
    Steps(engine, 1);
    EXPECT_NEAR(Speed(body), 75.0f, 0.01f);
    Steps(engine, static_cast<int>(0.6f / engine.settings().fixedDeltaTime));
    EXPECT_FALSE(prop->SpeedCapRunning());
    // The same push once more, now with nothing to cut it: 75 + 120 = 195 stays.
    prop->ReplaceOnDynamic({12000, 0, 0}, Vec3::zero);
    Steps(engine, 1);
    EXPECT_NEAR(Speed(body), 195.0f, 0.5f) << "past its period the cap is gone";
}

TEST_F(DestructiblePropsTest, AnExplosionSendsAPlainPropFlyingButABrokenMeshPropOnlyDrops) {
    auto whole = std::make_shared<Mesh>();
    auto broken = std::make_shared<Mesh>();
    auto* plain = Prop("Plain", {0, 100, 0});
    auto* sign = Prop<SimplePseudoDynamicObject>("Sign", {10, 100, 0});
    auto* filter = sign->sceneObject()->AddComponent<MeshFilter>();
    filter->sharedMesh = whole;
    sign->BrokenMesh = broken;
    sign->UnBrokenMesh = whole;
    // The casts give both pointers one type, without which the braced list could not be looped
    // over.
    for (PseudoDynamicObject* p :
         {static_cast<PseudoDynamicObject*>(plain), static_cast<PseudoDynamicObject*>(sign)})
        p->ReplaceOnDynamic({1000, 0, 0}, {0, 50, 0});
    Steps(engine, 1);
    // 1000 on 100 kg gives 10 m/s. The sign gets the same impulse and torque but takes no sideways
    // speed from them, only gravity's pull.
    EXPECT_NEAR(plain->OwnRigidbody()->velocity().x, 10.0f, 0.01f);
    EXPECT_GT(Vec3::Magnitude(plain->OwnRigidbody()->angularVelocity()), 0.1f);
    EXPECT_FLOAT_EQ(sign->OwnRigidbody()->velocity().x, 0.0f);
    EXPECT_LT(sign->OwnRigidbody()->velocity().y, 0.0f) << "it drops";
    EXPECT_EQ(filter->sharedMesh, broken);

    // Switching the object off and on is the reset: it swaps the whole mesh back in and removes
    // the body at once, with no step between.
    sign->sceneObject()->SetActive(false);
    sign->sceneObject()->SetActive(true);
    EXPECT_EQ(filter->sharedMesh, whole);
    EXPECT_EQ(sign->OwnRigidbody(), nullptr);
}

TEST_F(DestructiblePropsTest, SwitchedOffAndOnALoosePropIsBackInPlaceStaticAndAnimated) {
    auto* prop = Prop("Swing", {3, 50, 4});
    prop->isAnimated = true;
    auto* animator = prop->sceneObject()->AddComponent<Animator>();
    // 3000 on 100 kg sends it off at 30 m/s along z, well past the one metre required below.
    prop->ReplaceOnDynamic({0, 0, 3000}, {0, 0, 100});
    Steps(engine, 30);
    ASSERT_GT(Vec3::Distance(prop->transform().position(), {3, 50, 4}), 1.0f);
    EXPECT_FALSE(animator->enabled());

    // Switching only the component off is no reset.
    prop->SetEnabled(false);
    EXPECT_NE(prop->OwnRigidbody(), nullptr);
    prop->SetEnabled(true);

    prop->sceneObject()->SetActive(false);
    prop->sceneObject()->SetActive(true);
    // The prop's own pointer and the object's component list are checked separately, since
    // clearing one would not prove the other was cleared.
    EXPECT_EQ(prop->OwnRigidbody(), nullptr);
    EXPECT_EQ(prop->sceneObject()->GetComponent<RigidBody>(), nullptr);
    EXPECT_FALSE(prop->AlreadyDynamic());
    EXPECT_FALSE(prop->SpeedCapRunning());
    EXPECT_NEAR(Vec3::Distance(prop->transform().position(), {3, 50, 4}), 0.0f, 1e-4f);
    EXPECT_TRUE(animator->enabled());
    // And it comes loose again.
    prop->ReplaceOnDynamic(Vec3::zero, Vec3::zero);
    EXPECT_NE(prop->OwnRigidbody(), nullptr);
}

// ---------------------------------------------------------------- the composite wall

class CompositeWallTest : public DestructiblePropsTest {
protected:
    // A wall of 3 × 2 pieces of one metre, plus a loose chip touching nothing.
    void SetUp() override {
        root = SceneObject::Create("Wall");
        root->transform().SetPosition({0, 0.5f, 20});
        root->AddComponent<BoxCollider>()->SetSize({3, 2, 0.3f});
        SceneObject::Create("Whole", root)->AddComponent<Wall>();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // Names run x then y, while the array is indexed row first: Piece10 is
                // pieces[0][1], the bottom middle one.
                auto* piece = SceneObject::Create("Piece" + std::to_string(x) + std::to_string(y), root);
                // Centres at x = -1, 0, 1 and y = -0.5, 0.5 let the one-metre pieces fill the 3 ×
                // 2 collider exactly, each sharing faces with its neighbours.
                piece->transform().SetLocalPosition(
                    {static_cast<float>(x) - 1.0f, static_cast<float>(y) - 0.5f, 0});
                BoxMesh(piece->AddComponent<MeshCollider>(), {1, 1, 0.3f});
                // The null is cast because make_shared would otherwise forward it as a plain
                // nullptr and not as a Shader pointer.
                piece->AddComponent<MeshRenderer>()->SetSharedMaterial(
                    std::make_shared<Material>(static_cast<Shader*>(nullptr)));
                pieces[y][x] = piece->AddComponent<Fragment>();
            }
        auto* chip = SceneObject::Create("Chip", root);
        // The chip's underside is at 2.9 and the wall's top at 1, so it has no neighbour.
        chip->transform().SetLocalPosition({0, 3, 0});
        BoxMesh(chip->AddComponent<MeshCollider>(), {0.2f, 0.2f, 0.2f});
        chip->AddComponent<MeshRenderer>()->SetSharedMaterial(
            std::make_shared<Material>(static_cast<Shader*>(nullptr)));
        this->chip = chip->AddComponent<Fragment>();
        // Added last, when the collider, the whole model and all the pieces are already under the
        // root.
        wall = root->AddComponent<СompositePseudoDynamicObject>();
        wall->StayImpulse = 500.0f;
        Steps(engine, 1);
    }
    static Color ColorOf(Fragment* f) { return f->GetComponent<Renderer>()->displayColor(); }
    static bool Red(Fragment* f) {
        const Color c = ColorOf(f);
        return c.r == 1.0f && c.g == 0.0f && c.b == 0.0f && c.a == 1.0f;
    }

    SceneObject* root = nullptr;
    Fragment* pieces[2][3] = {};
    Fragment* chip = nullptr;
    СompositePseudoDynamicObject* wall = nullptr;
};

TEST_F(CompositeWallTest, PiecesTouchingTheirNeighboursAreFoundBothWays) {
    auto names = [](Fragment* f) {
        std::set<std::string> n;
        for (const auto& o : f->CollisionObject)
            n.insert(o->sceneObject()->name());
        return n;
    };
    // Pieces meeting only at a corner touch too.
    EXPECT_EQ(names(pieces[0][0]), (std::set<std::string>{"Piece10", "Piece01", "Piece11"}));
    // The bottom middle piece touches all five others, two of them only along an edge.
    EXPECT_EQ(names(pieces[0][1]),
              (std::set<std::string>{"Piece00", "Piece20", "Piece01", "Piece11", "Piece21"}));
    EXPECT_TRUE(chip->CollisionObject.empty());
    // Intact: the whole model and a solid collider, no pieces.
    EXPECT_TRUE(wall->FullObject()->sceneObject()->activeSelf());
    EXPECT_FALSE(root->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_FALSE(pieces[0][0]->sceneObject()->activeSelf());
}

TEST_F(CompositeWallTest, AHitBreaksTheWallIntoPiecesThatComeLooseAndSwitchOffAfterTheirSleep) {
    RigidBody* car = Body("Car", {0, 0.5f, 15}, {0, 0, 5});
    LogCapture log;
    // Unlike a plain prop, which leaves the car's speed alone below its threshold, the wall hands
    // the speed back even when it holds.
    wall->OnCollisionEnter(Hit(car, 499.0f, {0, 0, 12}));
    EXPECT_TRUE(wall->FullObject()->sceneObject()->activeSelf()) << "below the threshold it stands";
    EXPECT_FLOAT_EQ(car->velocity().z, 12.0f) << "yet the car keeps its speed";
    wall->OnCollisionEnter(Hit(car, 500.0f, {0, 0, 12}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Bro"));
    EXPECT_FALSE(wall->FullObject()->sceneObject()->activeSelf());
    EXPECT_TRUE(root->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_EQ(root->GetComponent<RigidBody>(), nullptr) << "the wall itself never becomes a body";
    Fragment* hit = pieces[0][0];
    ASSERT_TRUE(hit->sceneObject()->activeSelf());
    EXPECT_TRUE(hit->MeshCollider()->enabled());
    // The pieces take over the threshold set on the wall in SetUp, so the 499 and 500 below probe
    // both sides of it.
    EXPECT_FLOAT_EQ(hit->StayImpulse, 500.0f);

    hit->OnCollisionStay(Hit(car, 499.0f, {0, 0, 12}));
    EXPECT_FALSE(hit->IsDynamics());
    hit->OnCollisionStay(Hit(nullptr, 5000.0f, {0, 0, 12}));
    EXPECT_FALSE(hit->IsDynamics()) << "a body-less collider never breaks a piece off";
    hit->OnCollisionStay(Hit(car, 500.0f, {0, 0, 12}));
    EXPECT_TRUE(hit->IsDynamics());
    EXPECT_NE(hit->sceneObject()->GetComponent<RigidBody>(), nullptr);

    // Still rattling three seconds on, it goes off five seconds after it first came loose.
    const int perSecond = static_cast<int>(1.0f / engine.settings().fixedDeltaTime + 0.5f);
    Steps(engine, 3 * perSecond);
    hit->OnCollisionStay(Hit(car, 900.0f, {0, 0, 12}));
    EXPECT_TRUE(hit->sceneObject()->activeSelf());
    // Three seconds plus two make five, with two steps to spare. Had the later hit restarted the
    // countdown, the piece would stay on until the eighth second.
    Steps(engine, 2 * perSecond + 2);
    EXPECT_FALSE(hit->sceneObject()->activeSelf());
}

TEST_F(CompositeWallTest, APieceTurnsRedOnceAllItsNeighboursAreLoose) {
    RigidBody* car = Body("Car", {0, 0.5f, 15}, {0, 0, 5});
    // Breaking the wall with no impulse switches the pieces on without loosening any, so the hits
    // below decide which ones go.
    wall->ReplaceOnDynamic(Vec3::zero, Vec3::zero);
    // Piece00 touches Piece10, Piece01 and Piece11.
    for (Fragment* f : {pieces[0][1], pieces[1][0]}) {
        f->OnCollisionEnter(Hit(car, 600.0f, {0, 0, 1}));
        EXPECT_FALSE(Red(pieces[0][0]));
    }
    // The third and last neighbour goes, and the piece turns red within this call, without a step.
    pieces[1][1]->OnCollisionEnter(Hit(car, 600.0f, {0, 0, 1}));
    EXPECT_TRUE(Red(pieces[0][0]));
    EXPECT_FALSE(Red(pieces[0][2])) << "Piece20 still has a neighbour in place";
    chip->OnCollisionEnter(Hit(car, 600.0f, {0, 0, 1}));
    // No neighbour can prompt this check, so it is called by hand. An empty list must not pass for
    // "all neighbours loose".
    chip->CheckNeighbours();
    EXPECT_FALSE(Red(chip)) << "a piece without neighbours never turns red";
}

TEST_F(CompositeWallTest, SwitchedOffAndOnTheWallIsWholeAgain) {
    RigidBody* car = Body("Car", {0, 0.5f, 15}, {0, 0, 5});
    wall->ReplaceOnDynamic(Vec3::zero, Vec3::zero);
    Fragment* hit = pieces[1][2];
    const Vector3 start = hit->transform().position();
    hit->OnCollisionEnter(Hit(car, 600.0f, {0, 0, 1}));
    // A fixed 10 m/s without gravity gives a known drift, so the return to the start is a real
    // move.
    hit->GetComponent<RigidBody>()->SetUseGravity(false);
    hit->GetComponent<RigidBody>()->SetVelocity({0, 0, 10});
    Steps(engine, 10);
    ASSERT_GT(Vec3::Distance(hit->transform().position(), start), 0.5f);

    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(wall->FullObject()->sceneObject()->activeSelf());
    EXPECT_FALSE(root->GetComponent<BoxCollider>()->isTrigger());
    for (auto& row : pieces)
        for (Fragment* f : row) {
            EXPECT_FALSE(f->sceneObject()->activeSelf());
            EXPECT_FALSE(f->IsDynamics());
            EXPECT_EQ(f->GetComponent<RigidBody>(), nullptr);
            EXPECT_FALSE(f->MeshCollider()->enabled());
        }
    EXPECT_NEAR(Vec3::Distance(hit->transform().position(), start), 0.0f, 1e-4f);
    // It breaks again, the same way.
    wall->ReplaceOnDynamic(Vec3::zero, Vec3::zero);
    EXPECT_TRUE(hit->sceneObject()->activeSelf());
}

// ---------------------------------------------------------------- shared speed caps

TEST_F(DestructiblePropsTest, AConfigurationCapsTheLoosePropsRegisteredWithIt) {
    auto config = std::make_shared<PdoConfiguration>();
    EXPECT_EQ(config->BodyMass, 190);
    EXPECT_FLOAT_EQ(config->StayImpulse, 9000.0f);
    config->MaxVelocity = 20.0f;
    // Called by hand after MaxVelocity is set, because it derives the squared limit from it: 20 ×
    // 20 = 400.
    config->OnEnable();
    EXPECT_FLOAT_EQ(config->MaxSqrVelocity, 400.0f);
    auto* manager = SceneObject::Create("PDOManager")->AddComponent<PDOManager>();
    manager->m_PdoConfigs = {config};

    auto* listed = Prop("Listed", {0, 1000, 0});
    auto* free = Prop("Free", {10, 1000, 0});
    auto* standing = Prop("Standing", {20, 1000, 0});
    // Adding twice keeps one entry, and removing a prop that was not registered changes nothing,
    // hence a count of two. The standing prop has no body, so the capping must cope with that as
    // well.
    config->Add(listed);
    config->Add(listed);
    config->Add(standing);
    config->Remove(free);
    EXPECT_EQ(config->m_UpdateList.size(), 2u);
    for (PseudoDynamicObject* p : {listed, free}) {
        // With its own limit this high, a prop can be slowed only by the configuration.
        p->MaxVelocity = 1000.0f;
        p->ReplaceOnDynamic({5000, 0, 0}, Vec3::zero); // 50 m/s
        p->OwnRigidbody()->SetUseGravity(false);
    }
    Steps(engine, 2);
    // Both started at 50 m/s; only the registered one is cut to 20.
    EXPECT_NEAR(Speed(listed->OwnRigidbody()), 20.0f, 0.01f);
    EXPECT_NEAR(Speed(free->OwnRigidbody()), 50.0f, 0.01f);
    config->Remove(listed);
    EXPECT_EQ(config->m_UpdateList.size(), 1u);
}

} // namespace
