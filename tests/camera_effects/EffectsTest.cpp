/*
 * Plays camera effects on the RigFixture rig and compares the camera's final pose with what the
 * effect object itself reports. Effects come from the EffectManager, which hands back the same
 * object when asked again, so a test sets the fields, calls Play and steps the engine frame by
 * frame. Playing, timeout and fadeState then tell how far the run has got. Several tests switch
 * HoldMode's rewritePose off, so that an offset left over from one frame would show up in the
 * next.
 */
#include "RigFixture.h"

#include "camera/Effects.h"
#include "camera/KitEffects.h"
#include "platform/core/Time.h"

#include <cmath>
#include <typeinfo>

using namespace sky;
using Fade = CameraEffect::FadeState;

namespace {

// Per-axis difference of two rotations, degrees in (-180, 180].
Vector3 AngleOffset(const Quaternion& from, const Quaternion& to) {
    // Works per axis on Euler angles, with DeltaAngle taking the short way round: 350 to 10
    // degrees gives 20, not -340. It suits the small offsets effects make; it is not the angle of
    // the combined rotation.
    Vector3 a = Quat::EulerAngles(from), b = Quat::EulerAngles(to);
    return {Mathf::DeltaAngle(a.x, b.x), Mathf::DeltaAngle(a.y, b.y), Mathf::DeltaAngle(a.z, b.z)};
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

class EffectsTest : public RigTest {
protected:
    // A fall whose push drives the spring well past the deepest dip any impact allows.
    Fall* AuthoredFall(float impactVelocity) {
        // Create returns the one Fall of this rig, so a second call in the same test would set up
        // the same object again. The fields are filled in before Init, and the caller still has to
        // call Play.
        Fall* fall = effects->Create<Fall>();
        fall->Mass = 1.0f;
        fall->Strength = 20.0f;
        fall->Damping = 2.0f;
        fall->Force = 4.0f;
        fall->ForceFrames = 5;
        fall->Length = 2.0f;
        fall->FadeIn = 0.1f;
        fall->FadeOut = 0.5f;
        fall->ImpactVelocity = impactVelocity;
        fall->Init();
        return fall;
    }
};

TEST_F(EffectsTest, OneEffectObjectPerKind) {
    using CameraEffects::Type;
    struct Case {
        Type type;
        const std::type_info& cls;
    };
    // The expected class is held as a type_info reference, so the loop can compare it with the
    // dynamic type behind the CameraEffect pointer.
    const Case cases[] = {
        {Type::Explosion, typeid(ExplosionCFX)},
        {Type::Stomp, typeid(Stomp)},
        {Type::Earthquake, typeid(Earthquake)},
        {Type::Yes, typeid(Yes)},
        {Type::No, typeid(No)},
        {Type::FireKick, typeid(FireKick)},
        {Type::SprintShake, typeid(SprintShake)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.type));
        CameraEffect* first = effects->Create(c.type);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(typeid(*first), c.cls);
        // A repeated Create must find the existing object; a second one would shake the camera
        // twice and upset the count checked below.
        EXPECT_EQ(effects->Create(c.type), first);
        EXPECT_EQ(first->sceneObject(), cameraObject);
        EXPECT_TRUE(first->Initialized());
        EXPECT_FALSE(first->Playing());
        EXPECT_EQ(first->camera.Get(), camera);
    }
    // The template form and the enum form have to lead to the same object.
    EXPECT_EQ(effects->Create<SprintShake>(), effects->Create(Type::SprintShake));
    Fall* fall = effects->Create<Fall>();
    EXPECT_EQ(effects->Create<Fall>(), fall);
    // A value Create knows no effect for gives null, and adds nothing to the list counted below.
    EXPECT_EQ(effects->Create(static_cast<Type>(7)), nullptr);

    // Each registered once, in creation order; a frame's start hook does not register them again.
    engine.Frame(kFrame);
    // Seven kinds from the table plus the Fall make 8; the repeated Create calls above add
    // nothing.
    ASSERT_EQ(effects->effects.size(), 8u);
    EXPECT_EQ(effects->effects.back().Get(), fall);
}

TEST_F(EffectsTest, AnAuthoredEffectRegistersItselfWhenTheEngineStartsIt) {
    // Added straight to the object, past the manager, as an effect placed in a scene would be. The
    // list is still empty until the first frame starts the component.
    auto* kick = cameraObject->AddComponent<FireKick>();
    EXPECT_TRUE(effects->effects.empty());
    engine.Frame(kFrame);
    ASSERT_EQ(effects->effects.size(), 1u);
    EXPECT_EQ(effects->effects[0].Get(), kick);
    EXPECT_EQ(kick->camera.Get(), camera);
    // Create picks up the effect that registered itself instead of adding a second FireKick.
    EXPECT_EQ(effects->Create(CameraEffects::Type::FireKick), kick);
}

TEST_F(EffectsTest, FadeStatesFollowTheLengthAndTheFades) {
    struct Case {
        float length, fadeIn, fadeOut;
        float clampedIn, clampedOut; // after play
    };
    // The last row shows the limits: a fade-in of 2 is cut to the length of 0.5, and a fade-out of
    // -1 is raised to 0. With both fades at 0 the third row is Full from start to end.
    const Case cases[] = {
        {1.0f, 0.5f, 0.5f, 0.5f, 0.5f},
        {1.0f, 0.2f, 0.3f, 0.2f, 0.3f},
        {1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {0.5f, 2.0f, -1.0f, 0.5f, 0.0f},
    };
    auto* effect = effects->Create<Yes>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.fadeIn << " " << c.fadeOut);
        // Play writes the clamped fades back into the fields, so all three are set again for each
        // case.
        effect->Length = c.length;
        effect->FadeIn = c.fadeIn;
        effect->FadeOut = c.fadeOut;
        effect->Play();
        EXPECT_FLOAT_EQ(effect->FadeIn, c.clampedIn);
        EXPECT_FLOAT_EQ(effect->FadeOut, c.clampedOut);
        int frames = 0;
        // The frame limit only keeps a run that fails to end from hanging the test; the longest
        // case lasts 1 s, about 60 frames.
        while (effect->Playing() && frames < 200) {
            engine.Frame(kFrame);
            ++frames;
            float t = effect->timeout;
            if (!effect->Playing()) break; // the last frame runs past the length
            Fade expected = t < c.clampedIn               ? Fade::FadeIn
                            : t > c.length - c.clampedOut ? Fade::FadeOut
                                                          : Fade::Full;
            if (c.clampedOut > 0.0f && t > c.length - c.clampedOut) expected = Fade::FadeOut;
            ASSERT_EQ(effect->fadeState, expected) << "at " << t;
            EXPECT_FLOAT_EQ(effect->timeoutNormalized, Mathf::Clamp01(t / c.length));
        }
        // Stops in the first frame past its length.
        EXPECT_FALSE(effect->Playing());
        // These two bounds pin the end to a single frame: the timeout is past the length now, and
        // one frame earlier it was not. The 1e-5 allows for rounding in the summed frame times.
        EXPECT_GT(effect->timeout, c.length);
        EXPECT_LE(effect->timeout - kFrame, c.length + 1e-5f);
    }
}

TEST_F(EffectsTest, EqualFadesOfHalfTheLengthNeverReportFull) {
    // The length and fades are the effect's own defaults here, so changing those defaults can
    // break this test.
    auto* effect = effects->Create<No>();
    effect->Play();
    std::vector<Fade> seen;
    while (effect->Playing()) {
        engine.Frame(kFrame);
        // Stores a state only when it differs from the last one, so the list holds the order of
        // the states and not one entry per frame.
        if (seen.empty() || seen.back() != effect->fadeState) seen.push_back(effect->fadeState);
    }
    EXPECT_EQ(seen, (std::vector<Fade>{Fade::FadeIn, Fade::FadeOut}));
}

TEST_F(EffectsTest, ALoopingEffectRestartsAtItsLengthFromTheFadeIn) {
    auto* shake = effects->Create<SprintShake>();
    // With the pose left alone, the camera keeps whatever the shake leaves behind from frame to
    // frame.
    mode->rewritePose = false;
    shake->Loop = true;
    shake->Play();
    float lastTimeout = 0.0f, lastSize = 0.0f;
    int restarts = 0;
    // An ASSERT inside the callback returns from the callback only; Run still plays the remaining
    // frames.
    Run(3.5f, [&] {
        ASSERT_TRUE(shake->Playing());
        // The timeout only grows within a round, so a drop marks a restart.
        if (shake->timeout < lastTimeout) {
            ++restarts;
            // The new round starts from no amplitude; the old one had faded out to about none as well.
            EXPECT_LT(lastSize, 0.01f);
            EXPECT_LT(shake->size, 0.05f);
        }
        lastTimeout = shake->timeout;
        lastSize = shake->size;
    });
    // With rounds of about one second the restarts fall near 1, 2 and 3 s. Ending at 3.5 s keeps
    // the count clear of a frame of rounding either way.
    EXPECT_EQ(restarts, 3);
    shake->Stop();
    EXPECT_FALSE(shake->Playing());
}

TEST_F(EffectsTest, StopAllAndDelete) {
    auto* shake = effects->Create<SprintShake>();
    auto* kick = effects->Create<FireKick>();
    shake->Loop = true;
    shake->Play();
    kick->Play();
    effects->StopAll();
    EXPECT_FALSE(shake->Playing());
    EXPECT_FALSE(kick->Playing());

    // Delete takes the effect off the manager's list, but the test goes on using the pointer, so
    // the object has to outlive this call and the next frame.
    kick->Delete();
    ASSERT_EQ(effects->effects.size(), 1u);
    EXPECT_EQ(effects->effects[0].Get(), shake);
    kick->Play();
    engine.Frame(kFrame);
    // One frame under the manager would have moved the timeout on by 1/60.
    EXPECT_FLOAT_EQ(kick->timeout, 0.0f); // no longer run by the manager
}

// The game's modes place the camera anew every frame; a mode that doesn't must not make offsets add up.
TEST_F(EffectsTest, SprintShakeStaysWithinItsSizeWhetherOrNotTheModePlacesTheCamera) {
    // Taken before any effect has run. The fixture starts the camera in the mode's pose, so this
    // is the right reference whether or not the mode rewrites it.
    const Quaternion base = camera->transform().rotation();
    for (bool rewrite : {false, true})
        for (float size : {1.0f, 3.0f}) {
            SCOPED_TRACE(testing::Message() << "rewrite " << rewrite << " size " << size);
            mode->rewritePose = rewrite;
            // The same object serves all four combinations, which is why Size and Loop are set
            // anew each time.
            auto* shake = effects->Create<SprintShake>();
            shake->Size = size;
            shake->Loop = true;
            shake->Play();
            float largest = 0.0f;
            Run(4.0f, [&] {
                Vector3 off = AngleOffset(base, camera->transform().rotation());
                for (int i = 0; i < 3; ++i) {
                    // If the shake added its offset to last frame's result, the sum would drift
                    // past this limit when the mode does not rewrite the pose.
                    ASSERT_LE(std::fabs(off[i]), size + 1e-3f);
                    largest = std::max(largest, std::fabs(off[i]));
                }
                EXPECT_NEAR(off.x, shake->diff.x, 1e-2f);
            });
            // Guards against passing with no motion at all, since zero offsets would satisfy the
            // upper limit.
            EXPECT_GT(largest, 0.1f * size); // it does shake
            // Faded out by the end of each round, so stopping there leaves the pose where it was.
            shake->Loop = false;
            // Lets the current round run out, with a little to spare.
            Run(1.1f);
            EXPECT_LT(Quat::Angle(base, camera->transform().rotation()), 0.05f);
        }
}

TEST_F(EffectsTest, FallDipsTheCameraByAtMostItsMaximumDistance) {
    struct Case {
        float impactVelocity, distanceMax;
    };
    // The limits fit a fifth of the impact velocity held between 0 and 2: 5 gives 1, 10 gives 2,
    // 25 would give 5 but stops at 2, and -3 gives 0.
    const Case cases[] = {{5.0f, 1.0f}, {10.0f, 2.0f}, {25.0f, 2.0f}, {-3.0f, 0.0f}};
    mode->rewritePose = false; // the fall's dips must not add up either
    Fall* fall = AuthoredFall(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impactVelocity);
        // Set before Play, since the distance limit checked below depends on it; the Fall was
        // created with an impact of 0.
        fall->ImpactVelocity = c.impactVelocity;
        fall->Play();
        float deepest = 0.0f, highest = 0.0f;
        bool ran = true; // whether the fall ran in the frame just played (also in the frame it ended)
        // 2.1 s is 126 frames against a length of 2 s, so the last few frames check the camera
        // after the fall is over.
        Run(2.1f, [&] {
            // Positive means the camera is below the mode's pose. The pose itself does not change,
            // so it serves as reference even though the mode is not writing it.
            float dip = mode->pose.y - camera->transform().position().y;
            deepest = std::max(deepest, dip);
            highest = std::min(highest, dip);
            // Once over, the camera is back on the mode's own pose.
            EXPECT_NEAR(dip, ran ? fall->Offset() : 0.0f, 1e-4f);
            // Read after the check, so the next frame knows whether the fall was still playing
            // when that frame began. In the ending frame Playing is already false, yet Offset
            // still has to match the camera.
            ran = fall->Playing();
        });
        EXPECT_FALSE(fall->Playing());
        // An exact comparison: taking the dip away again may not leave even a rounding error
        // behind after the fall.
        EXPECT_EQ(camera->transform().position(), mode->pose);
        EXPECT_FLOAT_EQ(fall->DistanceMax, c.distanceMax);
        EXPECT_NEAR(deepest, c.distanceMax, 1e-4f); // the spring pushes past the limit: it saturates
        EXPECT_GE(highest, 0.0f);                   // never lifts the camera
    }
}

TEST_F(EffectsTest, FireKickPeaksAtItsKickTimeAndIsGoneAtItsLength) {
    const float basePitch = mode->euler.x;
    struct Case {
        float kickTime, length;
        bool rewrite;
    };
    // A kick time equal to the length leaves the return leg no time at all.
    const Case cases[] = {{0.1f, 1.0f, false},
                          {0.1f, 1.0f, true},
                          {1.0f, 1.0f, false},
                          {0.0f, 0.5f, false},
                          {2.0f, 0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kickTime << " / " << c.length << " rewrite " << c.rewrite);
        mode->rewritePose = c.rewrite;
        auto* kick = effects->Create<FireKick>();
        // One FireKick is reused for every case, and Play clamps its KickTime, so the fields have
        // to be set afresh each time.
        kick->KickTime = c.kickTime;
        kick->Length = c.length;
        kick->KickAngle = 6.0f;
        kick->Play();
        // A kick time beyond the length is cut to it: 2.0 with a length of 0.5 becomes 0.5.
        const float kickTime = std::min(c.kickTime, c.length);
        EXPECT_FLOAT_EQ(kick->KickTime, kickTime);
        float peak = 0.0f, peakAt = 0.0f;
        while (kick->Playing()) {
            engine.Frame(kFrame);
            float pitch = AngleOffset(Quat::Euler(mode->euler), camera->transform().rotation()).x;
            ASSERT_TRUE(std::isfinite(pitch));
            // The loop body also runs for the frame in which the kick ends, so this covers the
            // return to the base pitch too.
            EXPECT_NEAR(pitch, -kick->Kick(), 1e-3f); // tips the view up
            if (kick->Kick() > peak) {
                peak = kick->Kick();
                peakAt = kick->timeout;
            }
        }
        EXPECT_LE(peak, 6.0f + 1e-4f);
        // When the kick time equals the length, the top falls where the effect ends and no frame
        // need land on it, so only the upper limit is checked. Otherwise the peak may be one frame
        // off: with a kick time of 0 the first sample is already at 1/60 s.
        if (kickTime < c.length) {
            EXPECT_NEAR(peak, 6.0f, 0.05f);
            EXPECT_NEAR(peakAt, kickTime, kFrame + 1e-4f);
        }
        EXPECT_FLOAT_EQ(kick->Kick(), 0.0f);
        EXPECT_NEAR(Quat::EulerAngles(camera->transform().rotation()).x, basePitch, 1e-3f);
    }
}

TEST_F(EffectsTest, KitEffectsMoveTheCameraAndSettle) {
    using CameraEffects::Type;
    mode->rewritePose = true;
    // Only general behaviour is checked for these; SprintShake and FireKick have exact tests
    // above.
    for (Type type : {Type::Explosion, Type::Stomp, Type::Earthquake, Type::Yes, Type::No}) {
        SCOPED_TRACE(EnumName(type));
        CameraEffect* effect = effects->Create(type);
        effect->Play();
        bool moved = false;
        // Each of these effects has to end by itself within 1.1 s at its default length, or the
        // Playing check below fails.
        Run(1.1f, [&] {
            Vector3 pos = camera->transform().position();
            ASSERT_TRUE(Finite(pos));
            ASSERT_TRUE(Finite(Quat::EulerAngles(camera->transform().rotation())));
            // Either a shift or a turn counts, so the check does not depend on which of the two an
            // effect uses.
            if (Vec3::Distance(pos, mode->pose) > 1e-3f ||
                Quat::Angle(camera->transform().rotation(), Quat::Euler(mode->euler)) > 1e-3f)
                moved = true;
        });
        EXPECT_TRUE(moved);
        EXPECT_FALSE(effect->Playing());
    }
}

TEST_F(EffectsTest, EffectsRunAfterTheModePlacedTheCamera) {
    // The mode rewrites the pose every frame; the fall's dip still shows on the final pose.
    Fall* fall = AuthoredFall(10.0f);
    fall->Play();
    engine.Frame(kFrame);
    EXPECT_GT(fall->Offset(), 0.0f);
    // If the effects ran before the mode, the mode would overwrite the dip and the camera would
    // sit at exactly pose.y.
    EXPECT_FLOAT_EQ(camera->transform().position().y, mode->pose.y - fall->Offset());
}
