/*
 * Checks which emitter makes a muzzle flash and how the weapon panel's buttons act on the hero's
 * slots. Opening the panel stops the game clock. Pressing a filled slot takes its weapon in hand,
 * closes the panel and starts the clock again, while pressing a locked one raises a purchase offer
 * and leaves the panel as it is. The panel fixture adds the player's counters and the offer dialog
 * to the armed hero's scene first, because the presses rely on them.
 */
#include "CombatFixture.h"

#include "character/PlayerInfoManager.h"
#include "combat/WeaponSlotButtons.h"
#include "frontend/UniversalYesNoPanel.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace combattest {

// A kind without an emitter of its own falls back to the gun's, so a weapon set to None still
// flashes.
TEST_F(CombatTest, EveryFlashKindHasItsEmitterAndTheRestFlashLikeAGun) {
    WeaponManager* w = WeaponManager::Instance();
    EXPECT_EQ(w->GetShotSFX(ShotSFXType::None), w->GunShotSfx.Get());
    EXPECT_EQ(w->GetShotSFX(ShotSFXType::Gun), w->GunShotSfx.Get());
    EXPECT_EQ(w->GetShotSFX(ShotSFXType::Laser), w->LaserShotSfx.Get());
    EXPECT_EQ(w->GetShotSFX(ShotSFXType::AlternativeLaser), w->AlternativeLaserShotSfx.Get());

    auto* muzzle = SceneObject::Create("Muzzle");
    muzzle->transform().SetPosition({3, 2, 1});
    w->StartShootSFX(muzzle->transform(), ShotSFXType::None);
    // The shared emitter itself is moved to the muzzle and emits within the call; no step is
    // needed before its particles can be counted.
    EXPECT_EQ(w->GunShotSfx->transform().position(), Vector3(3, 2, 1));
    EXPECT_GT(w->GunShotSfx->sceneObject()->GetComponentInChildren<ParticleSystem>()->particleCount(), 0);
}

class WeaponPanelTest : public ArmedHeroTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it builds the canvas in which the panel is looked up
        // below.
        ArmedHeroTest::SetUp();
        counters = SceneObject::Create("PlayerInfoManager")->AddComponent<PlayerInfoManager>();
        auto* dialog = SceneObject::Create("Dialog");
        offer = dialog->AddComponent<Game::UI::UniversalYesNoPanel>();
        offer->HeaderText = content::Label("Header", dialog, "");
        offer->MessageText = content::Label("Message", dialog, "");
        offer->YesButton = SceneObject::Create("Yes", dialog)->AddComponent<Button>();
        panel = canvas->transform().Find("ChooseWeaponPanel")->sceneObject();
    }
    // The clock's scale is global and a test may end with the panel still open, so the game is
    // resumed here to keep a stopped clock out of the next test.
    void TearDown() override { GameplayUtils::ResumeGame(); }

    // The lookup is not checked for null, so the index must belong to a slot that has a button.
    Button* SlotButton(int i) const {
        return panel->transform().Find("Slot" + std::to_string(i))->sceneObject()->GetComponent<Button>();
    }
    // Goes through the real button, so the pause and the refresh of the slots happen as they do in
    // play.
    void Open() {
        canvas->transform().Find("WeaponButton")->sceneObject()->GetComponent<Button>()->Press();
        Steps(1);
    }

    PlayerInfoManager* counters = nullptr;
    Game::UI::UniversalYesNoPanel* offer = nullptr;
    SceneObject* panel = nullptr;
};

TEST_F(WeaponPanelTest, ChoosingAWeaponClosesThePanelAndResumesTheGame) {
    Open();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(SlotButton(content::HeroSlots::Additional)->interactable());
    EXPECT_FALSE(SlotButton(content::HeroSlots::Main)->interactable()) << "an empty free slot";
    SlotButton(content::HeroSlots::Additional)->Press();
    EXPECT_EQ(weapons->CurrentWeapon()->Name, "Glock");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(WeaponPanelTest, ALockedSlotOffersItsPurchaseAndLeavesThePanelOpen) {
    Open();
    // The helper is kept across the purchase, so the later checks show that this same button was
    // updated.
    auto* helper = SlotButton(content::HeroSlots::Universal)->sceneObject()->GetComponent<UIWeaponHelper>();
    EXPECT_TRUE(helper->SlotIsLocked());
    EXPECT_EQ(helper->WeaponIcon->sprite, "LockedSlot");
    SlotButton(content::HeroSlots::Universal)->Press();
    EXPECT_TRUE(offer->IsShown());
    EXPECT_EQ(offer->HeaderText->text, "BUY SLOT?");
    EXPECT_EQ(offer->MessageText->text, "Do you realy want to buy Weapon slot for 50 gems?");
    // The offer is shown even when it cannot be paid; only the yes button is blocked.
    EXPECT_FALSE(offer->YesButton->interactable()) << "no gems";
    EXPECT_TRUE(panel->activeSelf());
    // Closed before the gems are given, so the next press raises the offer anew and weighs it
    // against the new balance.
    offer->NoClick();

    PlayerInfoManager::SetGems(60);
    SlotButton(content::HeroSlots::Universal)->Press();
    ASSERT_TRUE(offer->YesButton->interactable());
    offer->YesClick();
    // 60 gems less the price of 50.
    EXPECT_EQ(PlayerInfoManager::Gems(), 10);
    EXPECT_FALSE(helper->SlotIsLocked());
    EXPECT_EQ(helper->WeaponIcon->sprite, "EmptySlot") << "the button was refreshed after the purchase";
    // The purchase is also recorded as one owned item, not only as a change on the button.
    EXPECT_EQ(ShopManager::GetBIValue(content::ItemIds::UniversalSlot, true), 1);
    EXPECT_TRUE(panel->activeSelf());
}

} // namespace combattest
