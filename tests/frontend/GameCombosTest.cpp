// Kill combos in the game scene: the hero's kills count through the registry, the meter names the hero's
// weapon, the fists' damage grows from the second kill, and a reload leaves one subscription.

#include "FrontendFixture.h"

#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "combat/ComboManager.h"
#include "combat/EffectArea.h"
#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "foundation/QualityManager.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Graphic.h"

namespace {

class GameCombosTest : public FrontendTest {
protected:
    HitEntity* Hero() const { return PlayerInteractionsManager::Find()->Player(); }
    // Reports a death straight to the registry with the hero as the last hitter, so no fight has
    // to be played out. The hero is looked up at each call, so the kill after a reload belongs to
    // the new scene's hero.
    void KillOne() {
        auto* victim = sky::SceneObject::Create("Victim")->AddComponent<HitEntity>();
        victim->LastHitOwner = Hero();
        EntityManager::Instance().OnDeath(victim);
    }
};

TEST_F(GameCombosTest, HeroKillsBuildTheFistsComboInTheGame) {
    engine->LoadScene("Game");
    Frames(5);
    ComboManager* manager = ComboManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The time allowed between kills is 90 divided by the number of pedestrians: 30 of them would
    // leave 3, 45 only 2.
    EXPECT_FLOAT_EQ(manager->MaxTimeBetweenKillsInUse(),
                    90.0f / static_cast<float>(QualityManager::CountPedestrians()));
    ASSERT_NE(Hero(), nullptr);
    Weapon* fists = Hero()->GetComponent<WeaponController>()->CurrentWeapon();
    ASSERT_NE(fists, nullptr);
    ASSERT_EQ(fists->WeaponNameInList, WeaponNameList::Fists);
    // Read before the first kill, because the combo raises the Damage field of the weapon itself.
    const float damage = fists->Damage;

    KillOne();
    Frames(2);
    KillOne();
    Frames(2);
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 2);
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 2);
    EXPECT_TRUE(manager->ComboPanel->activeSelf());
    EXPECT_EQ(manager->ComboMeterText->text, "X2 COMBO with Fists");
    EXPECT_GT(fists->Damage, damage);

    // The street fire burns as authored.
    auto* fire = sky::FindObjectOfType<DamageOverTimeArea>();
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->IsActive());
    EXPECT_NE(fire->AffectedLayers, 0);
    EXPECT_FLOAT_EQ(fire->GetComponent<sky::SphereCollider>()->radius(), 1.5f);

    // Counted while the first scene's subscribers are in place. A manager that stayed subscribed
    // after the reload would make the second count larger.
    const int listeners = EntityManager::Instance().PlayerKillEvent.Count();
    engine->LoadScene("Game");
    Frames(5);
    EXPECT_EQ(EntityManager::Instance().PlayerKillEvent.Count(), listeners);
    KillOne();
    Frames(2);
    // One kill gives 1, so the two kills made before the reload are not carried over.
    EXPECT_EQ(ComboManager::Instance()->OverallComboInfo().ComboMultiplier, 1);
}

} // namespace
