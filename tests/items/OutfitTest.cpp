// Outfit pieces in the loadout: replacing pieces frees every slot of what they replace, the drawing on a rig
// (clothes on their main region, defaults where the loadout leaves a piece's slots empty, accessories once at
// their main point), and the super-power slots with the pieces that go with them.

#include "ItemsFixture.h"

#include "content/Content.h"
#include "content/items/Outfits.h"
#include "items/GameItemAbility.h"
#include "items/PlayerAbilityManager.h"
#include "items/PlayerStoreProfile.h"
#include "items/SlotDialogs.h"
#include "items/StuffHelper.h"
#include "platform/graphics/Renderer.h"

#include <memory>

namespace itemstest {
namespace {

constexpr const char* BraceletModel = "TestBraceletModel";

// Counts its switches; the slot kind comes from the test.
struct CountingAbility : GameItemAbility {
    int enables = 0, disables = 0;
    void Enable() override { ++enables; }
    void Disable() override { ++disables; }
};

class OutfitTest : public ItemsTest {
protected:
    static void SetUpTestSuite() {
        content::RegisterAll();
        sky::Engine::RegisterTemplate(BraceletModel, [](sky::SceneObject&) {});
    }
    void SetUp() override {
        ItemsTest::SetUp();
        // Slots hold whatever is left from another test's scene until loaded again.
        PlayerAbilityManager::ActiveAbilities = {};
        PlayerAbilityManager::PasiveAbilities = {};
        PlayerStoreProfile::CurrentLoadout = Loadout::New();
    }

    template <class T> T* Piece(const std::string& name, int id, std::vector<SkinSlot> slots) {
        T* piece = Add<T>(name, id);
        piece->Type = std::is_base_of_v<GameItemClothes, T> ? ItemsTypes::Clothes : ItemsTypes::Accessory;
        piece->OccupiedSlots = std::move(slots);
        if constexpr (std::is_base_of_v<GameItemClothes, T>) {
            piece->SkinMesh = std::make_shared<sky::Mesh>();
            piece->SkinMesh->name = name;
        }
        return piece;
    }
    CountingAbility* Power(const std::string& name, int id, bool active) {
        auto* a = Add<CountingAbility>(name, id);
        a->Type = ItemsTypes::Ability;
        a->IsActive = active;
        return a;
    }
    // A bare body with the skeleton's head and left arm, and the outfit rig on it.
    StuffHelper* Rig() {
        auto* body = sky::SceneObject::Create("Dummy");
        sky::SceneObject* bone = body;
        for (const char* name : {"metarig", "hips", "spine", "chest", "neck", "head", "head_end"})
            bone = sky::SceneObject::Create(name, bone);
        bone = body->FindPath("metarig/hips/spine/chest");
        for (const char* name : {"shoulder.L", "upper_arm.L", "forearm.L", "hand.L"})
            bone = sky::SceneObject::Create(name, bone);
        content::AddOutfitRig(*body, body);
        return body->GetComponent<StuffHelper>();
    }
    static int32_t Worn(const char* key) { return *PlayerStoreProfile::CurrentLoadout.Skin.Find(key); }
    static Loadout Stored() { return BaseProfile::GetValue<Loadout>("Loadout"); }
};

TEST_F(OutfitTest, APieceReplacedInOneSlotComesOffWholeWithItsAccessoriesAndPowers) {
    auto* bracelet = Piece<GameItemAccessory>("Bracelet", 10, {SkinSlot::LeftBracelet});
    auto* jacket = Piece<GameItemClothes>("Jacket", 11, {SkinSlot::Body, SkinSlot::Forearms});
    jacket->RelatedAccesories = {bracelet};
    auto* glove = Piece<GameItemClothes>("Glove", 12, {SkinSlot::Hands});
    auto* suit = Piece<GameItemClothes>("Suit", 13, {SkinSlot::Body, SkinSlot::Arms});
    CountingAbility* jacketPower = Power("JacketPower", 20, true);
    jacket->RelatedAbilitys = {jacketPower};
    StartShop();
    StuffManager* stuff = StuffManager::Instance();

    stuff->EquipItem(jacket, false);
    stuff->EquipItem(glove, false);
    stuff->EquipAbility(jacketPower, 1);
    EXPECT_EQ(Worn("BodyID"), 11);
    EXPECT_EQ(Worn("ForearmsID"), 11);
    EXPECT_EQ(Worn("LeftBraceletID"), 10); // the jacket's bracelet came with it
    EXPECT_TRUE(StuffManager::AlredyEquiped(bracelet));

    stuff->EquipItem(suit, false);
    const Loadout stored = Stored();
    for (const Loadout* l : {static_cast<const Loadout*>(&PlayerStoreProfile::CurrentLoadout), &stored}) {
        EXPECT_EQ(*l->Skin.Find("BodyID"), 13);
        EXPECT_EQ(*l->Skin.Find("ArmsID"), 13);
        EXPECT_EQ(*l->Skin.Find("ForearmsID"), 0);
        EXPECT_EQ(*l->Skin.Find("LeftBraceletID"), 0);
        EXPECT_EQ(*l->Skin.Find("HandsID"), 12);
        EXPECT_EQ(l->ActiveSuperpowers, (std::vector<int32_t>{0, 0, 0}));
    }
    EXPECT_EQ(jacketPower->disables, 1);
    EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(jacketPower));
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.GetEquipedSkinIDs(), (std::vector<int32_t>{13, 12}));

    // Applying a worn piece again takes it off, unless only putting on is asked for.
    stuff->EquipItem(suit, true);
    EXPECT_EQ(Worn("ArmsID"), 13);
    stuff->EquipItem(suit, false);
    EXPECT_EQ(Worn("BodyID"), 0);
    EXPECT_EQ(Worn("ArmsID"), 0);
    EXPECT_EQ(Worn("HandsID"), 12);
}

TEST_F(OutfitTest, TakingOffAPieceLeavesASlotAnotherPieceTookSince) {
    auto* cape = Piece<GameItemClothes>("Cape", 11, {SkinSlot::ExternalBody});
    auto* coat = Piece<GameItemClothes>("Coat", 12, {SkinSlot::ExternalBody, SkinSlot::Body});
    CountingAbility* flight = Power("Flight", 20, true);
    flight->RelatedSkins = {cape};
    StartShop();
    StuffManager* stuff = StuffManager::Instance();

    stuff->EquipAbility(flight, 0); // the cape comes with flight
    EXPECT_EQ(Worn("ExternalBodyID"), 11);
    stuff->EquipItem(coat, false); // and goes for the coat
    stuff->UnequipAbility(flight, true);
    // Flight no longer takes the coat half off.
    EXPECT_EQ(Worn("ExternalBodyID"), 12);
    EXPECT_EQ(Worn("BodyID"), 12);
}

TEST_F(OutfitTest, SuperPowersGoToSlotsOfTheirKindAndBringTheirPieces) {
    auto* gloves = Piece<GameItemClothes>("Gloves", 11, {SkinSlot::Hands});
    auto* boots = Piece<GameItemClothes>("Boots", 12, {SkinSlot::Foots});
    CountingAbility* fly = Power("Fly", 20, true);
    CountingAbility* rope = Power("Rope", 21, true);
    CountingAbility* climb = Power("Climb", 22, false);
    CountingAbility* run = Power("Run", 23, false);
    climb->RelatedSkins = {gloves, boots};
    run->RelatedSkins = {boots};
    // The dialog the shop shows for a super-power that is in no slot.
    auto* dialog = sky::SceneObject::Create("SuperpowerDialog", root)->AddComponent<ShopDialogPanel>();
    dialog->DialogPanelTypes = {ItemsTypes::Ability};
    dialog->sceneObject()->SetActive(false);
    auto* placeholder = sky::SceneObject::Create("DialogPlaceholder", root);
    placeholder->SetActive(false);
    StartShop();
    shop->Links.DialogPanelPrefabs = {dialog};
    shop->Links.DialogPanelPlaceholder = placeholder;
    StuffManager* stuff = StuffManager::Instance();

    stuff->EquipItem(fly, false);
    EXPECT_EQ(shop->currDialogPanel.Get(), dialog);
    EXPECT_EQ(dialog->currItem.Get(), fly);
    EXPECT_TRUE(dialog->sceneObject()->activeSelf());
    EXPECT_TRUE(placeholder->activeSelf());
    dialog->Deinit();
    EXPECT_FALSE(dialog->sceneObject()->activeSelf());
    EXPECT_FALSE(placeholder->activeSelf());

    stuff->EquipAbility(fly, 2);
    stuff->EquipAbility(rope, 2); // an occupied slot: its ability is switched off
    stuff->EquipAbility(climb, 4);
    stuff->EquipAbility(run, 0);
    EXPECT_EQ(fly->disables, 1);
    EXPECT_EQ(rope->enables, 1);
    EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(fly));
    EXPECT_EQ(PlayerAbilityManager::GetSlotIndex(rope), 2);
    EXPECT_EQ(PlayerAbilityManager::GetSlotIndex(climb), 4);
    EXPECT_EQ(PlayerAbilityManager::PasiveAbilities[0].Get(), run);
    EXPECT_EQ(Stored().ActiveSuperpowers, (std::vector<int32_t>{0, 0, 21}));
    EXPECT_EQ(Stored().PasiveSuperpowers, (std::vector<int32_t>{23, 0, 0, 0, 22}));
    EXPECT_EQ(Worn("HandsID"), 11);
    EXPECT_EQ(Worn("FootsID"), 12);

    // Off from the shop: the gloves go with it, the boots stay for the other power that lists them.
    stuff->EquipItem(climb, false);
    EXPECT_EQ(climb->disables, 1);
    EXPECT_EQ(Worn("HandsID"), 0);
    EXPECT_EQ(Worn("FootsID"), 12);
    EXPECT_EQ(Stored().PasiveSuperpowers, (std::vector<int32_t>{23, 0, 0, 0, 0}));

    // Read back from the store into emptied slots; each filled slot is switched on again.
    PlayerAbilityManager::ActiveAbilities = {};
    PlayerAbilityManager::PasiveAbilities = {};
    PlayerStoreProfile::LoadLoadout();
    PlayerAbilityManager::LoadAbilities();
    PlayerAbilityManager::EnableEbilities();
    EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[2].Get(), rope);
    EXPECT_EQ(PlayerAbilityManager::PasiveAbilities[0].Get(), run);
    EXPECT_EQ(rope->enables, 2);
    EXPECT_EQ(run->enables, 2);
    EXPECT_EQ(climb->enables, 1);
}

TEST_F(OutfitTest, ClothesDrawOnTheirMainRegionAndTheDefaultsWhereTheLoadoutLeavesThemEmpty) {
    auto* coat = Piece<GameItemClothes>("Coat", 11, {SkinSlot::Body, SkinSlot::Arms});
    auto* socks = Piece<GameItemClothes>("Socks", 12, {SkinSlot::Shins});
    StartShop();
    StuffHelper* rig = Rig();
    auto* shirt = Piece<GameItemClothes>("Shirt", 0, {SkinSlot::Body});
    auto* sleeves = Piece<GameItemClothes>("Sleeves", 0, {SkinSlot::Arms});
    auto* face = Piece<GameItemClothes>("Face", 0, {SkinSlot::Face});
    face->HideByDefault = true;
    auto* trousers = Piece<GameItemClothes>("Trousers", 0, {SkinSlot::Thighs, SkinSlot::Shins});
    rig->DefaultClotheses = {shirt, sleeves, face, trousers};
    const SlotRenderer& r = rig->SlotRenderers;
    auto shown = [](const sky::Ref<sky::SkinnedMeshRenderer>& renderer) {
        return renderer->sceneObject()->activeSelf();
    };
    StuffManager& stuff = *StuffManager::Instance();

    Loadout loadout = Loadout::New();
    loadout.Skin.Set("BodyID", 11);
    loadout.Skin.Set("ArmsID", 11);
    loadout.Skin.Set("LowerLegsID", 12);
    stuff.UpdateClothes(rig, &loadout);
    EXPECT_EQ(r.BodyRenderer->sharedMesh(), coat->SkinMesh);
    EXPECT_TRUE(shown(r.BodyRenderer));
    EXPECT_FALSE(shown(r.ArmsRenderer));
    EXPECT_FALSE(shown(r.FaceRenderer));
    EXPECT_EQ(r.ShinsRenderer->sharedMesh(), socks->SkinMesh);
    // The trousers cover the shins too, which the socks hold: they are not drawn at all.
    EXPECT_NE(r.ThighsRenderer->sharedMesh(), trousers->SkinMesh);

    loadout = Loadout::New();
    stuff.UpdateClothes(rig, &loadout);
    EXPECT_EQ(r.BodyRenderer->sharedMesh(), shirt->SkinMesh);
    EXPECT_EQ(r.ArmsRenderer->sharedMesh(), sleeves->SkinMesh);
    EXPECT_TRUE(shown(r.ArmsRenderer));
    EXPECT_EQ(r.ThighsRenderer->sharedMesh(), trousers->SkinMesh);
    EXPECT_FALSE(shown(r.ShinsRenderer));
}

TEST_F(OutfitTest, AnAccessoryIsDrawnOnceAtItsMainPointAndARedrawLeavesOneCopy) {
    auto* bracelet = Piece<GameItemAccessory>("Bracelet", 10, {SkinSlot::LeftBracelet, SkinSlot::LeftPalm});
    bracelet->ModelPrefab = BraceletModel;
    Piece<GameItemAccessory>("Glasses", 11, {SkinSlot::Glass}); // no model
    StartShop();
    StuffHelper* rig = Rig();
    sky::SceneObject* wrist = rig->LeftBraceletPlaceholder.Get();
    sky::SceneObject* palm = rig->LeftPalmPlaceholder.Get();
    ASSERT_NE(wrist, nullptr);
    ASSERT_NE(palm, nullptr);
    EXPECT_EQ(wrist->parent()->name(), "forearm.L");
    EXPECT_EQ(rig->GetPlaceholder(SkinSlot::Hat)->parent()->name(), "head_end");
    EXPECT_EQ(rig->RightBraceletPlaceholder.Get(), nullptr); // no right arm on this body
    EXPECT_EQ(rig->LeftForeArm.Get(), wrist->parent());
    EXPECT_EQ(rig->RightForeArm.Get(), nullptr);
    // The shop dummy's rig copies the points; with no right bracelet point there is no weapon spot.
    PreviewStuffHelper* preview = rig->CreatePreviewStuffHelper();
    EXPECT_EQ(preview->LeftBraceletPlaceholder.Get(), wrist);
    EXPECT_EQ(preview->DefaultClotheses, rig->DefaultClotheses);
    EXPECT_EQ(preview->PreviewWeaponPlaceholder.Get(), nullptr);
    StuffManager& stuff = *StuffManager::Instance();

    Loadout loadout = Loadout::New();
    loadout.Skin.Set("LeftBraceletID", 10);
    loadout.Skin.Set("LeftPalmID", 10);
    loadout.Skin.Set("GlassID", 11);
    stuff.UpdateAllAccesories(rig, &loadout);
    stuff.UpdateAllAccesories(rig, &loadout);
    engine->Frame(0.02f);
    ASSERT_EQ(wrist->children().size(), 1u);
    EXPECT_EQ(wrist->children()[0]->name(), std::string(BraceletModel) + "(Clone)");
    EXPECT_EQ(wrist->children()[0]->transform().localPosition(), sky::Vec3::zero);
    EXPECT_TRUE(palm->children().empty());
    EXPECT_TRUE(log->Contains(sky::LogLevel::Error, "Accesorry model doesn't exist."));

    loadout.Skin.Set("LeftBraceletID", 0);
    stuff.UpdateAllAccesories(rig, &loadout);
    engine->Frame(0.02f);
    EXPECT_TRUE(wrist->children().empty());
}

} // namespace
} // namespace itemstest
