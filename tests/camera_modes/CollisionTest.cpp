/*
 * Checks how far the camera may sit behind a followed point, and how objects marked see-through
 * fade while they cross that line. The tests place walls at negative z, call ProcessCollision
 * through Process, and compare the free distance and the target fraction with values worked out by
 * hand. FadeTest repeats that call once per frame, because fading needs both the crossing and
 * elapsed time, then reads the displayed alpha. A last test without the rig loads the collision,
 * flight and death configurations and checks that their texts parse.
 */
#include "ModesFixture.h"

#include "camera/DeadConfig.h"
#include "camera/FlyConfig.h"
#include "camera/IgnoreCollision.h"
#include "camera/TransparencyManager.h"
#include "camera/TransparentCollision.h"
#include "platform/core/Log.h"

#include <functional>

using namespace modes_test;

namespace {

// The view direction is +z, so the camera's line runs from the follow point towards negative z.
// Any obstacle meant to block it has to stand there.
const Vector3 kFollow{0, 1, 0};
const Vector3 kHead{0, 2.6f, 0};
const Vector3 kForward{0, 0, 1};

} // namespace

class CollisionTest : public RigTest {
protected:
    // The base SetUp has to run first, since BuildCamera hangs its objects under the root made
    // there. The one frame lets the components start before a test reads them.
    void SetUp() override {
        RigTest::SetUp();
        BuildCamera();
        Frames(1);
    }
    // Free distance and target fraction for the standard line with `distance` requested.
    std::pair<float, float> Process(float distance = 4.0f, Vector3 follow = kFollow) {
        // Both outputs start at -1, which no test expects, so a value that ProcessCollision leaves
        // unwritten fails the check. The call takes target before free, while the returned pair
        // puts free first.
        float target = -1, free = -1;
        collision->ProcessCollision(follow, kHead, kForward, distance, target, free);
        return {free, target};
    }
};

TEST_F(CollisionTest, FreeDistanceAgainstWhatLiesBehindTheFollowedPoint) {
    struct Case {
        const char* what;
        std::function<void(SceneObject*)> mark; // null: no wall
        float wallAt;
        float expected;
    };
    // A blocking wall costs its distance minus the 0.5 tolerance: 3.0 gives 2.5 and 4.2 gives 3.7.
    // At 0.6 that would be 0.1, so the 0.5 minimum applies. At 4.6 the face lies past 4.0 + 0.5
    // and the full request of 4.0 comes back. Modes::Type::None counts as the current mode because
    // BuildCamera without an argument starts the empty one.
    const Case cases[] = {
        {"nothing", nullptr, 0, 4.0f},
        {"wall at 3", [](SceneObject*) {}, 3.0f, 2.5f},
        {"wall at 0.6 keeps the minimum", [](SceneObject*) {}, 0.6f, 0.5f},
        {"wall beyond the distance and tolerance", [](SceneObject*) {}, 4.6f, 4.0f},
        {"wall just inside the tolerance", [](SceneObject*) {}, 4.2f, 3.7f},
        {"tagged Player", [](SceneObject* o) { o->SetTag("Player"); }, 3.0f, 4.0f},
        {"ignored for every mode", [](SceneObject* o) { o->AddComponent<IgnoreCollision>(); }, 3.0f, 4.0f},
        {"ignored for the current mode",
         [](SceneObject* o) { o->AddComponent<IgnoreCollision>()->NeededCameraMods = {Modes::Type::None}; },
         3.0f, 4.0f},
        {"ignored only for another mode",
         [](SceneObject* o) { o->AddComponent<IgnoreCollision>()->NeededCameraMods = {Modes::Type::Fly}; },
         3.0f, 2.5f},
        {"a trigger", [](SceneObject* o) { o->GetComponent<Collider>()->SetTrigger(true); }, 3.0f, 4.0f},
        {"see-through marker", [](SceneObject* o) { o->AddComponent<TransparentCollision>(); }, 3.0f, 4.0f},
        {"see-through tag", [](SceneObject* o) { o->SetTag("CameraTransparent"); }, 3.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SceneObject* wall = nullptr;
        if (c.mark) {
            wall = WallBehind("wall", -c.wallAt);
            c.mark(wall);
        }
        // The target fraction stays 1 in each case, as these walls stand behind the follow point
        // and not between it and the head.
        auto [free, target] = Process();
        EXPECT_NEAR(free, c.expected, 1e-3f) << c.what;
        EXPECT_FLOAT_EQ(target, 1.0f) << c.what;
        // Removed at once, so the next case starts with an empty line; a leftover nearer wall
        // would decide its result.
        if (wall) engine.DestroyImmediate(wall);
    }
}

TEST_F(CollisionTest, TheFirstSolidHitWinsOverFartherOnesAndSeeThroughOnesInFront) {
    WallBehind("glass", -1.0f)->AddComponent<TransparentCollision>();
    WallBehind("near", -2.0f);
    WallBehind("far", -3.0f);
    // Each wrong choice would give its own number: the glass 0.5, the far wall 2.5. The near wall
    // gives 2.0 - 0.5 = 1.5.
    EXPECT_NEAR(Process().first, 1.5f, 1e-3f);
}

TEST_F(CollisionTest, TheOtherViewTestsKeepTheirMargins) {
    WallBehind("wall", -3.0f);
    struct Case {
        const char* algorithm;
        float expected;
    };
    // The sphere sweep meets the wall when its centre is its radius short of it; every cone ray leans
    // outwards, so it meets the wall a little later than the axis and loses a further 0.5.
    const float coneRay = std::sqrt(4.0f * 4.0f + 0.5f * 0.5f) / 4.0f;
    // Here coneRay is about 1.0078, so the volumetric case expects 3.0233 - 1.0 = 2.0233, the 1.0
    // being the usual 0.5 plus the further 0.5.
    const Case cases[] = {{"Simple", 2.5f}, {"Spherical", 2.5f}, {"Volumetric", 3.0f * coneRay - 1.0f}};
    for (const Case& c : cases) {
        collisionConfig->SetSelection("Default", "CollisionAlgorithm", c.algorithm);
        EXPECT_NEAR(Process().first, c.expected, 2e-3f) << c.algorithm;
    }
}

TEST_F(CollisionTest, SphericalTestStartingInsideAnObstacleFallsBackToARay) {
    collisionConfig->SetSelection("Default", "CollisionAlgorithm", "Spherical");
    // A pole beside the point just ahead of the follow point, where the sweep would start: the ray that
    // replaces the sweep starts one radius further on, so it meets the wall 0.2 later than the sphere.
    Box("pole", {0.15f, 1, 0.1f}, {0.2f, 20, 0.2f});
    WallBehind("wall", -3.0f);
    // Works out to 2.7, against 2.5 for an unobstructed sweep at the same wall, so the result
    // shows which of the two tests ran.
    EXPECT_NEAR(Process().first, 3.0f + 0.2f - 0.5f, 2e-3f);
}

TEST_F(CollisionTest, TargetFractionKeepsTheSphereRadiusClearOfAnObstacle) {
    // A ceiling 0.3 above the follow point at (0, 1, 0): 1.3 free from the head down, 0.5 kept clear.
    Box("ceiling", {0, 1.3f + 0.25f, 0}, {20, 0.5f, 20});
    float target = -1, free = -1;
    // The head is under the ceiling here; look from below it.
    collision->ProcessCollision({0, 0, 0}, {0, 1.2f, 0}, kForward, 4.0f, target, free);
    EXPECT_FLOAT_EQ(target, 1.0f) << "the head is below the ceiling";

    // The beam spans y from 0.4 to 0.6, so the fraction checked below comes to 0.1 / 1.2, about
    // 0.083 of the way from the follow point to the head.
    Box("beam", {0, 0.5f, 0}, {0.2f, 0.2f, 20}); // across the line from head to follow point
    collision->ProcessCollision({0, 0, 0}, {0, 1.2f, 0}, kForward, 4.0f, target, free);
    // Top face at 0.6: hit 0.6 below the head, minus the 0.5 radius, over the 1.2 span.
    EXPECT_NEAR(target, (0.6f - 0.5f) / 1.2f, 1e-3f);

    // With both points equal the span is zero, so a fraction divided by it would have no meaning;
    // the full 1 is expected.
    collision->ProcessCollision({0, 1.2f, 0}, {0, 1.2f, 0}, kForward, 4.0f, target, free);
    EXPECT_FLOAT_EQ(target, 1.0f) << "head and follow point together";
}

TEST_F(CollisionTest, DisabledCollisionReturnsTheRequest) {
    // The same wall cuts the free distance to 2.5 while collision is enabled, so a result of 4.0
    // can only come from the switch.
    WallBehind("wall", -3.0f);
    collision->Enable(false);
    auto [free, target] = Process();
    EXPECT_FLOAT_EQ(free, 4.0f);
    EXPECT_FLOAT_EQ(target, 1.0f);
}

TEST_F(CollisionTest, NearClipPlaneFollowsTheFreeDistance) {
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.01f) << "set when started";
    // Leaves 1.5 - 0.5 = 1.0 free, which is under 2 and so counts as close.
    auto* wall = WallBehind("wall", -1.5f);
    EXPECT_NEAR(Process().first, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, CameraCollision::LowDistanceNearClipPlanes);
    engine.DestroyImmediate(wall);
    Process();
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.01f);
    // A request under 2 is close whatever lies behind.
    Process(1.9f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.07f);
    // Only a change is written: a value set from elsewhere stays while the wanted one is unchanged.
    camera->nearClipPlane = 0.5f;
    Process(1.9f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
}

TEST_F(CollisionTest, SwitchedConfigurationBlendsInOverItsTransition) {
    // With the wall at 0.6 the minimum decides the result in both configurations, 0.5 before and
    // 2.0 after, so the free distance shows the blend directly. A linear blend would stand near
    // 1.2 after 0.12 s; the bounds below leave room for other curves.
    collisionConfig->SetFloat("Transformer", "MinDistance", 2.0f);
    WallBehind("wall", -0.6f);
    collision->SetCollisionConfig("Transformer");
    Frames(6); // 0.12 s of the 0.25 s transition
    float halfway = Process().first;
    EXPECT_GT(halfway, 0.6f);
    EXPECT_LT(halfway, 1.9f);
    // Brings the total to 0.32 s, past the end of the transition.
    Frames(10);
    EXPECT_NEAR(Process().first, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(collision->GetHeadOffset(), 1.6f);
}

TEST_F(CollisionTest, ViewTestNamesWithoutATestAreReportedOnce) {
    EXPECT_NE(collision->GetCollisionAlgorithm("Volumetric"), nullptr);
    EXPECT_EQ(collision->GetCollisionAlgorithm("Conical"), nullptr);
    ASSERT_TRUE(collisionConfig->DeserializeText(R"({"Default": {"CollisionAlgorithm": {"$content":[
        {"$content":"Selection","$type":"System.String"},{"$content":0,"$type":"System.Int32"},
        {"$content":"Conical","$type":"System.String"}],"$type":"System.Object[]"}}})"));
    WallBehind("wall", -3.0f);
    // Capturing starts after the direct lookups and the parsing, so the count covers the two
    // Process calls alone. The first of them also shows that a missing test leaves the request of
    // 4.0 uncut despite the wall.
    LogCapture log;
    EXPECT_FLOAT_EQ(Process().first, 4.0f);
    Process();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// See-through fading

class FadeTest : public CollisionTest {
protected:
    // Processes the line once per frame for `seconds`.
    void Look(float seconds) {
        // Adding 0.5 rounds to the nearest frame count. Without it, a quotient a hair under 5 for
        // 0.1 s would be cut to 4.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
            Process();
            Frames(1);
        }
    }
    // Reads the colour as displayed, including the renderer's own override, which can differ from
    // the alpha stored in a shared material.
    static float Alpha(SceneObject* o) { return o->GetComponent<Renderer>()->displayColor().a; }
    TransparencyManager& Fader() { return *TransparencyManager::Instance(); }
};

TEST_F(FadeTest, CrossedObjectFadesToHalfAndBackExactly) {
    auto* glass = WallBehind("glass", -2.0f);
    glass->AddComponent<TransparentCollision>();
    EXPECT_EQ(Fader().sceneObject()->parent(), root) << "made under the camera root";
    Look(0.1f);
    EXPECT_LT(Alpha(glass), 0.85f) << "well on the way after 0.1 s";
    Look(0.3f);
    EXPECT_NEAR(Alpha(glass), 0.5f, 0.01f);

    // The line leaves: 0.1 s of grace, then back with a 0.2 s smoothing time.
    engine.DestroyImmediate(glass->GetComponent<Collider>());
    Seconds(0.1f);
    EXPECT_NEAR(Alpha(glass), 0.5f, 0.02f) << "still faded during the grace time";
    Seconds(0.4f);
    EXPECT_GT(Alpha(glass), 0.9f);
    Seconds(1.0f);
    EXPECT_FALSE(Fader().IsFading(glass));
    EXPECT_FLOAT_EQ(Alpha(glass), 1.0f);
    EXPECT_FALSE(glass->GetComponent<Renderer>()->HasPropertyBlock()) << "the override is gone again";
}

TEST_F(FadeTest, ObjectsSharingAMaterialFadeOnTheirOwnAndTheMaterialStays) {
    auto shared = std::make_shared<Material>(Shader::Find("Diffuse"));
    shared->SetColor(Color(0.2f, 0.4f, 0.6f, 0.8f));
    auto* crossed = WallBehind("crossed", -2.0f, shared);
    crossed->AddComponent<TransparentCollision>();
    // Carries the same marker and material but stands at x = 10, off the line, so any change in
    // its alpha would have come through the shared material.
    auto* aside = Box("aside", {10, 1, -2}, {1, 1, 1}, shared);
    aside->AddComponent<TransparentCollision>();

    Look(0.4f);
    EXPECT_NEAR(Alpha(crossed), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(Alpha(aside), 0.8f);
    EXPECT_FLOAT_EQ(shared->color().a, 0.8f);
    Color shown = crossed->GetComponent<Renderer>()->displayColor();
    EXPECT_FLOAT_EQ(shown.b, 0.6f) << "the colour keeps its hue";

    engine.DestroyImmediate(crossed->GetComponent<Collider>());
    Seconds(2.0f);
    // The fade back has to finish at the original alpha of 0.8; waiting for 1.0 would keep the
    // object tracked for good.
    EXPECT_FALSE(Fader().IsFading(crossed)) << "a translucent original is reached too";
    EXPECT_FLOAT_EQ(Alpha(crossed), 0.8f);
    EXPECT_FLOAT_EQ(shared->color().a, 0.8f);
}

TEST_F(FadeTest, ObjectDestroyedWhileFadedIsDropped) {
    auto* glass = WallBehind("glass", -2.0f);
    glass->AddComponent<TransparentCollision>();
    // Its face is at z = -3, behind the glass but within the 4.0 requested, so one line crosses
    // both objects.
    auto* other = Box("other", {0, 1, -3.5f}, {20, 20, 1});
    other->AddComponent<TransparentCollision>();
    Look(0.2f);
    ASSERT_EQ(Fader().FadingCount(), 2u);
    sky::Destroy(glass);
    // Two frames take 0.04 s, less than the 0.1 s grace, so the other object is still tracked
    // without another Process call.
    Frames(2);
    EXPECT_EQ(Fader().FadingCount(), 1u);
    EXPECT_TRUE(Fader().IsFading(other));
}

TEST_F(FadeTest, ObjectsWithoutARendererAreNotTracked) {
    auto* glass = WallBehind("glass", -2.0f);
    glass->AddComponent<TransparentCollision>();
    // The collider stays, so the line still crosses the object, but there is no colour left to
    // fade. An untracked object reports an alpha of 1.
    engine.DestroyImmediate(glass->GetComponent<Renderer>());
    Look(0.1f);
    EXPECT_EQ(Fader().FadingCount(), 0u);
    EXPECT_FLOAT_EQ(Fader().GetAlpha(glass), 1.0f);
}

TEST_F(FadeTest, EndingTheManagerRestoresEveryFadedObject) {
    auto* glass = WallBehind("glass", -2.0f);
    glass->AddComponent<TransparentCollision>();
    Look(0.2f);
    // Makes sure the fade had begun; otherwise the final check would pass without any restoring.
    // No frame runs after the destruction, so the alpha must return within that call.
    ASSERT_LT(Alpha(glass), 0.9f);
    engine.DestroyImmediate(Fader().sceneObject());
    EXPECT_FLOAT_EQ(Alpha(glass), 1.0f);
}

// The authored tuning texts of these configurations read cleanly and keep the code's values.
TEST(AuthoredTuning, TextsOfTheCollisionFlightAndDeathConfigurationsRead) {
    Engine engine;
    // Created before the components so that errors logged while their texts are read are counted.
    LogCapture log;
    auto* o = SceneObject::Create("configs");
    const Config* configs[] = {o->AddComponent<CollisionConfig>(), o->AddComponent<FlyConfig>(),
                               o->AddComponent<DeadConfig>()};
    for (const Config* c : configs)
        ASSERT_TRUE(c->ResourceAsset.has_value()) << c->ClassName();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FLOAT_EQ(configs[0]->GetFloat("Transformer", "HeadOffset"), 1.6f);
    EXPECT_EQ(configs[0]->GetSelection("CollisionAlgorithm"), "Simple");
    EXPECT_FLOAT_EQ(configs[1]->GetFloat("Glide", "SpeedRollback"), 0.03f);
    EXPECT_FLOAT_EQ(configs[2]->GetFloat("Angle"), 50.0f);
}
