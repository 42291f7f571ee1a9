#pragma once
// A fresh profile and a fixed local clock; the counters and the event bus, and an item registry whose items
// the test adds before the shop wakes (the shop reads the owned amounts and the day's sales as it wakes).
// A restart is a new engine over the same profile.

#include "character/LevelManager.h"
#include "character/PlayerInfoManager.h"
#include "foundation/BaseProfile.h"
#include "foundation/TimeManager.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/SalesManager.h"
#include "items/ShopManager.h"
#include "items/StuffManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "quests/Achievement.h"
#include "quests/BaseTask.h"
#include "quests/GameEventManager.h"
#include "quests/Qwest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace itemstest {

// Counts the hooks the shop runs on an item.
struct CountingItem : GameItem {
    int inits = 0, buys = 0;
    bool buyable = true, equipable = true;
    void Init() override { ++inits; }
    void OnBuy() override { ++buys; }
    bool CanBeBought() const override { return buyable; }
    bool CanBeEquiped() const override { return equipable; }
};

// What the bus delivers of the shop's two events, in order.
struct ShopEvents : Achievement, BaseTask {
    std::vector<std::string> seen;
    void GetShopEvent() override { seen.push_back("GetShopEvent"); }
    void BuyItemEvent(GameItem* item) override { seen.push_back("BuyItemEvent " + item->ShopVariables.Name); }
};

class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        SetToday(15);
        log = std::make_unique<sky::LogCapture>();
        Boot();
    }
    void TearDown() override {
        engine.reset();
        log.reset();
        sky::WallClock::SetSource({});
        sky::Prefs::Use(nullptr);
    }

    // The local clock at noon of that day of March 2024.
    static void SetToday(int day) {
        const auto t = sky::WallClock::FromLocal(2024, 3, day, 12, 0, 0);
        sky::WallClock::SetSource([t] { return t; });
    }
    static int64_t Midnight(int day) {
        return TimeManager::ToFileTime(sky::WallClock::FromLocal(2024, 3, day, 0, 0, 0));
    }

    // The managers of one run; the shop's root stays inactive until StartShop.
    void Boot() {
        engine = std::make_unique<sky::Engine>();
        auto* managers = sky::SceneObject::Create("Managers");
        counters = managers->AddComponent<PlayerInfoManager>();
        bus = managers->AddComponent<GameEventManager>();
        managers->AddComponent<LevelManager>();
        bus->activeAchievements.push_back(&events);
        quest.SetCurrentTask(&events);
        bus->ActiveQwests.push_back(&quest);
        root = sky::SceneObject::Create("Shop");
        root->SetActive(false);
        registry = sky::SceneObject::Create("ItemsManager", root)->AddComponent<ItemsManager>();
    }
    void Restart() {
        engine.reset();
        events.seen.clear();
        Boot();
    }

    template <class T = CountingItem>
    T* Add(const std::string& name, int id, int price = 100, sky::SceneObject* parent = nullptr) {
        T* item =
            sky::SceneObject::Create(name, parent ? parent : registry->sceneObject())->AddComponent<T>();
        item->ID = id;
        item->Type = ItemsTypes::Bonus;
        item->ShopVariables.Name = name;
        item->ShopVariables.price = price;
        return item;
    }

    // The registry alone, without the shop.
    void StartRegistry() {
        root->SetActive(true);
        registry->Init();
    }

    // The daily draw puts nothing on sale unless a test asks for it.
    void StartShop(int salesCount = 0) {
        sales = sky::SceneObject::Create("SalesManager", root)->AddComponent<SalesManager>();
        sales->SalesCount = salesCount;
        sales->SalesText = {"-10%", "-20%", "-30%"};
        sky::SceneObject::Create("StuffManager", root)->AddComponent<StuffManager>();
        shop = sky::SceneObject::Create("ShopManager", root)->AddComponent<ShopManager>();
        root->SetActive(true);
    }

    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::LogCapture> log;
    ShopEvents events;
    Qwest quest;
    PlayerInfoManager* counters = nullptr;
    GameEventManager* bus = nullptr;
    sky::SceneObject* root = nullptr;
    ItemsManager* registry = nullptr;
    SalesManager* sales = nullptr;
    ShopManager* shop = nullptr;
};

} // namespace itemstest
