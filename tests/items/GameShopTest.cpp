// The catalogue and the shop's economy as the game scene holds them: a purchase reaches the stored amounts
// and a new game started from the menu forgets them.

#include "character/PlayerInfoManager.h"
#include "content/Content.h"
#include "content/items/ItemCatalogue.h"
#include "content/scenes/SceneNames.h"
#include "foundation/BaseProfile.h"
#include "foundation/QualityManager.h"
#include "frontend/UIMenu.h"
#include "frontend/UniversalYesNoPanel.h"
#include "items/GameItemAbility.h"
#include "items/ItemsManager.h"
#include "items/SalesManager.h"
#include "items/ShopManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// Boots the game from its first scene for each test and goes through the menu into a new game, so
// a test body starts with the Game scene active.
class GameShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because the settings below are written through it. Held in memory, they
        // neither read nor change preferences kept on the machine.
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        sky::Device::Reset();
        content::RegisterAll();
        // This and the three values after it are stored before the first scene loads, so the
        // start-up code finds them in place.
        sky::Prefs::SetInt("PrivacyPolicyAcceptedKey", 1);
        BaseProfile::StoreValue(true, "PerformanceDetected");
        // The braces fix the stored type as int32_t and reject a narrowing conversion.
        BaseProfile::StoreValue(int32_t{QualityManager::HighQualityLevelIndex}, "QualityLevel");
        BaseProfile::StoreValue(int32_t{QualityManager::HighQualityClipPlane}, "FarClipPlane");
        engine = std::make_unique<sky::Engine>();
        // Capturing starts before the first scene loads, so errors logged during start-up count in
        // the test's final check.
        log = std::make_unique<sky::LogCapture>();
        engine->LoadScene(content::FirstSceneName);
        ASSERT_TRUE(RunUntil("Menu"));
        NewGame();
    }
    // The engine goes before the preference store, so anything written while it shuts down still
    // lands in memory.
    void TearDown() override {
        log.reset();
        engine.reset();
        sky::Device::Reset();
        sky::Prefs::Use(nullptr);
    }
    // Steps frames until the scene is active or the limit is reached; 300 frames of 1/30 s make 10
    // s of game time. If the scene is already active, no frame runs.
    bool RunUntil(const std::string& scene, int limit = 300) {
        for (int i = 0; i < limit && engine->activeScene().name != scene; ++i)
            engine->Frame(kFrame);
        return engine->activeScene().name == scene;
    }
    // Needs the menu scene to be active. The game starts only after the confirmation is answered
    // with yes, and one extra frame runs once the scene is up.
    void NewGame() {
        auto* menu = sky::FindObjectOfType<UIMenu>();
        ASSERT_NE(menu, nullptr);
        menu->StartNewGame();
        ASSERT_NE(Game::UI::UniversalYesNoPanel::Instance(), nullptr);
        Game::UI::UniversalYesNoPanel::Instance()->YesClick();
        ASSERT_TRUE(RunUntil("Game"));
        engine->Frame(kFrame);
    }

    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::LogCapture> log;
};

TEST_F(GameShopTest, PurchaseIsStoredAndANewGameForgetsIt) {
    ItemsManager* registry = ItemsManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->inited);
    ASSERT_TRUE(SalesManager::Instance()->inited);
    ASSERT_FALSE(registry->Items().empty());
    EXPECT_TRUE(registry->Items().front().second->ShopVariables.isDivision); // never on sale

    // The powers with a button have the controls' own.
    auto* rope = dynamic_cast<GameItemRope*>(registry->GetItem(content::ItemIDs::Rope));
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->ShotRopeButton->name(), "ShootRope");
    EXPECT_EQ(dynamic_cast<GameItemFly*>(registry->GetItem(content::ItemIDs::SuperFly))->FlyButton->name(),
              "Fly");
    EXPECT_EQ(
        dynamic_cast<GameItemSuperKick*>(registry->GetItem(content::ItemIDs::SuperKick))->KickButton->name(),
        "SuperKick");

    PlayerInfoManager::SetMoney(10000);
    ASSERT_TRUE(shop->Buy(rope));
    // With a charge of 1200, for example, 8800 must remain.
    EXPECT_EQ(PlayerInfoManager::Money(), 10000 - ShopManager::Charge(rope));
    EXPECT_TRUE(sky::Prefs::HasKey("v1_3_BoughtItemsKeys0"));
    // Counts exceptions along with errors, over everything logged since SetUp.
    EXPECT_EQ(log->Count(sky::LogLevel::Error) + log->Count(sky::LogLevel::Exception), 0);

    engine->LoadScene("Menu");
    ASSERT_TRUE(RunUntil("Menu"));
    NewGame();
    // Asked in the second game, with the same preference store still in use, so the rope must have
    // been removed from what was saved.
    EXPECT_FALSE(ShopManager::BoughtAlredy(content::ItemIDs::Rope));
    EXPECT_TRUE(ShopManager::BoughtItemsCoins().empty());
}

} // namespace
