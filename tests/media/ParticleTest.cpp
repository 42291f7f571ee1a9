/*
 * Checks how particle systems emit, age, move and stop, by counting live particles after known
 * amounts of time. Time reaches a system in two ways: engine frames, which follow the game's time
 * scale, and Simulate, which pushes it on by hand and starts over unless its last argument is
 * false. Rates, lifetimes and step lengths are chosen so that the counts can be worked out, and
 * play, stop and clear calls also reach child systems unless told not to.
 */
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/graphics/ParticleSystem.h"

#include <gtest/gtest.h>

using namespace sky;

namespace {

struct ParticleFixture : ::testing::Test {
    Engine engine;
    ParticleSystem* Make(const std::string& name = "Fx", SceneObject* parent = nullptr) {
        auto* p = engine.CreateObject(name, parent)->AddComponent<ParticleSystem>();
        // Set before the first frame, when a system would otherwise start by itself and add
        // particles the tests don't count on.
        p->playOnAwake = false;
        return p;
    }
};

TEST_F(ParticleFixture, ManualSimulationEmitsThenStops) {
    ParticleSystem* p = Make();
    p->loop = false;
    p->duration = 1.0f;
    p->startLifetime = 0.5f;
    p->rateOverTime = 20.0f;
    p->Simulate(0.5f);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(p->isEmitting());
    // 10 born, the oldest still alive at exactly its lifetime's end is gone.
    EXPECT_GE(p->particleCount(), 9);
    EXPECT_LE(p->particleCount(), 10);

    // The clock is now at 1.1, past the duration of 1.0. Particles born near the end live 0.5
    // longer, and the system counts as playing until they are gone.
    p->Simulate(0.6f, true, false); // past the duration: emission is over
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    EXPECT_GT(p->particleCount(), 0);

    p->Simulate(0.5f, true, false); // the last ones die
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isStopped());

    p->Simulate(0.1f); // restart from scratch
    EXPECT_TRUE(p->isEmitting());
    // 0.1 seconds at 20 a second gives 2, with nothing left over from the earlier run.
    EXPECT_EQ(p->particleCount(), 2);
}

TEST_F(ParticleFixture, ParticlesMoveAlongTheSystemsForward) {
    ParticleSystem* p = Make();
    // No spread, so the particle flies straight along the forward axis: 4 units a second for 0.5
    // seconds takes x from 1 to 3.
    p->shapeAngle = 0;
    p->startSpeed = 4;
    p->simulationSpace = ParticleSystemSimulationSpace::World;
    p->transform().SetPosition({1, 2, 3});
    p->transform().SetEulerAngles({0, 90, 0}); // forward is +X
    p->Emit(1);
    p->Simulate(0.5f, true, false);
    // The system was never started, so simulating without a restart moves the emitted particle and
    // adds no others.
    ASSERT_EQ(p->particleCount(), 1);
    const Particle& q = p->particles()[0];
    EXPECT_NEAR(q.position.x, 3, 1e-4f);
    EXPECT_NEAR(q.position.y, 2, 1e-4f);
    EXPECT_NEAR(q.position.z, 3, 1e-4f);
}

TEST_F(ParticleFixture, FramesAdvanceWithGameTimeAndPauseFreezes) {
    ParticleSystem* p = Make();
    p->rateOverTime = 10;
    p->Play();
    engine.Frame(0.25f);
    int n = p->particleCount();
    // 10 * 0.25 = 2.5, of which only whole particles are born.
    EXPECT_EQ(n, 2);
    Time::SetTimeScale(0);
    engine.Frame(0.25f);
    EXPECT_EQ(p->particleCount(), n);
    // A paused game can still push a system on by hand (real-time effects do this).
    p->Simulate(0.2f, true, false);
    EXPECT_EQ(p->particleCount(), n + 2);
}

TEST_F(ParticleFixture, EmitWorksWithoutPlayingAndHonoursTheCap) {
    ParticleSystem* p = Make();
    p->maxParticles = 3;
    p->startLifetime = 0.1f;
    p->Emit(5);
    EXPECT_EQ(p->particleCount(), 3);
    // Neither playing nor stopped: the live particles keep it from counting as stopped. They still
    // age with the frames, and 0.2 seconds outlasts their lifetime of 0.1.
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isStopped());
    engine.Frame(0.2f);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleFixture, PlayStopAndClearReachChildren) {
    ParticleSystem* root = Make("Root");
    ParticleSystem* child = Make("Child", root->sceneObject());
    ParticleSystem* grandchild = Make("Grandchild", child->sceneObject());
    // Descendants at any depth are listed, a parent before its own child.
    EXPECT_EQ(root->children(), (std::vector<ParticleSystem*>{child, grandchild}));

    root->Play(false);
    EXPECT_FALSE(child->isPlaying());
    // The root is already playing here, yet the call still starts the systems below it.
    root->Play();
    EXPECT_TRUE(grandchild->isPlaying());
    root->Simulate(0.5f, true, false);
    EXPECT_GT(grandchild->particleCount(), 0);

    root->Stop(); // stops emitting, live particles finish
    EXPECT_FALSE(child->isEmitting());
    EXPECT_GT(child->particleCount(), 0);
    root->Clear(false);
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_GT(child->particleCount(), 0);
    root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(grandchild->isStopped());
}

TEST_F(ParticleFixture, PlayOnAwakeStartsAtFirstUpdateAndDeactivationClears) {
    SceneObject* o = engine.CreateObject("Pooled");
    auto* p = o->AddComponent<ParticleSystem>();
    EXPECT_FALSE(p->isPlaying());
    engine.Frame(0.1f);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 1);
    o->SetActive(false);
    EXPECT_TRUE(p->isStopped());
    o->SetActive(true);
    // Switching the object back on would make it start again at the next update. An explicit Stop
    // beforehand cancels that.
    p->Stop(); // set up before the first update wins over play-on-awake
    engine.Frame(0.1f);
    EXPECT_FALSE(p->isPlaying());
}

} // namespace
