#pragma once
// The hero's body set up as the game does it, with its ragdoll, the pool, the player manager, the
// registry and the event bus, on flat ground.

#include "HeroFixture.h"

#include "character/EntityManager.h"
#include "character/PlayerManager.h"
#include "city/RagdollStatus.h"
#include "city/RagdollWakeUper.h"
#include "foundation/PoolManager.h"
#include "platform/prefs/Prefs.h"
#include "quests/GameEventManager.h"

#include <memory>

namespace herotest {

class BodyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content::RegisterAll(); }

    void SetUp() override {
        Prefs::Use(std::make_unique<MemoryPrefsStore>());
        EntityManager::Instance().Clear();
        managers = SceneObject::Create("Managers");
        managers->AddComponent<PoolManager>();
        bus = managers->AddComponent<GameEventManager>();
        players = managers->AddComponent<PlayerManager>();
        StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
        hero = Instantiate(content::HeroTemplates::Hero, {0, 0, 0});
        player = hero->GetComponent<Player>();
        motor = hero->GetComponent<AnimationController>();
        body = hero->GetComponent<RigidBody>();
        players->SetPlayer(player);
        motor->Initialization();
        player->Initialization(true, true);
        hero->GetComponentInChildren<SurfaceSensor>()->Init();
        brain = SceneObject::Create("Brain")->AddComponent<Brain>();
        brain->motor = motor;
        brain->input.lookPos = {0, 1.5f, 50};
        Seconds(0.5f);
    }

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
    RagdollWakeUper* WakeUper() const {
        SceneObject* ragdoll = player->CurrentRagdoll();
        return ragdoll ? ragdoll->GetComponentInChildren<RagdollWakeUper>() : nullptr;
    }

    Engine engine;
    SceneObject* managers = nullptr;
    GameEventManager* bus = nullptr;
    PlayerManager* players = nullptr;
    SceneObject* hero = nullptr;
    Player* player = nullptr;
    AnimationController* motor = nullptr;
    RigidBody* body = nullptr;
    Brain* brain = nullptr;
};

} // namespace herotest
