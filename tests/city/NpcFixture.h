#pragma once
// The city's people on flat ground with the game's services (relations, registry, bus, players), the pool,
// the sector grid around a camera over (50, 50), the drop templates, and a hero: a plain damageable body of
// the Player faction standing at (50, 0, 40).

#include "character/EntityManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "city/BaseNPC.h"
#include "city/HumanoidStatusNPC.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "content/game/GameServices.h"
#include "foundation/PoolManager.h"
#include "foundation/SectorManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace npctest {

using namespace sky;
namespace People = content::CityTemplates;

constexpr float kStep = 0.02f;

// The main camera over the block at (50, 50) and a hero at `at`: a plain damageable body of the Player
// faction, made under the (inactive) scene root.
inline HitEntity* AddViewerAndHero(SceneObject* root, const Vector3& at) {
    SceneObject* camera = SceneObject::Create("Main Camera", root);
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->transform().SetPosition({50, 30, 50});
    auto* hero = SceneObject::Create("Hero", root)->AddComponent<HitEntity>();
    hero->Faction = Faction::Player;
    hero->transform().SetPosition(at);
    hero->SetNPCShootVectorOffset({0, 1.3f, 0});
    return hero;
}
// Once the scene's managers are awake: they and the registry know him as the hero.
inline void SeatHero(HitEntity* hero) {
    PlayerManager::Find()->SetPlayer(hero);
    PlayerInteractionsManager::Find()->SetPlayer(hero);
    EntityManager::Instance().RegisterPlayer(hero);
}

class NpcScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content::RegisterAll(); }

    void SetUp() override {
        Prefs::Use(std::make_unique<MemoryPrefsStore>());
        Random::InitState(43);
        EntityManager::Instance().Clear();
        log = std::make_unique<LogCapture>();
        root = SceneObject::Create("Game");
        root->SetActive(false);
        SceneObject::Create("PoolManager", root)->AddComponent<PoolManager>();
        SceneObject::Create("SectorManager", root)->AddComponent<SectorManager>();
        content::AddGameServices(root);
        content::AddPickUpManager(root);
        SceneObject* ground = SceneObject::Create("Ground", root);
        ground->SetLayer(LayerMask::NameToLayer("Terrain"));
        ground->transform().SetPosition({50, -0.5f, 50});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        hero = AddViewerAndHero(root, {50, 0, 40});
        root->SetActive(true);
        content::AddPlayerManager(root); // once the scene is awake
        SeatHero(hero);
        pool = &PoolManager::Instance();
        Steps(1);
    }
    void TearDown() override { log.reset(); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kStep);
    }
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    // One of the city's people taken from the pool, standing at `at` and facing +z.
    BaseNPC* Npc(const char* prefab, const Vector3& at) {
        return pool->GetFromPool<BaseNPC>(prefab, at, Quat::Identity());
    }
    static HumanoidStatusNPC* Status(BaseNPC* npc) { return npc->GetComponent<HumanoidStatusNPC>(); }
    int Errors() const { return log->Count(LogLevel::Error) + log->Count(LogLevel::Exception); }

    Engine engine;
    std::unique_ptr<LogCapture> log;
    SceneObject* root = nullptr;
    PoolManager* pool = nullptr;
    HitEntity* hero = nullptr;
};

} // namespace npctest
