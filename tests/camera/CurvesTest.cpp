/*
 * Checks the camera's math helpers against worked numbers: easing curves, conversion between
 * directions and angles, flattening, roll removal and damping. Most tests call a static function
 * and compare its result within float tolerance. The damping functions keep their velocity in a
 * variable of the caller, so it has to be carried between steps and reset between separate runs.
 */
#include "camera/Interpolation.h"
#include "camera/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using CharacterUtils::Interpolation;
using CharacterUtils::Math;
using sky::Vector2;
using sky::Vector3;

TEST(CurvesTest, EasingCurvesAtTheirKeyFractions) {
    // At t = 0.25 LerpS weighs b by 0.1875 − 0.03125 = 0.15625 and LerpS2 by 0.25 + 0.0625 −
    // 0.015625 = 0.296875. LerpS3 is LerpS2 with the ends swapped: 20 − 10 × 0.296875 = 17.03125.
    struct Row {
        float t, lerp, lerpS, lerpS2, lerpS3;
    };
    // From a = 10 to b = 20: s = 3t² − 2t³ for LerpS, t + t² − t³ for LerpS2, and LerpS3 weighs the other
    // way.
    const Row rows[] = {
        {0.0f, 10.0f, 10.0f, 10.0f, 20.0f},   {0.25f, 12.5f, 11.5625f, 12.96875f, 17.03125f},
        {0.5f, 15.0f, 15.0f, 16.25f, 13.75f}, {1.0f, 20.0f, 20.0f, 20.0f, 10.0f},
        {2.0f, 30.0f, -30.0f, -10.0f, 40.0f}, // not clamped
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.t);
        EXPECT_FLOAT_EQ(Interpolation::Lerp(10.0f, 20.0f, r.t), r.lerp);
        EXPECT_FLOAT_EQ(Interpolation::LerpS(10.0f, 20.0f, r.t), r.lerpS);
        EXPECT_FLOAT_EQ(Interpolation::LerpS2(10.0f, 20.0f, r.t), r.lerpS2);
        EXPECT_FLOAT_EQ(Interpolation::LerpS3(10.0f, 20.0f, r.t), r.lerpS3);
        // The vector forms apply the same curve per axis.
        Vector3 v = Interpolation::LerpS2(Vector3(10, 0, -10), Vector3(20, 0, -20), r.t);
        EXPECT_FLOAT_EQ(v.x, r.lerpS2);
        EXPECT_FLOAT_EQ(v.z, -r.lerpS2);
        EXPECT_FLOAT_EQ(Interpolation::LerpS(Vector2(10, 10), Vector2(20, 20), r.t).y, r.lerpS);
        EXPECT_FLOAT_EQ(Interpolation::LerpS3(Vector2(10, 10), Vector2(20, 20), r.t).x, r.lerpS3);
    }
}

// rotX turns from +z towards +x and rotY rises from the horizontal plane, both in radians.
TEST(CurvesTest, SphericalAndCartesianDirectionsAreInverse) {
    float rotX = 0, rotY = 0;
    Math::ToSpherical(Vector3(1, 0, 0), rotX, rotY);
    EXPECT_FLOAT_EQ(rotX, sky::Mathf::PI / 2);
    EXPECT_FLOAT_EQ(rotY, 0.0f);
    // The input is not of unit length; only its direction may affect the angles.
    Math::ToSpherical(Vector3(0, 1, 1), rotX, rotY);
    EXPECT_FLOAT_EQ(rotX, 0.0f);
    EXPECT_FLOAT_EQ(rotY, sky::Mathf::PI / 4);

    // Normalised because two angles carry no length, so only a unit vector can come back
    // unchanged.
    const Vector3 dir = glm::normalize(Vector3(-0.3f, 0.6f, -0.7f));
    Math::ToSpherical(dir, rotX, rotY);
    Vector3 back;
    Math::ToCartesian(rotX, rotY, back);
    EXPECT_NEAR(glm::length(back - dir), 0.0f, 1e-6f);
}

TEST(CurvesTest, VectorXZFlattensAndNormalises) {
    // Dropping y leaves (3, 0, 4) of length 5, hence 0.6 and 0.8.
    EXPECT_EQ(Math::VectorXZ(Vector3(3, 5, 4)), Vector3(0.6f, 0, 0.8f));
    EXPECT_EQ(Math::VectorXZ(Vector3(0, 7, 0)), Vector3(0.0f));
    // A horizontal part this small counts as none, rather than being scaled up to a unit vector.
    EXPECT_EQ(Math::VectorXZ(Vector3(0.000001f, 1, 0)), Vector3(0.0f));
}

TEST(CurvesTest, CorrectRotationUpRemovesRollAndKeepsTheView) {
    sky::Quaternion q = sky::Quat::Euler(20, 70, 35);
    // Taken before the call, which changes q in place.
    const Vector3 forward = q * sky::Vec3::forward;
    Math::CorrectRotationUp(q);
    EXPECT_NEAR(glm::length(q * sky::Vec3::forward - forward), 0.0f, 1e-5f);
    EXPECT_NEAR((q * sky::Vec3::right).y, 0.0f, 1e-5f); // no roll: the right axis stays level
    // Rules out the upside-down answer, whose right axis would be level too.
    EXPECT_GT((q * sky::Vec3::up).y, 0.0f);
}

TEST(CurvesTest, SmoothDampApproachesWithoutOvershootAndHonoursTheSpeedLimit) {
    const float inf = std::numeric_limits<float>::infinity();
    float v = 0.0f, x = 0.0f;
    for (int i = 0; i < 200; ++i) {
        x = Math::SmoothDamp(x, 10.0f, v, 0.3f, inf, 1.0f / 60.0f);
        // Checked at each step, since an overshoot on the way could have settled again by the end.
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);

    // The change considered per step is clamped to maxSpeed × smoothTime.
    v = 0.0f;
    float limited = Math::SmoothDamp(0.0f, 100.0f, v, 1.0f, 1.0f, 0.1f);
    float free = 0.0f;
    // The limited run left its velocity in v, which would give this one a head start.
    v = 0.0f;
    free = Math::SmoothDamp(0.0f, 100.0f, v, 1.0f, inf, 0.1f);
    EXPECT_LT(limited, 0.1f);
    EXPECT_GT(free, 1.0f);

    // A step that would carry past the target stops on it.
    v = 100.0f;
    // Only 0.01 is left, while a velocity of 100 over 0.02 could cover 2, so the result is held at
    // the target and the velocity cleared.
    EXPECT_FLOAT_EQ(Math::SmoothDamp(9.99f, 10.0f, v, 0.3f, inf, 0.02f), 10.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);

    Vector3 vel(0.0f);
    Vector3 p(0.0f);
    for (int i = 0; i < 200; ++i)
        p = Math::SmoothDamp(p, Vector3(1, -2, 3), vel, 0.2f, inf, 1.0f / 60.0f);
    EXPECT_NEAR(glm::length(p - Vector3(1, -2, 3)), 0.0f, 1e-3f);
}
