/*
 * Checks small effect components: timed switch-off, particle start, stop and fade, unscaled
 * particle time, skybox rotation and triggered effects. The fixture owns an engine, and time
 * passes only when a test runs its quarter-second frames, so four frames make one second.
 * Components whose values must be known at activation are added to a switched-off object, given
 * their values, and then activated by the test. Time scale and the global debug switch are static
 * state, which the tests set through their classes.
 */
#include "foundation/DelayedDisableObject.h"
#include "foundation/EmitOnEnable.h"
#include "foundation/FadeOutParticles.h"
#include "foundation/GameManager.h"
#include "foundation/SkyboxRotate.h"
#include "foundation/TriggerableVFX.h"
#include "foundation/TurnOffIn10sec.h"
#include "foundation/UnscaledTimeParticle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/RenderState.h"

#include <gtest/gtest.h>

namespace {

// Frames of a quarter second: exact in binary, so timer counts land on whole frames.
constexpr float Frame = 0.25f;

class EffectsTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(Frame);
    }
    // Authored values are set while the object is off, so its enable hook sees them.
    template <class T> T* Authored(sky::SceneObject* o) {
        // Leaves the object switched off: the caller sets the values and then has to activate it.
        o->SetActive(false);
        return o->AddComponent<T>();
    }
    sky::ParticleSystem* Particles(const std::string& name, sky::SceneObject* parent = nullptr) {
        auto* p = sky::SceneObject::Create(name, parent)->AddComponent<sky::ParticleSystem>();
        // Keeps the system silent until the test or the component under test starts it, so that
        // emission can be put down to them.
        p->playOnAwake = false;
        // Longer than the 4.25 seconds the fade test runs, so no particle dies of age and spoils
        // its count.
        p->startLifetime = 10.0f;
        return p;
    }
    sky::Engine engine;
};

TEST_F(EffectsTest, TurnOffIn10secSwitchesOffFiveSecondsAfterEachActivation) {
    auto* o = sky::SceneObject::Create("decal");
    auto* c = o->AddComponent<TurnOffIn10sec>();
    EXPECT_FLOAT_EQ(c->timeDelay, 5.0f);
    for (int round = 0; round < 2; ++round) {
        // Five seconds are 20 frames: after 19 the object is still on, and one more switches it
        // off. The second round shows that activation starts the full delay again.
        Frames(19);
        EXPECT_TRUE(o->activeSelf()) << round;
        Frames(1);
        EXPECT_FALSE(o->activeSelf()) << round;
        EXPECT_FALSE(c->isTimerOn);
        o->SetActive(true);
    }
    // Game time stands still while paused.
    sky::Time::SetTimeScale(0.0f);
    // Ten seconds' worth of frames, twice the delay, on the object that the loop left switched on.
    Frames(40);
    EXPECT_TRUE(o->activeSelf());
}

TEST_F(EffectsTest, DelayedDisableObjectCountsDownFromEachActivation) {
    auto* now = sky::SceneObject::Create("now");
    now->AddComponent<DelayedDisableObject>();
    auto* later = sky::SceneObject::Create("later");
    Authored<DelayedDisableObject>(later)->Delay = 1.0f;
    later->SetActive(true);

    Frames(1);
    EXPECT_FALSE(now->activeSelf()); // a delay of 0 goes off in the first frame
    Frames(3);
    // Four frames are exactly one second and the object is still on; it has to be off by the
    // sixth.
    EXPECT_TRUE(later->activeSelf());
    Frames(2);
    EXPECT_FALSE(later->activeSelf());
    later->SetActive(true);
    Frames(3);
    // After 0.75 s of the second activation. A count carried over from the first would have
    // switched it off by now.
    EXPECT_TRUE(later->activeSelf());
}

TEST_F(EffectsTest, EmitOnEnableFollowsTheComponentsEnabledState) {
    auto* p = Particles("sparks");
    auto* c = p->sceneObject()->AddComponent<EmitOnEnable>();
    // The object is already active, so adding the component runs its enable hook at once, and no
    // frame is needed.
    EXPECT_TRUE(p->isEmitting());
    c->SetEnabled(false);
    EXPECT_FALSE(p->isEmitting());
    c->SetEnabled(true);
    EXPECT_TRUE(p->isEmitting());
}

TEST_F(EffectsTest, FadeOutParticlesStopsEmittingAfterDelayPlusProgressAndKeepsParticles) {
    auto* p = Particles("smoke");
    p->rateOverTime = 20.0f;
    // Switches off the particle system's own object as well, which the next line turns on again.
    Authored<FadeOutParticles>(p->sceneObject())->DelayBeforeFade = 2.0f;
    p->sceneObject()->SetActive(true);
    Frames(11); // 2.75 s
    EXPECT_TRUE(p->isEmitting());
    Frames(2); // 3.25 s
    EXPECT_FALSE(p->isEmitting());
    int alive = p->particleCount();
    EXPECT_GT(alive, 0);
    // One more second, in which a rate of 20 per second would have added about 20 particles.
    Frames(4);
    EXPECT_EQ(p->particleCount(), alive); // no new ones, the old ones live on
}

TEST_F(EffectsTest, UnscaledTimeParticleKeepsMovingWhilePausedAndOthersFreeze) {
    auto* moving = Particles("ui-sparkle");
    auto* child = Particles("ui-sparkle-child", moving->sceneObject());
    moving->sceneObject()->AddComponent<UnscaledTimeParticle>();
    auto* frozen = Particles("world-smoke");
    for (auto* p : {moving, child, frozen})
        p->Play(false);
    Frames(2);

    sky::Time::SetTimeScale(0.0f);
    float before[] = {moving->time(), child->time(), frozen->time()};
    Frames(4);
    EXPECT_NEAR(moving->time() - before[0], 4 * Frame, 1e-4f);
    // The component sits on the parent only, but has to carry the child along.
    EXPECT_NEAR(child->time() - before[1], 4 * Frame, 1e-4f);
    EXPECT_FLOAT_EQ(frozen->time(), before[2]);

    // Running normally, only the system's own update moves it.
    sky::Time::SetTimeScale(1.0f);
    before[0] = moving->time();
    Frames(1);
    // One frame must add 0.25 s. If the component also advanced the system at normal speed, it
    // would add 0.5 s.
    EXPECT_NEAR(moving->time() - before[0], Frame, 1e-4f);
}

TEST_F(EffectsTest, SkyboxRotateTurnsTheSkyWithGameTime) {
    sky::SceneObject::Create("sky")->AddComponent<SkyboxRotate>();
    Frames(1); // no sky material yet: nothing to turn
    auto material = sky::Material::Create("Unlit/Color");
    sky::RenderState::SetSkybox(material);
    Frames(8);
    // Set in the physics step, so it follows the time of the last step.
    EXPECT_NEAR(material->GetFloat("_Rotation"), sky::Time::fixedTime() * 0.35f, 1e-4f);
    // Rules out a match of two zeros in the check above. Nine frames are 2.25 s, and 2.25 * 0.35
    // is about 0.79.
    EXPECT_GT(material->GetFloat("_Rotation"), 0.7f);
}

// Counts subscriptions as a balance, so 1 means subscribed once and not yet released.
struct FlightFlames : TriggerableVFX {
    int subscribed = 0;
    void SetTriggerEvent() override { ++subscribed; }
    void UnsetTriggerEvent() override { --subscribed; }
};

TEST_F(EffectsTest, TriggerableVFXStartsStoppedAndPlaysItsListOnRequest) {
    auto* a = Particles("a");
    auto* b = Particles("b");
    // Started by hand first, so that the check after one frame shows the component stopping it.
    a->Play();
    auto* vfx = sky::SceneObject::Create("flames")->AddComponent<FlightFlames>();
    // The null entry has to be skipped both when starting and when stopping.
    vfx->ParticleSystems = {a, b, nullptr};
    Frames(1);
    EXPECT_FALSE(a->isEmitting());
    EXPECT_EQ(vfx->subscribed, 1);

    vfx->StartVFX();
    EXPECT_TRUE(a->isEmitting());
    EXPECT_TRUE(b->isEmitting());

    // Takes effect during the next frame. The particle systems live on objects of their own, so
    // they can still be asked afterwards whether they were stopped.
    sky::Destroy(vfx->sceneObject());
    Frames(1);
    EXPECT_FALSE(a->isEmitting());
    EXPECT_FALSE(b->isEmitting());
}

TEST_F(EffectsTest, TriggerableVFXLogsOnlyWithBothDebugSwitches) {
    auto* vfx = sky::SceneObject::Create("flames")->AddComponent<FlightFlames>();
    struct Case {
        bool own, global;
        // One line for the start and one for the stop, and only when both switches are on.
        int lines;
    } cases[] = {{false, false, 0}, {true, false, 0}, {false, true, 0}, {true, true, 2}};
    for (auto& c : cases) {
        vfx->ShowDebug = c.own;
        GameManager::ShowDebugs = c.global;
        // Created anew for each case, so the count covers only the two calls below.
        sky::LogCapture log;
        vfx->StartVFX();
        vfx->StopVFX();
        EXPECT_EQ(static_cast<int>(log.entries().size()), c.lines);
        if (c.lines) {
            EXPECT_TRUE(log.Contains(sky::LogLevel::Info, "We are starting.."));
            EXPECT_TRUE(log.Contains(sky::LogLevel::Info, "Stop this shit!"));
        }
    }
    // The switch is static and would otherwise stay on for tests that run later in the same
    // process.
    GameManager::ShowDebugs = false;
}

} // namespace
