/*
 * Builds a playable scene with a hero in it for each test, then hands over a registry that can
 * still be filled. SetUp puts the prefs store, the clock and the log capture in place before Boot
 * makes the engine and its objects, and TearDown removes them in the reverse sense, engine first.
 * Tests add items, call StartShop to wake the shop's root, and move time on with Steps or Seconds.
 * The raw pointers are set again by Boot or StartShop, so pointers kept from before a Restart must
 * not be used.
 */
#pragma once
// The shop as the game scene has it, with the hero: the hero's body set up by the player manager under the
// camera rig, with the combat content, then an item registry whose items the test adds before the shop
// wakes (the shop puts the stored loadout on the hero as it wakes). A restart is a new engine over the same
// profile, with the same items added again.

#include "character/EntityManager.h"
#include "character/LevelManager.h"
#include "character/Player.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerManager.h"
#include "combat/WeaponController.h"
#include "content/Content.h"
#include "content/camera/CameraRig.h"
#include "content/character/Hero.h"
#include "content/combat/Weapons.h"
#include "content/scenes/SceneKit.h"
#include "foundation/BaseProfile.h"
#include "foundation/PoolManager.h"
#include "frontend/HelpfullAdsManager.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/PlayerStoreProfile.h"
#include "items/SalesManager.h"
#include "items/ShopManager.h"
#include "items/StuffHelper.h"
#include "items/StuffManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WallClock.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/prefs/Prefs.h"
#include "quests/GameEventManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace itemstest {

class HeroShopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content::RegisterAll(); }
    void SetUp() override {
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        start = sky::WallClock::FromLocal(2024, 3, 15, 12, 0, 0);
        // The source reads clockSeconds at each call, so a test moves the wall clock by changing
        // that field. It captures this, which is why TearDown has to replace it before the fixture
        // goes.
        sky::WallClock::SetSource([this] { return start + std::chrono::seconds(clockSeconds); });
        log = std::make_unique<sky::LogCapture>();
        Boot();
    }
    void TearDown() override {
        // The engine goes first, while the log, clock and prefs its objects may still use are in
        // place.
        engine.reset();
        log.reset();
        sky::WallClock::SetSource({});
        sky::Prefs::Use(nullptr);
    }

    void Boot() {
        engine = std::make_unique<sky::Engine>();
        // Emptied before the new engine has any objects, so the call cannot drop something this
        // boot has put there.
        EntityManager::Instance().Clear();
        auto* managers = sky::SceneObject::Create("Managers");
        managers->AddComponent<PoolManager>();
        managers->AddComponent<GameEventManager>();
        managers->AddComponent<HelpfullAdsManager>();
        managers->AddComponent<PlayerInfoManager>();
        managers->AddComponent<LevelManager>();
        auto* ground = sky::SceneObject::Create("Ground");
        // The box is 1 high and centred at -0.5, so its top is at y = 0, exactly where the hero is
        // placed.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->SetLayer(sky::LayerMask::NameToLayer("Terrain"));
        ground->AddComponent<sky::BoxCollider>()->SetSize({200, 1, 200});
        hero = sky::Instantiate(content::HeroTemplates::Hero, {0, 0, 0});
        content::BuildCameraRig(hero);
        sky::SceneObject* ui = content::InactiveRoot("UI");
        canvas = content::Canvas(ui);
        content::AddCombat(canvas);
        ui->SetActive(true);
        controller = hero->GetComponent<WeaponController>();
        content::BindWeaponReadOuts(*controller, canvas);
        players = sky::SceneObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        player = players->Hero();
        root = content::InactiveRoot("Shop");
        registry = sky::SceneObject::Create("ItemsManager", root)->AddComponent<ItemsManager>();
        // Still empty during the boot in SetUp unless a constructor filled it; a test that sets it
        // calls Restart to have it run.
        if (catalogue) catalogue();
    }
    void Restart() {
        // Assigning a new engine alone would construct it before the old one is destroyed, leaving
        // two alive for a moment.
        engine.reset();
        Boot();
    }
    void StartShop() {
        auto* sales = sky::SceneObject::Create("SalesManager", root)->AddComponent<SalesManager>();
        // Set while the root is inactive, so the shop wakes with no sales drawn.
        sales->SalesCount = 0;
        stuff = sky::SceneObject::Create("StuffManager", root)->AddComponent<StuffManager>();
        shop = sky::SceneObject::Create("ShopManager", root)->AddComponent<ShopManager>();
        root->SetActive(true);
    }

    template <class T> T* Add(const std::string& name, int id, ItemsTypes type) {
        T* item = sky::SceneObject::Create(name, registry->sceneObject())->AddComponent<T>();
        item->ID = id;
        item->Type = type;
        item->ShopVariables.Name = name;
        return item;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(0.02f);
    }
    // The added half rounds to the nearest frame: 6.2 s gives about 310.5, cut to 310 frames.
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

    StuffHelper* BodyRig() const { return players->DefaultStuffHelper(); }
    StuffHelper* RagdollRig() const { return players->DefaultRagdollStuffHelper(); }
    // The key must be present in the skin table, since the result of Find is dereferenced
    // directly.
    static int32_t Worn(const char* key) { return *PlayerStoreProfile::CurrentLoadout.Skin.Find(key); }

    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::LogCapture> log;
    sky::WallClock::TimePoint start;
    int64_t clockSeconds = 0;
    // Adds the test's items after each boot.
    std::function<void()> catalogue;
    sky::SceneObject* hero = nullptr;
    sky::SceneObject* canvas = nullptr;
    WeaponController* controller = nullptr;
    PlayerManager* players = nullptr;
    Player* player = nullptr;
    sky::SceneObject* root = nullptr;
    ItemsManager* registry = nullptr;
    StuffManager* stuff = nullptr;
    ShopManager* shop = nullptr;
};

} // namespace itemstest
