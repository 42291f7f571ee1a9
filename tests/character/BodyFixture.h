/*
 * Gives a test a hero who is ready to move. SetUp first swaps in an in-memory preference store and
 * clears the entity registry, then creates the managers, and only after them the hero, whose parts
 * are initialised in turn. The members are plain pointers into the scene, so they hold only as
 * long as those objects live. Half a second is stepped at the end, so a derived test starts with
 * the hero already running.
 */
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

class BodyTest : public SteppedTest {
protected:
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
        player->SetRemote(true);
        brain = SceneObject::Create("Brain")->AddComponent<Brain>();
        brain->motor = motor;
        brain->input.lookPos = {0, 1.5f, 50};
        Seconds(0.5f);
    }

    // Looked up again on each call, because the current ragdoll can change; null while the player
    // has none.
    RagdollWakeUper* WakeUper() const {
        SceneObject* ragdoll = player->CurrentRagdoll();
        return ragdoll ? ragdoll->GetComponentInChildren<RagdollWakeUper>() : nullptr;
    }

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
