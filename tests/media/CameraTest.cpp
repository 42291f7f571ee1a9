/*
 * Checks how a camera turns world points into pixels and back, which boxes its view volume takes
 * in and which camera counts as the main one. Tests build cameras through the fixture's engine,
 * set their fields directly and compare the results with values worked out by hand. Screen size
 * and the main camera are reached through static calls, so the expected pixel positions hold only
 * while the screen has its starting size of 1920 by 1080.
 */
#include "platform/graphics/Camera.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Screen.h"

#include <gtest/gtest.h>

using namespace sky;

namespace {

struct CameraFixture : ::testing::Test {
    Engine engine;
    Camera* MakeCamera(const std::string& name = "Cam", const Vector3& pos = Vec3::zero,
                       const Vector3& euler = Vec3::zero) {
        SceneObject* o = engine.CreateObject(name);
        o->transform().SetPosition(pos);
        o->transform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraFixture, ScreenDefaultsAndSettable) {
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_FLOAT_EQ(Screen::dpi(), 400.0f);
    Camera* cam = MakeCamera();
    EXPECT_NEAR(cam->aspect(), 1920.0f / 1080.0f, 1e-5f);
    Screen::SetResolution(800, 800);
    // The aspect follows the current screen size, even for a camera made before the change: 800 /
    // 800 = 1.
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    EXPECT_THROW(Screen::SetResolution(0, 600), std::invalid_argument);
    // A refused size leaves the last good one in place.
    EXPECT_EQ(Screen::width(), 800);
}

TEST_F(CameraFixture, CentreOfViewIsScreenCentre) {
    Camera* cam = MakeCamera("Cam", {1, 2, 3});
    // An unrotated camera looks along +Z, so a point 10 units further along z lands mid-screen.
    // The third component is the depth in world units, not a pixel value.
    ExpectNear(cam->WorldToScreenPoint({1, 2, 13}), {960, 540, 10});
    // A point up and right of the axis lands up and right of the centre (y grows upwards).
    Vector3 s = cam->WorldToScreenPoint({2, 3, 13});
    EXPECT_GT(s.x, 960);
    EXPECT_GT(s.y, 540);
}

TEST_F(CameraFixture, WorldScreenRayRoundTrip) {
    struct Case {
        bool ortho;
        Vector3 camPos, camEuler, world;
    };
    const Case cases[] = {
        {false, {0, 0, 0}, {0, 0, 0}, {3, -2, 20}},
        {false, {5, 10, -4}, {20, 135, 0}, {5, 8, -30}},
        {true, {0, 50, 0}, {90, 0, 0}, {7, 0, -12}},
    };
    for (const Case& c : cases) {
        Camera* cam = MakeCamera("Cam", c.camPos, c.camEuler);
        cam->orthographic = c.ortho;
        cam->orthographicSize = 40;
        Vector3 screen = cam->WorldToScreenPoint(c.world);
        ASSERT_GT(screen.z, 0) << "point must be in front";
        ExpectNear(cam->ScreenToWorldPoint(screen), c.world);
        // The ray through that pixel passes through the point.
        Ray ray = cam->ScreenPointToRay(screen);
        // Projects the point onto the ray. If the ray missed it, GetPoint(along) would give
        // another spot and the comparison below would fail.
        Vector3 toPoint = c.world - ray.origin;
        float along = Vec3::Dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        ExpectNear(ray.GetPoint(along), c.world);
        // The ray starts on the near plane.
        EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane, 1e-4f);
        engine.DestroyImmediate(cam->sceneObject());
    }
}

TEST_F(CameraFixture, ViewportAndScreenFollowTheCameraRect) {
    Camera* cam = MakeCamera();
    cam->rect = Rect(0.5f, 0, 0.5f, 0.5f);
    // Viewport coordinates are relative to the rect: x is (0.5 + 0.5 * 0.5) * 1920 = 1440 and y is
    // 0.5 * 0.5 * 1080 = 270.
    ExpectNear(cam->ViewportToScreenPoint({0.5f, 0.5f, 1}), {1440, 270, 1});
    ExpectNear(cam->ScreenToViewportPoint({1440, 270, 1}), {0.5f, 0.5f, 1});
    EXPECT_NEAR(cam->aspect(), 1920.0f / 1080.0f, 1e-5f);
}

TEST_F(CameraFixture, FrustumAcceptsInsideAndRejectsOutside) {
    Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 90, 0}); // looking along +X
    cam->farClipPlane = 100;
    auto planes = FrustumMath::CalculateFrustumPlanes(*cam);
    struct Case {
        const char* what;
        Bounds box;
        bool visible;
    };
    // The second Bounds argument is the full size. With the far plane at 100, a box of size 2
    // centred on x = 100 spans 99 to 101 and is accepted, while one centred on 102 starts at 101
    // and is rejected.
    const Case cases[] = {
        {"just inside the near plane", Bounds({0.35f, 0, 0}, Vector3(0.05f)), true},
        {"just inside the far plane", Bounds({99.9f, 0, 0}, Vector3(0.1f)), true},
        {"crossing the far plane", Bounds({100, 0, 0}, Vector3(2)), true},
        {"behind the camera", Bounds({-5, 0, 0}, Vector3(1)), false},
        {"beyond the far plane", Bounds({102, 0, 0}, Vector3(2)), false},
        {"well to the side", Bounds({10, 0, 40}, Vector3(1)), false},
        {"zero size point ahead", Bounds({10, 1, 1}, Vector3(0)), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrustumMath::TestPlanesAABB(planes, c.box), c.visible) << c.what;
}

TEST_F(CameraFixture, MainCameraPrefersTagThenFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B");
    EXPECT_EQ(Camera::main(), a);
    b->sceneObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    // A disabled camera is passed over even if it has the tag, so the choice falls back to the
    // untagged one.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    a->sceneObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCamerasCount(), 0);
    b->SetEnabled(true);
    engine.DestroyImmediate(b->sceneObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
