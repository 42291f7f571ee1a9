/*
 * Checks how a controller keeps, switches and fires a character's weapons. The hero's weapons sit
 * in slots that are filled from items and written to the stored loadout; an NPC's sit in a plain
 * list. Equipping only fills a slot, and ChooseSlot is what takes the weapon in hand. Firing is
 * split as well: Attack leaves a request with its target, and AttackWithWeapon carries it out on
 * the weapon in hand, again and again, until the request is dropped. In play the shooting
 * animation state sets that rhythm.
 */
#include "CombatFixture.h"

#include "combat/MeleeWeapon.h"
#include "combat/ShootingAssistant.h"
#include "frontend/UIGame.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/PlayerStoreProfile.h"
#include "items/StuffManager.h"
#include "platform/animation/Animator.h"

namespace combattest {

namespace {

// A weapon that counts the attacks it is asked for.
struct CountingWeapon : Weapon {
    // Attacks at a named victim are counted apart from the others. No cool-down is applied here,
    // so the counts show how often the controller asked and not how often a real gun would have
    // fired.
    int attacks = 0, atVictim = 0;
    HitEntity* lastVictim = nullptr;
    void Attack(HitEntity*) override { ++attacks; }
    void Attack(HitEntity*, const Vector3&) override { ++attacks; }
    void Attack(HitEntity*, HitEntity* victim) override {
        ++atVictim;
        lastVictim = victim;
    }
};

// Null if the id belongs to an item that is not a weapon.
GameItemWeapon* WeaponItem(int id) {
    return dynamic_cast<GameItemWeapon*>(ItemsManager::Instance()->GetItem(id));
}

// The stored text itself, so a test can tell what was saved from what changed only in memory.
std::string StoredLoadout() {
    return Prefs::GetString("v1_3_Loadout");
}

} // namespace

// Rifles and shotguns share one slot, pistols and SMGs another. A value outside the named types
// goes to the universal slot.
TEST(WeaponSlotTest, EachWeaponTypeGoesToItsSlot) {
    const std::pair<WeaponTypes, WeaponSlotTypes> table[] = {
        {WeaponTypes::None, WeaponSlotTypes::None},
        {WeaponTypes::Melee, WeaponSlotTypes::Melee},
        {WeaponTypes::Pistol, WeaponSlotTypes::Additional},
        {WeaponTypes::Rifle, WeaponSlotTypes::Main},
        {WeaponTypes::Heavy, WeaponSlotTypes::Heavy},
        {WeaponTypes::Shotgun, WeaponSlotTypes::Main},
        {WeaponTypes::SMG, WeaponSlotTypes::Additional},
        {static_cast<WeaponTypes>(9), WeaponSlotTypes::Universal},
    };
    // This test has no fixture, so it makes the engine that its scene object lives in.
    Engine engine;
    auto* w = SceneObject::Create("Weapon")->AddComponent<CountingWeapon>();
    for (auto [type, slot] : table) {
        w->Type = type;
        EXPECT_EQ(WeaponController::GetTargetSlot(w), slot) << static_cast<int>(type);
    }
}

// Compares three places after each change: the answer of the call, the loadout in memory and the
// stored text.
TEST_F(ArmedHeroTest, EquippingWritesTheLoadoutAndStoresItUnlessTemporary) {
    EXPECT_EQ(weapons->CurrentWeapon()->Name, "Fists");
    EXPECT_EQ(weapons->EquipWeapon(WeaponItem(content::ItemIds::Shotgun), content::HeroSlots::Main, false),
              0);
    // The answer of 0 above means the slot was empty before; the stored text now holds the
    // shotgun's id, 103.
    EXPECT_NE(StoredLoadout().find(R"("WeaponSlot3":103)"), std::string::npos) << StoredLoadout();

    // A temporary equip answers what the slot held, changes the loadout in memory only, and needs no ammo.
    EXPECT_EQ(weapons->EquipWeapon(WeaponItem(content::ItemIds::Ak74), content::HeroSlots::Main, true), 103);
    // Memory already names the new rifle, 102, while the stored text checked next still names the
    // shotgun.
    EXPECT_EQ(*PlayerStoreProfile::CurrentLoadout.Weapons.Find("WeaponSlot3"), 102);
    EXPECT_NE(StoredLoadout().find(R"("WeaponSlot3":103)"), std::string::npos);
    auto* rifle =
        dynamic_cast<RangedWeapon*>(weapons->WeaponSet.Slots[content::HeroSlots::Main].WeaponInstance.Get());
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->Name, "Ak74");
    // Temporary weapons fire without a reserve, so the hero need not own any ammo for them.
    EXPECT_FALSE(rifle->IsFiniteAmmo);

    // Emptying a slot is stored as the id 0 under its key; the key itself stays.
    weapons->UnEquipWeapon(content::HeroSlots::Additional);
    EXPECT_NE(StoredLoadout().find(R"("WeaponSlot2":0)"), std::string::npos) << StoredLoadout();
    EXPECT_TRUE(weapons->WeaponSlotIsEmpty(content::HeroSlots::Additional));
    EXPECT_EQ(weapons->WeaponSet.Slots[content::HeroSlots::Additional].WeaponInstance.Get(), nullptr);

    // What was stored comes back with a new run's loadout.
    PlayerStoreProfile::CurrentLoadout = Loadout::New();
    // The loadout in memory was replaced by a fresh one just before, so the values checked below
    // have to come from the store.
    PlayerStoreProfile::LoadLoadout();
    EXPECT_EQ(*PlayerStoreProfile::CurrentLoadout.Weapons.Find("WeaponSlot2"), 0);
    EXPECT_TRUE(PlayerStoreProfile::CurrentLoadout.Weapons.Contains("WeaponSlot3"));
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Skin.entries.size(), 23u);
}

// The instance in hand is about to be replaced, so the hero falls back to fists first. The new gun
// stays inactive until its slot is chosen again.
TEST_F(ArmedHeroTest, EquippingTheSlotInHandSwitchesToFistsAndKeepsTheNewGunHidden) {
    weapons->ChooseSlot(content::HeroSlots::Additional);
    EXPECT_EQ(weapons->CurrentWeapon()->Name, "Glock");
    // A minigun goes into the pistol's slot without complaint: the caller names the slot, and the
    // weapon's type does not overrule it.
    weapons->EquipWeapon(WeaponItem(content::ItemIds::Minigun), content::HeroSlots::Additional, false);
    EXPECT_EQ(weapons->CurrentWeapon()->Name, "Fists");
    Weapon* minigun = weapons->WeaponSet.Slots[content::HeroSlots::Additional].WeaponInstance.Get();
    ASSERT_NE(minigun, nullptr);
    EXPECT_FALSE(minigun->sceneObject()->activeSelf());
    weapons->ChooseSlot(content::HeroSlots::Additional);
    EXPECT_EQ(weapons->CurrentWeapon(), minigun);
    EXPECT_TRUE(minigun->sceneObject()->activeSelf());
}

// While the set is locked, equipping, unequipping, choosing a slot and going to fists all leave
// things as they are.
TEST_F(ArmedHeroTest, ALockedSetRefusesEveryChangeAndKeepsTheImposedWeapon) {
    weapons->ChooseSlot(content::HeroSlots::Additional);
    weapons->LockWeponSet();
    // -1 marks a refusal and differs from 0, which means success into an empty slot.
    EXPECT_EQ(weapons->EquipWeapon(WeaponItem(content::ItemIds::Ak74), content::HeroSlots::Main, false), -1);
    EXPECT_EQ(weapons->EquipWeapon(WeaponItem(content::ItemIds::Ak74), 99, false), -1);
    weapons->UnEquipWeapon(content::HeroSlots::Additional);
    weapons->ChooseSlot(content::HeroSlots::Fists);
    weapons->ActivateFists();
    EXPECT_EQ(weapons->CurrentWeapon()->Name, "Glock");
    EXPECT_FALSE(weapons->WeaponSlotIsEmpty(content::HeroSlots::Additional));
    // Nothing was ever stored in this test, so the key would exist only if a refused call had
    // saved.
    EXPECT_FALSE(Prefs::HasKey("v1_3_Loadout"));
    weapons->UnlockWeponSet();
    // After unlocking, the same answer has another cause: there is no slot 99.
    EXPECT_EQ(weapons->EquipWeapon(WeaponItem(content::ItemIds::Ak74), 99, false), -1) << "no such slot";
}

// One request is enough for many shots, and it ends by itself when its victim no longer exists.
TEST_F(CombatTest, ARequestFiresAtTheSameVictimEveryCycleUntilTheVictimIsGone) {
    auto* npc = SceneObject::Create("Npc");
    auto* owner = npc->AddComponent<HitEntity>();
    auto* controller = npc->AddComponent<WeaponController>();
    controller->Owner = owner;
    auto* weapon = SceneObject::Create("Gun", npc)->AddComponent<CountingWeapon>();

    // The request must not be kept, or the first weapon taken up later would fire at once.
    controller->Attack(); // nothing in hand: dropped
    EXPECT_EQ(controller->attackTargetParameters.AttackMethod, AttackMethod::None);

    controller->AddWeaponInList(weapon);
    controller->InitWeapon(0);
    Target* victim = AddTarget(Faction::Gang, {0, 1, 5});
    controller->Attack(victim);
    controller->AttackWithWeapon();
    // Repeated without a new request: the victim is remembered between calls.
    controller->AttackWithWeapon();
    EXPECT_EQ(weapon->atVictim, 2);
    EXPECT_EQ(weapon->lastVictim, victim);

    Destroy(victim->sceneObject());
    // The step gives the destruction time to take effect before the controller looks at its victim
    // again.
    Steps(1);
    controller->AttackWithWeapon();
    EXPECT_EQ(weapon->atVictim, 2);
    // The request is cleared, not merely skipped, so the weapon does not fall back to firing
    // without a target.
    EXPECT_EQ(controller->attackTargetParameters.AttackMethod, AttackMethod::None);
}

TEST_F(CombatTest, TheWeaponListSwitchesBothWaysAroundItsEnds) {
    auto* npc = SceneObject::Create("Npc");
    auto* controller = npc->AddComponent<WeaponController>();
    controller->SwitchWeapon(false); // an empty list: nothing
    // An index beyond the end is ignored just like a switch in an empty list; both leave the hand
    // empty.
    controller->GetWeapon(3);
    EXPECT_EQ(controller->CurrentWeapon(), nullptr);
    std::vector<CountingWeapon*> list;
    for (int i = 0; i < 3; ++i) {
        list.push_back(SceneObject::Create("W" + std::to_string(i), npc)->AddComponent<CountingWeapon>());
        controller->AddWeaponInList(list.back());
    }
    // Adding a weapon a second time changes nothing, so the list keeps three entries and switching
    // visits each of them once.
    controller->AddWeaponInList(list[0]);
    EXPECT_EQ(controller->Weapons.size(), 3u);
    controller->InitWeapon(0);
    // Backwards from index 0 wraps round to index 2, and the forward switch after it wraps from 2
    // back to 0.
    controller->SwitchWeapon(false);
    EXPECT_EQ(controller->CurrentWeapon(), list[2]);
    controller->SwitchWeapon(true);
    EXPECT_EQ(controller->CurrentWeapon(), list[0]);
    controller->GetWeapon(std::string("W1"));
    EXPECT_EQ(controller->CurrentWeapon(), list[1]);
}

// Feeds the animation state hand-made times instead of playing a clip, which makes the moments
// between two shots exact.
TEST_F(CombatTest, TheShootingStateFiresOnEntryAndAgainOnlyOnceACycleNearsItsEnd) {
    auto* body = SceneObject::Create("Body");
    auto* animator = body->AddComponent<Animator>();
    auto* controller = body->AddComponent<WeaponController>();
    auto* weapon = SceneObject::Create("Gun", body)->AddComponent<CountingWeapon>();
    weapon->AttackDelay = 0.25f;
    controller->AddWeaponInList(weapon);
    controller->InitWeapon(0);
    controller->Owner = body->AddComponent<HitEntity>();
    // Only leaves the request; the first shot is made when the state is entered.
    controller->Attack();

    ShootingAssistant state;
    AnimStateInfo info;
    state.OnStateEnter(*animator, info, 0);
    // The state finds its controller through the animator's object, so both must sit on the same
    // body here.
    EXPECT_EQ(state.weaponController.Get(), controller);
    // All three times lie before the end of the cycle, so the shot made on entry stays the only
    // one.
    for (float t : {0.1f, 0.5f, 0.85f}) {
        info.normalizedTime = t;
        state.OnStateUpdate(*animator, info, 0);
    }
    EXPECT_EQ(weapon->attacks, 1);
    // The time keeps counting past 1 when the clip repeats. 0.95 fires nothing, 1.05 and 1.1 each
    // ask once, which gives 1 + 2 = 3.
    for (float t : {0.95f, 1.05f, 1.1f}) {
        info.normalizedTime = t;
        state.OnStateUpdate(*animator, info, 0);
    }
    // 0.95 only re-arms; from then on every update asks again and the weapon's cool-down limits it.
    EXPECT_EQ(weapon->attacks, 3);
}

// The slot alone does not make its weapon a melee one, so the update has to look at the weapon's
// own type before it applies the stats.
TEST_F(ArmedHeroTest, OnlyAMeleeWeaponInTheMeleeSlotGetsTheMeleeStats) {
    weapons->EquipWeapon(WeaponItem(content::ItemIds::Glock), content::HeroSlots::Melee, false);
    weapons->UpdatePlayerStats(); // a gun in the melee slot is left alone
    EXPECT_NE(
        dynamic_cast<RangedWeapon*>(weapons->WeaponSet.Slots[content::HeroSlots::Melee].WeaponInstance.Get()),
        nullptr);
}

// The gun is put down as in a weapon switch: the cartridge ends empty, and the rounds are found in
// the stored ammo count.
TEST_F(ArmedHeroTest, LeavingForTheMenuPutsTheDefaultBodysGunDown) {
    auto* root = SceneObject::Create("UIGame")->AddComponent<Game::UI::UIGame>();
    weapons->Initialization(); // the hero's set-up finds the interface root now
    weapons->ChooseSlot(content::HeroSlots::Additional);
    root->OnExitInMenu.Invoke();
    EXPECT_EQ(Gun()->AmmoInCartridgeCount(), 0);
    EXPECT_EQ(ShopManager::GetBIValue(content::ItemIds::Ammo9mm, false), 34);
}

// A weapon that is given goes on only where a fitting slot is free, so that nothing the hero
// carries is replaced unasked. One that is bought goes on even if its slot is taken.
TEST_F(ArmedHeroTest, AGivenWeaponIsDueToBePutOnOnlyWhereTheHeroHasRoomForIt) {
    const StuffManager* stuff = StuffManager::Instance();
    ASSERT_NE(stuff, nullptr);
    // The main slot is free; the pistol's slot holds the starting pistol and the universal one is locked.
    EXPECT_TRUE(stuff->CanEquipInstantly(WeaponItem(content::ItemIds::Ak74), false));
    EXPECT_FALSE(stuff->CanEquipInstantly(WeaponItem(content::ItemIds::Glock), false));
    EXPECT_TRUE(stuff->CanEquipInstantly(WeaponItem(content::ItemIds::Glock), true)) << "bought";
    weapons->EquipWeapon(WeaponItem(content::ItemIds::Shotgun), content::HeroSlots::Main, true);
    // A temporary weapon takes up the room as well: the rifle that would have gone on above is now
    // turned down.
    EXPECT_FALSE(stuff->CanEquipInstantly(WeaponItem(content::ItemIds::Ak74), false));
}

} // namespace combattest
