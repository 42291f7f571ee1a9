// Equipping on the hero: the item kinds, weapons into the hero's slots, the outfit drawn on his body and
// ragdoll with its stat bonuses, the stored loadout put on again after a restart, and the player changer.

#include "HeroShopFixture.h"

#include "character/AnimationController.h"
#include "combat/AmmoManager.h"
#include "combat/JointAmmoContainer.h"
#include "foundation/ObjectRespawner.h"
#include "items/GameItemAbility.h"
#include "items/GameItemPowerUp.h"
#include "items/GarageManager.h"
#include "items/PlayerAbilityManager.h"
#include "items/SlotDialogs.h"
#include "platform/graphics/Renderer.h"

#include <functional>

namespace itemstest {
namespace {

// The two templates have empty builders, because the tests need objects of these names and not
// their contents.
constexpr const char* CapModel = "TestCapModel";
constexpr const char* CarTemplate = "TestCar";

// Adds item helpers to the hero scene, along with two views of the weapons: InSlot reads what the
// hero carries and WeaponKey what the loadout records. Equipping has to change both, so the tests
// check them side by side.
class LoadoutTest : public HeroShopTest {
protected:
    static void SetUpTestSuite() {
        // This static function hides the base one, so it must call it, or the hero and weapon
        // templates would not be registered.
        HeroShopTest::SetUpTestSuite();
        sky::Engine::RegisterTemplate(CapModel, [](sky::SceneObject&) {});
        sky::Engine::RegisterTemplate(CarTemplate, [](sky::SceneObject&) {});
    }
    void SetUp() override {
        // The ability slots are static and outlive an engine. They are emptied before the base
        // SetUp boots, so that abilities from an earlier test do not reach the new hero.
        PlayerAbilityManager::ActiveAbilities = {};
        PlayerAbilityManager::PasiveAbilities = {};
        HeroShopTest::SetUp();
    }
    GameItemWeapon* Gun(const std::string& name, int id, const char* weapon) {
        auto* gun = Add<GameItemWeapon>(name, id, ItemsTypes::Weapon);
        // The template name is what later appears in the hero's slot, so InSlot can be compared
        // with it directly.
        gun->Weapon = weapon;
        return gun;
    }
    GameItemClothes* Clothes(const std::string& name, int id, std::vector<SkinSlot> slots) {
        auto* piece = Add<GameItemClothes>(name, id, ItemsTypes::Clothes);
        piece->OccupiedSlots = std::move(slots);
        // Each piece gets a mesh of its own, named after the item. Within one run the mesh can be
        // compared by pointer; after a restart, when the pieces are made anew, by name.
        piece->SkinMesh = std::make_shared<sky::Mesh>();
        piece->SkinMesh->name = name;
        return piece;
    }
    std::string InSlot(int index) const {
        return controller->WeaponSet.Slots[static_cast<size_t>(index)].WeaponPrefab;
    }
    // Gives the item id stored for a weapon slot, 0 for a slot that has been emptied, or -1 when
    // the loadout has no entry for it.
    static int32_t WeaponKey(int index) {
        const int32_t* id =
            PlayerStoreProfile::CurrentLoadout.Weapons.Find(Loadout::KeyFromWeaponSlot(index));
        return id ? *id : -1;
    }
};

TEST_F(LoadoutTest, AFreshProfileStartsEmptyAndIsStoredAtTheFirstChange) {
    Clothes("Jacket", 11, {SkinSlot::Body});
    StartShop();
    EXPECT_TRUE(log->Contains(sky::LogLevel::Warning, "Cant find saved loadout. Creating new one."));
    const Loadout& l = PlayerStoreProfile::CurrentLoadout;
    // The skin table starts with all its keys present and set to 0, meaning nothing worn, whereas
    // the weapon table starts with no entries at all.
    ASSERT_EQ(l.Skin.entries.size(), 23u);
    for (auto& [key, id] : l.Skin.entries)
        EXPECT_EQ(id, 0) << key;
    EXPECT_TRUE(l.Weapons.entries.empty());
    // The new loadout exists in memory alone at this point; waking the shop does not write it.
    EXPECT_FALSE(BaseProfile::HasKey("Loadout"));

    stuff->EquipItem(registry->GetItem(11), false);
    // Read back from the profile and not from CurrentLoadout, which proves that equipping also
    // stored the change.
    EXPECT_EQ(*BaseProfile::GetValue<Loadout>("Loadout").Skin.Find("BodyID"), 11);
}

TEST_F(LoadoutTest, AGivenWeaponGoesIntoAFreeSlotOfItsKindWhileTheShopIsClosed) {
    GameItemWeapon* rifle = Gun("Rifle", 21, content::WeaponTemplates::Ak74);
    GameItemWeapon* shotgun = Gun("Shotgun", 22, content::WeaponTemplates::Shotgun);
    GameItemWeapon* blaster = Gun("Blaster", 23, content::WeaponTemplates::Blaster);
    auto* dialog = sky::SceneObject::Create("WeaponDialog", root)->AddComponent<WeaponDialogPanel>();
    dialog->DialogPanelTypes = {ItemsTypes::Weapon};
    auto* categories = sky::SceneObject::Create("Categories", root);
    // The shop counts as open while this object is active, so keeping it off lets the first part
    // run with the shop closed.
    categories->SetActive(false);
    StartShop();
    shop->Links.Categories = categories;
    shop->Links.DialogPanelPrefabs = {dialog};
    // Switched off after the shop's root wakes, so that the dialog is not on show before an item
    // calls for it.
    dialog->sceneObject()->SetActive(false);

    shop->Give(rifle, false);
    EXPECT_EQ(InSlot(3), content::WeaponTemplates::Ak74); // the main slot
    EXPECT_EQ(WeaponKey(3), 21);
    shop->Give(shotgun, false); // main taken: the universal slot
    EXPECT_EQ(InSlot(5), content::WeaponTemplates::Shotgun);
    // Slot 3 holds the rifle and slot 5 the shotgun by now. The blaster pushes neither out; it
    // becomes owned and nothing more.
    shop->Give(blaster, false); // no room: only owned
    EXPECT_TRUE(ShopManager::BoughtAlredy(blaster));
    EXPECT_FALSE(StuffManager::AlredyEquiped(blaster));
    // The stored copy must match the live loadout after the automatic choices, including the one
    // that equipped nothing.
    EXPECT_EQ(BaseProfile::GetValue<Loadout>("Loadout").Weapons, PlayerStoreProfile::CurrentLoadout.Weapons);

    // With the shop open the player chooses the slot.
    categories->SetActive(true);
    ASSERT_TRUE(ShopManager::IsOpen());
    // With the shop open this call does not fill a slot. It opens the dialog that handles weapons
    // with the blaster as its item, and EquipWeapon then names the slot.
    stuff->EquipItem(blaster, false);
    EXPECT_EQ(shop->currDialogPanel.Get(), dialog);
    EXPECT_EQ(dialog->currItem.Get(), blaster);
    // Slot 3 goes from 21 to 23. The rifle is not moved to another slot but ends up unequipped.
    stuff->EquipWeapon(blaster, 3, false); // into a taken slot: the rifle makes way
    EXPECT_EQ(WeaponKey(3), 23);
    EXPECT_FALSE(StuffManager::AlredyEquiped(rifle));
    // The shotgun leaves slot 5, whose entry becomes 0, and replaces the blaster in slot 3. A
    // weapon is thus never left in both places by a move.
    stuff->EquipWeapon(shotgun, 3, false); // from another slot: moved
    EXPECT_EQ(WeaponKey(5), 0);
    EXPECT_EQ(InSlot(3), content::WeaponTemplates::Shotgun);
    // Naming the slot a weapon is already in works as a toggle and empties it, both in the loadout
    // and on the hero.
    stuff->EquipWeapon(shotgun, 3, false); // its own slot: taken off
    EXPECT_EQ(WeaponKey(3), 0);
    EXPECT_TRUE(InSlot(3).empty());
    EXPECT_EQ(BaseProfile::GetValue<Loadout>("Loadout").Weapons, PlayerStoreProfile::CurrentLoadout.Weapons);

    // Applied again from the shop, an equipped weapon comes off.
    stuff->EquipWeapon(rifle, 4, false);
    // The flag decides what happens to a weapon already equipped: with true it stays in slot 4,
    // with false it is taken off.
    stuff->EquipItem(rifle, true);
    EXPECT_EQ(WeaponKey(4), 21);
    stuff->EquipItem(rifle, false);
    EXPECT_EQ(WeaponKey(4), 0);
}

TEST_F(LoadoutTest, EachKindIsAppliedByItsOwnProcedureAndAWrongClassChangesNothing) {
    auto* ammo = Add<GameItemAmmo>("Rounds", 31, ItemsTypes::PatronContainer);
    ammo->AmmoType = AmmoTypes::mm762;
    auto* cash = Add<GameItemBonus>("Cash", 32, ItemsTypes::Money);
    cash->BonusType = BonusTypes::Money;
    cash->BonusValue = 700;
    auto* gift = Add<GameItemBonus>("Gift", 33, ItemsTypes::Bonus);
    gift->BonusType = BonusTypes::Money;
    gift->BonusValue = 50;
    // Makes the gift pay out as soon as the pack hands it over, so its 50 can be seen in the money
    // count.
    gift->ShopVariables.InstantEquip = true;
    auto* pack = Add<GameItemPack>("Pack", 34, ItemsTypes::Pack);
    pack->PackedItems = {gift};
    auto* boost = Add<GameItemPowerUp>("Boost", 35, ItemsTypes::PowerUp);
    boost->RemainingDuration = 60;
    auto* car = Add<GameItemVehicle>("Car", 36, ItemsTypes::Vehicle);
    car->VehiclePrefab = CarTemplate;
    auto* garage = sky::SceneObject::Create("Garage", root)->AddComponent<GarageManager>();
    auto* respawner =
        sky::SceneObject::Create("MainRespawner", root)->AddComponent<ControlableObjectRespawner>();
    // Linked before the shop starts, because the vehicle's prefab is expected on this respawner
    // once the car is equipped.
    garage->MainRespawner = respawner;
    StartShop();

    // Pairs an item of the right class with a check of the effect its kind should have.
    struct Right {
        GameItem* item;
        std::function<bool()> applied;
    };
    // The order matters for money: cash brings it to 700, then the gift in the pack adds 50 to
    // make the expected 750.
    const Right rights[] = {
        {ammo,
         [] {
             // The ammo container must hold as many rounds as the profile says are owned, 77 after
             // the call below.
             return AmmoManager::Instance()->GetContainer(AmmoTypes::mm762)->AmmoCount() ==
                    ShopManager::GetBIValue(31, false);
         }},
        {cash, [] { return PlayerInfoManager::Money() == 700; }},
        {pack, [] { return PlayerInfoManager::Money() == 750 && ShopManager::BoughtAlredy(33); }},
        {boost, [boost] { return boost->isActive; }},
        {car,
         [respawner, car] {
             // A car leaves three traces: its id as the main vehicle in the profile, its template
             // on the respawner, and its status as equipped.
             return BaseProfile::GetValue<int32_t>("MainVehicle") == 36 &&
                    respawner->ObjectPrefab == CarTemplate && StuffManager::AlredyEquiped(car);
         }},
    };
    // Set after the shop has woken, so equipping the ammo has to carry the new amount over to the
    // container.
    ShopManager::SetBIValue(31, 77);
    for (const Right& r : rights) {
        stuff->EquipItem(r.item, false);
        EXPECT_TRUE(r.applied()) << r.item->ShopVariables.Name;
    }

    // Each kind with an item of another class: its warning, nothing applied, the loadout still stored.
    struct Wrong {
        ItemsTypes type;
        const char* message;
        sky::LogLevel level = sky::LogLevel::Warning;
    };
    // Clothes and Accessory share one message, as do Bonus and Money. None and Property have no
    // procedure and are logged as errors, not warnings.
    const Wrong wrongs[] = {
        {ItemsTypes::Weapon, "Trying to proceed unknown item as weapon."},
        {ItemsTypes::PatronContainer, "Trying to proceed unknown item as ammo."},
        {ItemsTypes::Clothes, "Trying to proceed unknown item as skin."},
        {ItemsTypes::Accessory, "Trying to proceed unknown item as skin."},
        {ItemsTypes::Ability, "Trying to proceed unknown item as ability."},
        {ItemsTypes::Pack, "Trying to proceed unknown item as ItemPack."},
        {ItemsTypes::Bonus, "Trying to proceed unknown item as bonus."},
        {ItemsTypes::Money, "Trying to proceed unknown item as bonus."},
        {ItemsTypes::PowerUp, "Trying to proceed unknown item as PowerUp."},
        {ItemsTypes::Vehicle, "Trying to proceed unknown item as vehicle."},
        {ItemsTypes::None, "Unknown item type", sky::LogLevel::Error},
        {ItemsTypes::Property, "Unknown item type", sky::LogLevel::Error},
    };
    // An accessory where clothes are expected and the reverse: the skin kinds check the exact class.
    auto* accessory = Add<GameItemAccessory>("NotClothes", 41, ItemsTypes::Clothes);
    auto* clothes = Add<GameItemClothes>("NotAccessory", 42, ItemsTypes::Accessory);
    for (const Wrong& w : wrongs) {
        // The two skin kinds get each other's class, and the remaining kinds a plain GameItem that
        // belongs to no special class.
        GameItem* item = w.type == ItemsTypes::Clothes     ? accessory
                         : w.type == ItemsTypes::Accessory ? static_cast<GameItem*>(clothes)
                                                           : Add<GameItem>("Plain", 40, w.type);
        item->Type = w.type;
        // Both pieces claim the body slot, so if one were put on by mistake its id would show up
        // under BodyID.
        accessory->OccupiedSlots = clothes->OccupiedSlots = {SkinSlot::Body};
        log->Clear();
        // Removing the stored loadout first means that finding the key again below proves this
        // very call saved it.
        BaseProfile::ClearValue("Loadout");
        stuff->EquipItem(item, false);
        EXPECT_TRUE(log->Contains(w.level, w.message)) << w.message;
        // Exactly one entry: the warning must not be followed by a second message from a later
        // step.
        EXPECT_EQ(log->entries().size(), 1u) << w.message;
        EXPECT_EQ(Worn("BodyID"), 0) << w.message;
        EXPECT_TRUE(BaseProfile::HasKey("Loadout")) << w.message;
    }
    // Still 700 + 50, so none of the wrong items paid anything out.
    EXPECT_EQ(PlayerInfoManager::Money(), 750);
}

TEST_F(LoadoutTest, TheOutfitIsDrawnOnTheHeroAndHisRagdollAndItsBonusesReachHisStats) {
    // Takes up two slots at once, which is what the arms check and the bonus sum below depend on.
    GameItemClothes* coat = Clothes("Coat", 11, {SkinSlot::Body, SkinSlot::Arms});
    coat->StatAttributes = {{StatsList::Health, 25.0f}, {StatsList::BulletsDefence, 0.1f}};
    GameItemClothes* boots = Clothes("Boots", 12, {SkinSlot::Foots});
    boots->StatAttributes = {{StatsList::Health, 5.0f}};
    auto* cap = Add<GameItemAccessory>("Cap", 13, ItemsTypes::Accessory);
    cap->OccupiedSlots = {SkinSlot::Hat};
    cap->ModelPrefab = CapModel;
    StartShop();
    StuffHelper* body = BodyRig();
    StuffHelper* ragdoll = RagdollRig();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(ragdoll, nullptr);
    // The two rigs must be different objects, or checking both in the loop would prove nothing
    // about the ragdoll.
    ASSERT_NE(body, ragdoll);
    // The bare torso and the health maximum are noted before anything is worn, to be compared
    // after the coat has gone on and come off.
    const auto defaultTorso = body->SlotRenderers.BodyRenderer->sharedMesh();
    const float health = player->Health->Max;

    for (GameItem* item : std::initializer_list<GameItem*>{coat, boots, cap})
        shop->Give(item, true); // outfit pieces are put on as they are given
    // A frame passes before the rigs and stats are checked, here and again after the coat comes
    // off.
    Steps(1);
    for (StuffHelper* rig : {body, ragdoll}) {
        EXPECT_EQ(rig->SlotRenderers.BodyRenderer->sharedMesh(), coat->SkinMesh);
        // The coat's mesh is drawn by the body renderer, its first slot; the arms it also covers
        // are hidden so that they do not show as well.
        EXPECT_FALSE(rig->SlotRenderers.ArmsRenderer->sceneObject()->activeSelf());
        EXPECT_EQ(rig->SlotRenderers.FootsRenderer->sharedMesh(), boots->SkinMesh);
        ASSERT_EQ(rig->HatPlaceholder->children().size(), 1u);
    }
    // The multi-slot coat counts once.
    UpgradeList& table = *player->stats.upgradeValues;
    // Coat 25 + boots 5 = 30. Counted once per slot, the coat would give 50 and the sum would be
    // 55.
    EXPECT_FLOAT_EQ(table.GetStatMas(StatsList::Health)->bonusvalue, 30.0f);
    EXPECT_FLOAT_EQ(player->Health->Max, health + 30.0f);
    // The bonus raises the maximum and leaves the current health where it was, so dressing does
    // not heal the hero.
    EXPECT_NEAR(player->Health->Current, health, 0.1f); // not refilled (it regenerates)

    // Equipping a worn piece again takes it off. The default torso and the arms return, and the
    // boots' 5 health points remain.
    stuff->EquipItem(coat, false);
    Steps(1);
    EXPECT_EQ(body->SlotRenderers.BodyRenderer->sharedMesh(), defaultTorso);
    EXPECT_TRUE(ragdoll->SlotRenderers.ArmsRenderer->sceneObject()->activeSelf());
    EXPECT_FLOAT_EQ(table.GetStatMas(StatsList::Health)->bonusvalue, 5.0f);
    EXPECT_FLOAT_EQ(table.GetStatMas(StatsList::BulletsDefence)->bonusvalue, 0.0f);
    EXPECT_FLOAT_EQ(player->Health->Max, health + 5.0f);
}

TEST_F(LoadoutTest, TheStoredLoadoutIsPutOnTheHeroAgainAfterARestart) {
    // Kept as a function because a restart destroys the items with the engine; the same ids must
    // exist again for the stored loadout to find them.
    catalogue = [this] {
        Gun("Rifle", 21, content::WeaponTemplates::Ak74);
        Clothes("Coat", 11, {SkinSlot::Body, SkinSlot::Arms});
        auto* cap = Add<GameItemAccessory>("Cap", 13, ItemsTypes::Accessory);
        cap->OccupiedSlots = {SkinSlot::Hat};
        cap->ModelPrefab = CapModel;
        Add<GameItemWallClimb>("Climb", 51, ItemsTypes::Ability);
    };
    // SetUp has already booted with no catalogue, so one more boot is needed to have the items
    // added.
    Restart();
    StartShop();
    stuff->EquipWeapon(static_cast<GameItemWeapon*>(registry->GetItem(21)), 4, false);
    stuff->EquipItem(registry->GetItem(11), false);
    stuff->EquipItem(registry->GetItem(13), false);
    stuff->EquipAbility(static_cast<GameItemAbility*>(registry->GetItem(51)), 2);
    // A copy and not a reference, since CurrentLoadout is static and would otherwise be compared
    // with itself.
    const Loadout before = PlayerStoreProfile::CurrentLoadout;

    Restart();
    // This table is static and survives the restart. Emptying it means the ability found in slot 2
    // below must have come from the stored loadout.
    PlayerAbilityManager::PasiveAbilities = {};
    auto* motor = hero->GetComponent<AnimationController>();
    // The new hero cannot climb yet, so the same flag being set at the end is the work of the shop
    // as it wakes.
    EXPECT_FALSE(motor->EnableClimbWalls);
    StartShop();
    Steps(1);
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons, before.Weapons);
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Skin, before.Skin);
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.PasiveSuperpowers, before.PasiveSuperpowers);
    EXPECT_EQ(InSlot(4), content::WeaponTemplates::Ak74);
    // The coat was rebuilt with a new mesh after the restart, so the name is compared and not the
    // pointer.
    EXPECT_EQ(BodyRig()->SlotRenderers.BodyRenderer->sharedMesh()->name, "Coat");
    EXPECT_EQ(RagdollRig()->SlotRenderers.BodyRenderer->sharedMesh()->name, "Coat");
    EXPECT_EQ(BodyRig()->HatPlaceholder->children().size(), 1u);
    EXPECT_EQ(PlayerAbilityManager::PasiveAbilities[2].Get(), registry->GetItem(51));
    EXPECT_TRUE(motor->EnableClimbWalls);
}

TEST_F(LoadoutTest, APlayerChangerLendsItsBodyWhileItRunsAndAnotherOneTakesOver) {
    auto* first = Add<GameItemPlayerChanger>("Suit", 61, ItemsTypes::PowerUp);
    auto* second = Add<GameItemPlayerChanger>("Armour", 62, ItemsTypes::PowerUp);
    for (GameItemPlayerChanger* c : {first, second}) {
        c->NewPlayerPrefab = content::HeroTemplates::SuperHero;
        // Six seconds of use, short enough to let the time run out at the end of the test.
        c->Duration = 6;
    }
    StartShop();
    shop->Give(first, true);
    shop->Give(second, true);
    // The comparison goes by the body's template, so two changers with the same body match and one
    // for the plain hero does not.
    EXPECT_TRUE(first->SameParametrWithOther({std::string(content::HeroTemplates::SuperHero)}));
    EXPECT_FALSE(first->SameParametrWithOther({std::string(content::HeroTemplates::Hero)}));

    // No room above the hero: no change of body.
    auto* roof = sky::SceneObject::Create("Roof");
    // The slab is 0.2 thick and centred at 1.9, so its underside is at 1.8, directly above the
    // hero at the origin.
    roof->transform().SetPosition({0, 1.9f, 0});
    roof->AddComponent<sky::BoxCollider>()->SetSize({3, 0.2f, 3});
    // A frame lets the new collider take part in the physics before the room above the hero is
    // tested; the same is done after its removal.
    Steps(1);
    EXPECT_FALSE(first->CanBeEquiped());
    EXPECT_FALSE(ShopManager::ItemAvailableForEquip(first));
    engine->DestroyImmediate(roof);
    Steps(1);
    ASSERT_TRUE(first->CanBeEquiped());
    // Death alone must block the change, which is why the room has just been shown to be free.
    player->Dead = true;
    EXPECT_FALSE(first->CanBeEquiped());
    player->Dead = false;

    shop->Equip(first, false);
    EXPECT_FALSE(players->PlayerIsDefault());
    // A Ref and not a raw pointer, because it can be tested after the object has been destroyed,
    // as is done below.
    sky::Ref<sky::SceneObject> lent = players->CurrPlayerInstance();
    EXPECT_EQ(lent->name(), std::string(content::HeroTemplates::SuperHero) + "(Clone)");
    EXPECT_TRUE(first->CanBeEquiped()); // running: it can be switched off

    shop->Equip(second, false); // the first stops, the hero takes the second's body
    EXPECT_FALSE(first->isActive);
    EXPECT_TRUE(second->isActive);
    EXPECT_FALSE(players->PlayerIsDefault());
    Steps(1);
    // The first lent body is gone once a frame has passed, not merely hidden, and the list of
    // active power-ups holds one entry.
    EXPECT_FALSE(lent);
    ASSERT_EQ(StuffManager::ActivePowerUps.size(), 1u);

    // A little over the duration of 6, so the end falls inside this stretch of about 310 frames.
    Seconds(6.2f); // its time runs out: the hero's own body is back
    EXPECT_FALSE(second->isActive);
    EXPECT_TRUE(players->PlayerIsDefault());
    EXPECT_TRUE(hero->activeSelf());
    // The original player object is current again, not a new one made to replace it.
    EXPECT_EQ(players->Player(), player);
}

} // namespace
} // namespace itemstest
