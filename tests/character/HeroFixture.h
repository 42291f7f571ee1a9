#pragma once
// The hero template standing on flat ground, driven one Move per physics step as the hero's brain does.

#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/SurfaceSensor.h"
#include "content/Content.h"
#include "content/character/Hero.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <string>

namespace herotest {

using namespace sky;

constexpr float kStep = 0.02f;

// The record as the body resets it each step: no attack of either kind.
inline AttackState Idle() {
    AttackState a;
    a.MeleeAttackState = MeleeAttackState::None;
    a.RangedAttackState = RangedAttackState::None;
    a.RangedWeaponType = RangedWeaponType::None;
    return a;
}

// Feeds the motor its input once per physics step, after the hero's own components.
struct Brain : Component {
    AnimationController* motor = nullptr;
    AnimationController::Input input;
    AttackState attack = Idle();
    int moves = 0;
    bool drive = true;
    void FixedUpdate() override {
        if (!drive || !motor) return;
        input.AttackState = &attack;
        motor->Move(input);
        ++moves;
    }
};

inline SceneObject* StaticBox(const std::string& name, const Vector3& center, const Vector3& size,
                              const char* layer = "Terrain") {
    auto* o = SceneObject::Create(name);
    o->transform().SetPosition(center);
    o->SetLayer(LayerMask::NameToLayer(layer));
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

// A water volume whose origin lies at its surface.
inline SceneObject* WaterVolume(const std::string& name, const Vector3& surface, const Vector3& size) {
    auto* o = SceneObject::Create(name);
    o->transform().SetPosition(surface);
    o->SetLayer(LayerMask::NameToLayer("Water"));
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter({0, -size.y / 2, 0});
    box->SetTrigger(true);
    return o;
}

// An engine stepped one physics step per frame, with the authored content registered.
class SteppedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content::RegisterAll(); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kStep);
    }
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
    // Steps until `done` holds, at most `seconds`; false when it never did.
    template <class Fn> bool StepUntil(Fn&& done, float seconds) {
        for (int i = static_cast<int>(seconds / kStep); i > 0; --i) {
            if (done()) return true;
            Steps(1);
        }
        return done();
    }

    Engine engine;
};

class HeroTest : public SteppedTest {
protected:
    void SetUp() override {
        StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
        hero = Instantiate(content::HeroTemplates::Hero, {0, 0, 0});
        player = hero->GetComponent<Player>();
        motor = hero->GetComponent<AnimationController>();
        body = hero->GetComponent<RigidBody>();
        sensor = hero->GetComponentInChildren<SurfaceSensor>();
        motor->Initialization();
        sensor->Init();
        // The test's brain drives the motor in place of the hero's own.
        player->SetRemote(true);
        brain = SceneObject::Create("Brain")->AddComponent<Brain>();
        brain->motor = motor;
        brain->input.lookPos = {0, 1.5f, 50};
        Seconds(0.5f); // settled, and past the jump delay of the start
    }

    Vector3 Horizontal(const Vector3& v) const { return {v.x, 0, v.z}; }

    SceneObject* hero = nullptr;
    Player* player = nullptr;
    AnimationController* motor = nullptr;
    RigidBody* body = nullptr;
    SurfaceSensor* sensor = nullptr;
    Brain* brain = nullptr;
};

} // namespace herotest
