/*
 * Builds the shop: a registry of items grouped under category objects, the managers that sell and
 * hand them out, and the shop screen. Category functions make one object per ware through Item,
 * which fills in the shared shop data, and then set what is particular to the kind. Items refer to
 * each other by pointers looked up by id, so packs and outfit links are made after the items they
 * name. The whole tree is built under an inactive root, which BuildShop activates once the shop
 * manager has its registry and icons.
 */
#include "content/items/ItemCatalogue.h"

#include "character/PlayerManager.h"
#include "combat/WeaponController.h"
#include "content/combat/Weapons.h"
#include "content/controls/ControlsLayout.h"
#include "content/items/Outfits.h"
#include "content/items/ShopPanels.h"
#include "content/items/ShopRoom.h"
#include "content/scenes/SceneKit.h"
#include "items/GameItem.h"
#include "items/GameItemAbility.h"
#include "items/GameItemPowerUp.h"
#include "items/ItemsManager.h"
#include "items/SalesManager.h"
#include "items/ShopManager.h"
#include "items/StuffManager.h"
#include "platform/core/Engine.h"

#include <string>
#include <vector>

using sky::SceneObject;

namespace content {

namespace {

// Shop data in the order the catalogue tables read best: name, price, currency, icon, description.
struct Ware {
    const char* name;
    // In money or in gems, as `gems` says: 500 with false is 500 money, 40 with true is 40 gems.
    // Category headers pass 0, as they are only headings.
    int price;
    bool gems;
    const char* icon;
    const char* description;
};

// The base of every item here; T needs the GameItem members ID, Type and ShopVariables. Whatever
// isn't set here, such as MaxAmount or the preview fields, keeps the class's default until the
// caller changes it. The object is named after the ware, but Find goes by `id`, which therefore
// has to be unique.
template <class T> T* Item(SceneObject* parent, int id, ItemsTypes type, const Ware& w) {
    SceneObject* o = SceneObject::Create(w.name, parent);
    T* item = o->AddComponent<T>();
    item->ID = id;
    item->Type = type;
    item->ShopVariables.Name = w.name;
    item->ShopVariables.price = w.price;
    item->ShopVariables.gemPrice = w.gems;
    item->ShopVariables.ItemIcon = w.icon;
    item->ShopVariables.Description = w.description;
    return item;
}

// A category header of the shop: the object its wares sit under.
SceneObject* Category(SceneObject* registry, int id, ItemsTypes type, const char* name, const char* icon) {
    // The header is a GameItem itself, and isDivision tells it apart from a ware. Find sees
    // headers too, so an item must not reuse a category's id.
    GameItem* header = Item<GameItem>(registry, id, type, {name, 0, false, icon, ""});
    header->ShopVariables.isDivision = true;
    return header->sceneObject();
}

template <class T>
T* Ability(SceneObject* category, int id, const Ware& w, bool active, PreviewAnimType pose) {
    T* item = Item<T>(category, id, ItemsTypes::Ability, w);
    // True for the three powers that get a button on the controls (flight, rope and kick), false
    // for the shields, the sky rope, the landings and wall climbing.
    item->IsActive = active;
    item->PreviewVariables.CameraPosition = PreviewCameraPositions::Wardrobe;
    item->PreviewVariables.DummyPosition = PreviewDummyPositions::Wardrobe;
    item->PreviewVariables.PreviewAnimation = pose;
    return item;
}

// Wares that are a template (vehicles, hero bodies) are sold only once their template is authored.
bool Authored(const char* templateName) {
    // Asked at the moment the shop is built, so a template has to be registered with the engine
    // before BuildShop runs; one that arrives later doesn't bring its ware back.
    return sky::Engine::Get().FindTemplate(templateName) != nullptr;
}

// The button of a power on the on-foot controls. It stays hidden until the power is in a slot.
SceneObject* PowerButton(SceneObject* gameCanvas, const char* name) {
    SceneObject* button = ControlButton(gameCanvas, name);
    // ControlButton gives null while the controls aren't built. The null is passed on and the item
    // is left without a button, so the controls have to be built before the shop.
    if (button) button->SetActive(false);
    return button;
}

void Weapons(SceneObject* registry) {
    using A = PreviewAnimType;
    SceneObject* c = Category(registry, ItemIds::Weapons, ItemsTypes::Weapon, "Weapons", "Icons/Weapons");
    struct Entry {
        int id;
        Ware ware;
        const char* weapon;
        // Chosen per row because weapons share poses: the blaster is held like the rifle, and the
        // rocket launcher uses the minigun's pose.
        PreviewAnimType pose;
    };
    const Entry entries[] = {
        {ItemIds::Glock,
         {"Glock", 500, false, "Icons/Glock", "A light pistol."},
         WeaponTemplates::Glock,
         A::Pistol},
        {ItemIds::Ak74,
         {"Ak74", 2500, false, "Icons/Ak74", "An assault rifle."},
         WeaponTemplates::Ak74,
         A::Rifle},
        {ItemIds::Shotgun,
         {"Shotgun", 1800, false, "Icons/Shotgun", "Devastating up close."},
         WeaponTemplates::Shotgun,
         A::Shotgun},
        {ItemIds::Minigun,
         {"Minigun", 9000, false, "Icons/Minigun", "Spins up, then never stops."},
         WeaponTemplates::Minigun,
         A::Minigun},
        {ItemIds::Blaster,
         {"Blaster", 6000, false, "Icons/Blaster", "Fires energy drawn from your stamina."},
         WeaponTemplates::Blaster,
         A::Rifle},
        {ItemIds::RocketLauncher,
         {"Rocket launcher", 12000, false, "Icons/RocketLauncher",
          "One rocket at a time, and what a rocket."},
         WeaponTemplates::RocketLauncher,
         A::Minigun},
    };
    // Weapons are listed without asking Authored, unlike vehicles and power-ups, so every row
    // makes an item whatever templates exist. The template name is used twice: as the item's
    // Weapon and as the source of its preview model.
    for (const Entry& e : entries) {
        auto* w = Item<GameItemWeapon>(c, e.id, ItemsTypes::Weapon, e.ware);
        w->Weapon = e.weapon;
        w->PreviewVariables.PreviewModel = PreviewModelOf(e.weapon, {0.08f, 0.2f, 0.7f}, true);
        w->PreviewVariables.PreviewAnimation = e.pose;
    }
}

void Ammunition(SceneObject* registry) {
    SceneObject* c = Category(registry, ItemIds::Ammunition, ItemsTypes::PatronContainer, "Ammunition",
                              "Icons/Ammunition");
    struct Entry {
        int id;
        Ware ware;
        AmmoTypes kind;
        // Cartridges in one purchase. At list price, buying the 9mm row twice costs 200 and yields
        // 68 rounds.
        int perStack;
    };
    const Entry entries[] = {
        {ItemIds::Ammo9mm,
         {"9mm rounds", 100, false, "Icons/Ammo9mm", "Rounds for the pistol."},
         AmmoTypes::mm9,
         34},
        {ItemIds::Ammo762,
         {"7.62 rounds", 200, false, "Icons/Ammo762", "Rounds for the rifle."},
         AmmoTypes::mm762,
         60},
        {ItemIds::Ammo12,
         {"12 gauge shells", 150, false, "Icons/Ammo12", "Shells for the shotgun."},
         AmmoTypes::cal12,
         12},
        {ItemIds::Ammo556,
         {"5.56 belt", 400, false, "Icons/Ammo556", "A belt for the minigun."},
         AmmoTypes::NATO556mm,
         150},
        {ItemIds::Rockets,
         {"Rockets", 600, false, "Icons/Rockets", "Rockets for the launcher."},
         AmmoTypes::Rocket,
         4},
    };
    for (const Entry& e : entries) {
        auto* a = Item<GameItemAmmo>(c, e.id, ItemsTypes::PatronContainer, e.ware);
        a->AmmoType = e.kind;
        // One purchase is one stack of cartridges, as often as the player likes.
        a->ShopVariables.PerStackAmount = e.perStack;
        // Zero stands for no upper limit. The other repeatable wares, the power-ups and the cash
        // and experience bonuses, use the same value.
        a->ShopVariables.MaxAmount = 0;
        // Ammunition is shown on the counter without the dummy, so it has no dummy position and no
        // pose.
        a->PreviewVariables.DummyPosition = PreviewDummyPositions::None;
        a->PreviewVariables.CameraPosition = PreviewCameraPositions::Сounter;
        a->PreviewVariables.ItemPosition = PreviewItemPositions::Сounter;
        a->PreviewVariables.PreviewAnimation = PreviewAnimType::None;
    }
}

// A power and its upgrades are separate items of the same class. The base item of flight and of
// the rope carries the button; an upgrade sets one flag and has its own id, price and currency.
// Ability returns the new item, so the flag can be set in the same expression.
void Abilities(SceneObject* registry, SceneObject* gameCanvas) {
    using A = PreviewAnimType;
    SceneObject* c =
        Category(registry, ItemIds::Superpowers, ItemsTypes::Ability, "Superpowers", "Icons/Superpowers");
    auto* fly = Ability<GameItemFly>(
        c, ItemIds::SuperFly,
        {"Super Flight", 5000, false, "Icons/SuperFlight", "Take off and fly over the city."}, true,
        A::IronFly);
    fly->FlyButton = PowerButton(gameCanvas, "Fly");
    Ability<GameItemFly>(
        c, ItemIds::BlastShield,
        {"Blast Shield", 40, true, "Icons/BlastShield", "Explosions can't knock you out of the sky."}, false,
        A::IronFly)
        ->ExplosionInvulnerInFly = true;
    Ability<GameItemFly>(
        c, ItemIds::ImpactShield,
        {"Impact Shield", 40, true, "Icons/ImpactShield", "Crashing into things in flight won't stop you."},
        false, A::IronFly)
        ->CollisionInvulnerInFly = true;
    auto* rope = Ability<GameItemRope>(
        c, ItemIds::Rope,
        {"Rope", 2000, false, "Icons/Rope", "Shoot a rope to pull yourself to walls, or drag things."}, true,
        A::ShootRope);
    rope->ShotRopeButton = PowerButton(gameCanvas, "ShootRope");
    Ability<GameItemRope>(c, ItemIds::SkyRope,
                          {"Sky Rope", 3000, false, "Icons/SkyRope", "Use the rope while flying."}, false,
                          A::ShootRope)
        ->UseInFly = true;
    auto* kick = Ability<GameItemSuperKick>(
        c, ItemIds::SuperKick,
        {"Super Kick", 4000, false, "Icons/SuperKick", "One kick sends anyone flying."}, true, A::SuperKick);
    kick->KickButton = PowerButton(gameCanvas, "SuperKick");
    // Hero Landing sets no flag: the plain item is the landing itself, and Landing Blast is the
    // same class with the explosion switched on.
    Ability<GameItemSuperLanding>(
        c, ItemIds::HeroLanding,
        {"Hero Landing", 2500, false, "Icons/HeroLanding", "Land from any height on your feet."}, false,
        A::SuperLanding);
    Ability<GameItemSuperLanding>(
        c, ItemIds::LandingBlast,
        {"Landing Blast", 60, true, "Icons/LandingBlast", "Hero landings shake the ground around you."},
        false, A::SuperLanding)
        ->SuperLandingExplosion = true;
    Ability<GameItemWallClimb>(
        c, ItemIds::WallClimb,
        {"Wall Climb", 1500, false, "Icons/WallClimb", "Run up the walls of buildings."}, false,
        A::ClimbWalls);
}

void PowerUps(SceneObject* registry) {
    struct Entry {
        int id;
        Ware ware;
        // Template name of the body the player changes into. It decides whether the row is sold at
        // all and also gives the preview model.
        const char* body;
        int duration;
        int64_t cooldown;
        PreviewCameraPositions camera;
    };
    const Entry entries[] = {
        {ItemIds::RobotSuit,
         {"Robot Suit", 80, true, "Icons/RobotSuit", "Become a robot that turns into a car, for a while."},
         ItemTemplates::RobotHero,
         120,
         900,
         PreviewCameraPositions::GarageRobot},
        {ItemIds::SuperSuit,
         {"Super Suit", 50, true, "Icons/SuperSuit", "Fly, and land with a blast, for a while."},
         ItemTemplates::SuperHero,
         90,
         600,
         PreviewCameraPositions::Wardrobe},
    };
    // The category is made by the first row that passes the check, so with no template authored
    // the shop gets no empty heading. If only the super suit's body exists, the robot row is
    // skipped, and the header is created on the second row and holds one ware.
    SceneObject* c = nullptr;
    for (const Entry& e : entries) {
        if (!Authored(e.body)) continue;
        if (!c) c = Category(registry, ItemIds::PowerUps, ItemsTypes::PowerUp, "Power-ups", "Icons/PowerUps");
        auto* changer = Item<GameItemPlayerChanger>(c, e.id, ItemsTypes::PowerUp, e.ware);
        changer->NewPlayerPrefab = e.body;
        changer->Duration = e.duration;
        changer->Cooldawn = e.cooldown;
        changer->ShopVariables.MaxAmount = 0;
        changer->PreviewVariables.CameraPosition = e.camera;
        changer->PreviewVariables.DummyPosition = PreviewDummyPositions::None;
        changer->PreviewVariables.PreviewModel = PreviewModelOf(e.body, {0.6f, 1.8f, 0.4f});
    }
}

// The meaning of `value` depends on `bonus`: for VIP it is the level, for Money and EXP the amount
// gained, and the weapon slot passes 1. Every bonus gets InstantEquip, as packs do.
GameItemBonus* Bonus(SceneObject* c, int id, ItemsTypes type, const Ware& w, BonusTypes bonus, int value) {
    auto* item = Item<GameItemBonus>(c, id, type, w);
    item->BonusType = bonus;
    item->BonusValue = value;
    item->ShopVariables.InstantEquip = true;
    item->PreviewVariables.DummyPosition = PreviewDummyPositions::None;
    item->PreviewVariables.CameraPosition = PreviewCameraPositions::Сounter;
    item->PreviewVariables.ItemPosition = PreviewItemPositions::Сounter;
    return item;
}

void Bonuses(SceneObject* registry) {
    SceneObject* c = Category(registry, ItemIds::Bonuses, ItemsTypes::Bonus, "Bonuses", "Icons/Bonuses");
    // The hero's universal weapon slot: bought from the weapon dialog's locked slot, never listed.
    Bonus(c, ItemIds::UniversalSlot, ItemsTypes::Bonus,
          {"Weapon slot", 50, true, "Icons/WeaponSlot", "One more weapon to carry."}, BonusTypes::WeaponSlot,
          1)
        ->ShopVariables.HideInShop = true;
    // VIP levels, each bought once; a level is only offered while the player is below it.
    const Ware vip[] = {
        {"VIP 1", 50, true, "Icons/Vip1", "More money and experience from everything."},
        {"VIP 2", 120, true, "Icons/Vip2", "Even more money and experience."},
        {"VIP 3", 250, true, "Icons/Vip3", "A bigger share of money and experience."},
        {"VIP 4", 500, true, "Icons/Vip4", "A much bigger share of money and experience."},
        {"VIP 5", 1000, true, "Icons/Vip5", "The biggest share of money and experience."},
    };
    // The ids are computed, so the five VIP ids must be consecutive numbers starting at Vip1. For
    // level 3 the id is Vip1 + 2, the row is vip[2], "VIP 3" at 250 gems, and the bonus value is
    // 3. The rows must therefore stay in the order of the levels, and the loop's limit must match
    // their number.
    for (int level = 1; level <= 5; ++level)
        Bonus(c, ItemIds::Vip1 - 1 + level, ItemsTypes::Bonus, vip[level - 1], BonusTypes::VIP, level)
            ->PreviewVariables.PreviewAnimation = PreviewAnimType::ShowMeThatShit;
    // Cash and experience, as often as the player likes.
    for (GameItemBonus* repeatable : {
             // The three items are made left to right as the list is formed, and the loop then
             // lifts the limit on each. The cash wares have type Money and the boost has type
             // Bonus, though all sit in one category. The amounts in the descriptions are plain
             // text and must be kept equal to the last argument, as "10 000" is to 10000.
             Bonus(c, ItemIds::CashPile, ItemsTypes::Money,
                   {"Pile of Cash", 10, true, "Icons/CashPile", "10 000 in cash."}, BonusTypes::Money, 10000),
             Bonus(c, ItemIds::CashCase, ItemsTypes::Money,
                   {"Case of Cash", 40, true, "Icons/CashCase", "50 000 in cash."}, BonusTypes::Money, 50000),
             Bonus(c, ItemIds::ExpBoost, ItemsTypes::Bonus,
                   {"Experience Boost", 15, true, "Icons/ExpBoost", "1000 experience at once."},
                   BonusTypes::EXP, 1000),
         })
        repeatable->ShopVariables.MaxAmount = 0;
}

// Walks the whole registry on each call and returns the first item with the id, so a duplicate id
// would hide the later item. The `true` includes inactive objects, which matters because the tree
// is inactive while it is built. An unknown id gives null, which callers have to allow for.
GameItem* Find(SceneObject* registry, int id) {
    for (GameItem* i : registry->GetComponentsInChildren<GameItem>(true))
        if (i->ID == id) return i;
    return nullptr;
}

// Clothes draw on the body's region renderers; the first slot is the one whose renderer shows the piece.
void Clothes(SceneObject* registry) {
    using S = SkinSlot;
    SceneObject* c = Category(registry, ItemIds::Clothes, ItemsTypes::Clothes, "Clothes", "Icons/Clothes");
    struct Entry {
        int id;
        Ware ware;
        // The regions the piece takes up. The list must not be empty, since `front()` is called on
        // it, and its order counts: the boots, with ExternalFoots first, get a mesh shaped for
        // that region and not for Foots.
        std::vector<SkinSlot> slots;
        sky::Color color;
        // May be empty, as for the cargo pants and the climbing gloves. Each value is on its
        // stat's own scale: 0.05 for a defence, but 10 for Health.
        std::vector<StatAttribute> stats;
        PreviewAnimType pose;
    };
    const Entry entries[] = {
        {ItemIds::LeatherJacket,
         {"Leather Jacket", 3000, false, "Icons/LeatherJacket", "Tough leather over body and arms."},
         {S::Body, S::Arms},
         {0.3f, 0.2f, 0.1f, 1},
         {{StatsList::BulletsDefence, 0.05f}},
         PreviewAnimType::Body},
        {ItemIds::ArmouredSuit,
         {"Armoured Suit", 60, true, "Icons/ArmouredSuit", "Plates from the shoulders to the knees."},
         {S::Body, S::Arms, S::Forearms, S::Thighs},
         {0.35f, 0.38f, 0.4f, 1},
         {{StatsList::BulletsDefence, 0.1f}, {StatsList::ExplosionsDefence, 0.1f}},
         PreviewAnimType::Body},
        {ItemIds::TrenchCoat,
         {"Trench Coat", 4500, false, "Icons/TrenchCoat", "A long coat, with a hat to match."},
         {S::ExternalBody},
         {0.55f, 0.45f, 0.3f, 1},
         {{StatsList::EnergyDefence, 0.05f}},
         PreviewAnimType::Body},
        {ItemIds::CargoPants,
         {"Cargo Pants", 1200, false, "Icons/CargoPants", "Pockets all the way down."},
         {S::Thighs, S::Shins},
         {0.3f, 0.35f, 0.2f, 1},
         {},
         PreviewAnimType::Legs},
        {ItemIds::CombatBoots,
         {"Combat Boots", 900, false, "Icons/CombatBoots", "High boots for rough landings."},
         {S::ExternalFoots, S::Foots},
         {0.1f, 0.1f, 0.1f, 1},
         {{StatsList::Health, 10.0f}},
         PreviewAnimType::Legs},
        {ItemIds::ClimbingGloves,
         {"Climbing Gloves", 500, false, "Icons/ClimbingGloves", "Grip for running up walls."},
         {S::Hands},
         {0.2f, 0.2f, 0.2f, 1},
         {},
         PreviewAnimType::Hands},
    };
    for (const Entry& e : entries) {
        auto* piece = Item<GameItemClothes>(c, e.id, ItemsTypes::Clothes, e.ware);
        piece->OccupiedSlots = e.slots;
        piece->StatAttributes = e.stats;
        sky::Vector3 center, size;
        // Fills `center` and `size` from the first slot alone. The armoured suit occupies four
        // slots, yet its mesh is sized from Body, because a single renderer shows the piece.
        RegionBox(e.slots.front(), center, size);
        piece->SkinMesh = OutfitMesh(e.ware.name, center, size);
        piece->SkinMaterials = {OutfitMaterial(e.color)};
        piece->PreviewVariables.CameraPosition = PreviewCameraPositions::Wardrobe;
        piece->PreviewVariables.DummyPosition = PreviewDummyPositions::Wardrobe;
        piece->PreviewVariables.PreviewAnimation = e.pose;
    }
}

// Accessories sit on an attachment point of the body's skeleton: the one of their first slot.
void Accessories(SceneObject* registry) {
    using S = SkinSlot;
    SceneObject* c =
        Category(registry, ItemIds::Accessories, ItemsTypes::Accessory, "Accessories", "Icons/Accessories");
    struct Entry {
        int id;
        Ware ware;
        // The first slot is the attachment point, and further ones are only occupied: the bracelet
        // sits on LeftBracelet and takes up LeftPalm as well.
        std::vector<SkinSlot> slots;
        const char* model;
        // Set per row because the pieces worn on the head use WardrobeHead, while the bracelet
        // uses Wardrobe.
        PreviewCameraPositions camera;
    };
    const Entry entries[] = {
        {ItemIds::Cap,
         {"Cap", 300, false, "Icons/Cap", "Keeps the sun out."},
         {S::Hat},
         AccessoryModels::Cap,
         PreviewCameraPositions::WardrobeHead},
        {ItemIds::Fedora,
         {"Fedora", 700, false, "Icons/Fedora", "A classic hat."},
         {S::Hat},
         AccessoryModels::Fedora,
         PreviewCameraPositions::WardrobeHead},
        {ItemIds::Sunglasses,
         {"Sunglasses", 400, false, "Icons/Sunglasses", "Dark lenses."},
         {S::Glass},
         AccessoryModels::Sunglasses,
         PreviewCameraPositions::WardrobeHead},
        {ItemIds::GoldBracelet,
         {"Gold Bracelet", 20, true, "Icons/GoldBracelet", "Gold from the wrist to the fingers."},
         {S::LeftBracelet, S::LeftPalm},
         AccessoryModels::GoldBracelet,
         PreviewCameraPositions::Wardrobe},
        {ItemIds::HeroMask,
         {"Hero Mask", 1500, false, "Icons/HeroMask", "Nobody will know it's you."},
         {S::Mask},
         AccessoryModels::HeroMask,
         PreviewCameraPositions::WardrobeHead},
    };
    for (const Entry& e : entries) {
        auto* piece = Item<GameItemAccessory>(c, e.id, ItemsTypes::Accessory, e.ware);
        piece->OccupiedSlots = e.slots;
        piece->ModelPrefab = e.model;
        piece->PreviewVariables.CameraPosition = e.camera;
        piece->PreviewVariables.DummyPosition = PreviewDummyPositions::Wardrobe;
        piece->PreviewVariables.PreviewAnimation = PreviewAnimType::Braslet;
    }
}

// The links between pieces and powers: the coat comes with its hat, wall climbing with the gloves (and
// the gloves taken off take wall climbing with them).
void LinkOutfits(SceneObject* registry) {
    // Find may return null, and a dynamic_cast of null is null too, as it is for an item of
    // another class. One check per pair therefore covers both cases, and a missing piece just
    // leaves its link out.
    auto* coat = dynamic_cast<GameItemClothes*>(Find(registry, ItemIds::TrenchCoat));
    auto* fedora = dynamic_cast<GameItemAccessory*>(Find(registry, ItemIds::Fedora));
    if (coat && fedora) coat->RelatedAccesories = {fedora};
    auto* gloves = dynamic_cast<GameItemClothes*>(Find(registry, ItemIds::ClimbingGloves));
    auto* climb = dynamic_cast<GameItemAbility*>(Find(registry, ItemIds::WallClimb));
    if (gloves && climb) {
        // Linked in both directions, since each side has to lead to the other: the gloves bring
        // the ability, and the ability knows which skin it depends on. The coat's link goes one
        // way; the fedora gets no pointer back to it.
        gloves->RelatedAbilitys = {climb};
        climb->RelatedSkins = {gloves};
    }
}

void Packs(SceneObject* registry) {
    // Packs hold pointers to items already in the registry, not copies. The lookups aren't
    // checked: an id that isn't registered yet would put a null in the pack, so Bonuses and
    // Abilities must run before this.
    auto item = [registry](int id) { return Find(registry, id); };
    SceneObject* c = Category(registry, ItemIds::Packs, ItemsTypes::Pack, "Packs", "Icons/Packs");
    auto* starter = Item<GameItemPack>(
        c, ItemIds::StarterPack, ItemsTypes::Pack,
        {"Starter Pack", 60, true, "Icons/StarterPack", "The rope and a pile of cash to begin with."});
    starter->PackedItems = {item(ItemIds::Rope), item(ItemIds::CashPile)};
    auto* hero = Item<GameItemPack>(
        c, ItemIds::HeroPack, ItemsTypes::Pack,
        {"Hero Pack", 150, true, "Icons/HeroPack", "Flight, wall climbing and hero landings together."});
    // Bought one by one, these powers cost 5000 + 1500 + 2500 = 9000 money at list price; the pack
    // asks for gems instead.
    hero->PackedItems = {item(ItemIds::SuperFly), item(ItemIds::WallClimb), item(ItemIds::HeroLanding)};
    for (GameItemPack* pack : {starter, hero}) {
        pack->ShopVariables.InstantEquip = true;
        pack->PreviewVariables.DummyPosition = PreviewDummyPositions::None;
        pack->PreviewVariables.CameraPosition = PreviewCameraPositions::Сounter;
        pack->PreviewVariables.ItemPosition = PreviewItemPositions::Сounter;
    }
}

void Vehicles(SceneObject* registry) {
    SceneObject* c = nullptr;
    struct Entry {
        // Garage itself is the category's id, so the vehicles count from Garage + 1. The numbers
        // are fixed per row: a vehicle skipped for want of a template leaves its id unused, and
        // the others keep theirs.
        int id;
        Ware ware;
        const char* prefab;
        // Becomes the ware's playerLvl, the player level it is tied to: 1 for the bicycle, 10 for
        // the mech.
        int level;
    };
    const Entry entries[] = {
        {ItemIds::Garage + 1,
         {"Bicycle", 500, false, "Icons/Bicycle", "Quiet, cheap and good on the sidewalk."},
         ItemTemplates::Bicycle,
         1},
        {ItemIds::Garage + 2,
         {"Motorcycle", 6000, false, "Icons/Motorcycle", "Fast through the traffic."},
         ItemTemplates::Motorcycle,
         2},
        {ItemIds::Garage + 3,
         {"Sports Car", 15000, false, "Icons/SportCar", "The fastest thing on four wheels."},
         ItemTemplates::SportCar,
         3},
        {ItemIds::Garage + 4,
         {"Helicopter", 150, true, "Icons/Helicopter", "Armed, and above the traffic."},
         ItemTemplates::Helicopter,
         5},
        {ItemIds::Garage + 5,
         {"Tank", 250, true, "Icons/Tank", "Nothing stands in its way."},
         ItemTemplates::Tank,
         8},
        {ItemIds::Garage + 6,
         {"Mech Walker", 300, true, "Icons/Mech", "A walking gun platform."},
         ItemTemplates::Mech,
         10},
    };
    for (const Entry& e : entries) {
        if (!Authored(e.prefab)) continue;
        // As with the power-ups, the heading appears only with the first vehicle whose template is
        // authored.
        if (!c) c = Category(registry, ItemIds::Garage, ItemsTypes::Vehicle, "Garage", "Icons/Garage");
        auto* v = Item<GameItemVehicle>(c, e.id, ItemsTypes::Vehicle, e.ware);
        v->VehiclePrefab = e.prefab;
        v->ShopVariables.playerLvl = e.level;
        v->PreviewVariables.PreviewModel = PreviewModelOf(e.prefab, {2.0f, 1.5f, 4.5f});
        v->PreviewVariables.CameraPosition = PreviewCameraPositions::Garage;
        v->PreviewVariables.DummyPosition = PreviewDummyPositions::None;
        v->PreviewVariables.ItemPosition = PreviewItemPositions::Garage;
        v->PreviewVariables.PreviewAnimation = PreviewAnimType::None;
    }
}

void Properties(SceneObject* registry) {
    SceneObject* c =
        Category(registry, ItemIds::Properties, ItemsTypes::Property, "Properties", "Icons/Properties");
    struct Entry {
        int id;
        Ware ware;
        // A time span as text, with the days before a dot when there are some: "02:00:00" is two
        // hours and "1.00:00:00" is one day.
        const char* period;
        int income;
    };
    const Entry entries[] = {
        {ItemIds::Diner,
         {"Corner Diner", 20000, false, "Icons/Diner", "Pays 500 every hour."},
         "01:00:00",
         500},
        {ItemIds::Workshop,
         {"Car Workshop", 60000, false, "Icons/Workshop", "Pays 2000 every two hours."},
         "02:00:00",
         2000},
        {ItemIds::OfficeTower,
         {"Office Tower", 400, true, "Icons/OfficeTower", "Pays 20 gems every day."},
         "1.00:00:00",
         20},
    };
    // At list price the diner earns back its 20000 after 40 payments of 500, which takes 40 hours;
    // the workshop needs 30 payments of 2000, or 60 hours. The descriptions repeat the period and
    // the income as plain text, so the three have to be changed together.
    for (const Entry& e : entries) {
        auto* p = Item<GameItemProperty>(c, e.id, ItemsTypes::Property, e.ware);
        p->Period = e.period;
        p->Income = e.income;
        p->PreviewVariables.DummyPosition = PreviewDummyPositions::None;
        p->PreviewVariables.PreviewAnimation = PreviewAnimType::None;
    }
}

} // namespace

SceneObject* BuildShop(SceneObject* gameCanvas) {
    SceneObject* root = InactiveRoot("Shop");
    SceneObject* registry = SceneObject::Create("ItemsManager", root);
    registry->AddComponent<ItemsManager>();
    // The order matters where items look each other up. Packs needs the results of Bonuses and
    // Abilities; LinkOutfits needs Abilities, Clothes and Accessories; the hero's universal slot,
    // set after them, needs Bonuses. A wrong order fails without a message: a pack gets null
    // entries, a link is left out, and the slot is left with no item to unlock it.
    Weapons(registry);
    Ammunition(registry);
    Bonuses(registry);
    Abilities(registry, gameCanvas);
    PowerUps(registry);
    Packs(registry);
    Vehicles(registry);
    Properties(registry);
    Clothes(registry);
    Accessories(registry);
    LinkOutfits(registry);

    // The hero, placed before the shop, learns which item unlocks his universal weapon slot before the shop
    // puts his stored weapons on.
    if (const PlayerManager* players = PlayerManager::Find())
        if (WeaponController* weapons = players->DefaultWeaponController())
            if (weapons->WeaponSet.HasSlot(HeroSlots::Universal))
                weapons->WeaponSet.Slots[HeroSlots::Universal].BuyToUnlock =
                    Find(registry, ItemIds::UniversalSlot);

    auto* sales = SceneObject::Create("SalesManager", root)->AddComponent<SalesManager>();
    sales->SalesText = {"-10%", "-20%", "-30%"};
    SceneObject::Create("StuffManager", root)->AddComponent<StuffManager>();
    AddShopListsGenerator(root);
    // Last: it wakes the registry, reads the owned amounts and draws the day's sales.
    auto* shop = SceneObject::Create("ShopManager", root)->AddComponent<ShopManager>();
    ShopManager::Icons& icons = shop->ShopIcons;
    icons.Money = "Icons/Money";
    icons.MoneyColor = sky::Color(0.45f, 0.9f, 0.35f, 1.0f);
    icons.Gems = "Icons/Gems";
    icons.GemColor = sky::Color(0.4f, 0.75f, 1.0f, 1.0f);
    icons.LockedSlotSprite = "LockedSlot";
    icons.ShopCategoryOn = sky::Color(1.0f, 0.85f, 0.2f, 1.0f);
    icons.ShopCategoryOff = sky::Color(0.25f, 0.25f, 0.3f, 1.0f);
    icons.ShopItemOn = sky::Color(1.0f, 0.85f, 0.2f, 1.0f);
    // 8 percent larger than the Off scale of 1.0, so an item in the On state stands out by size as
    // well as by colour.
    icons.ShopItemBackScaleOn = sky::Vector3(1.08f);
    icons.ShopItemOff = sky::Color(0.2f, 0.2f, 0.25f, 1.0f);
    icons.ShopItemBackScaleOff = sky::Vector3(1.0f);
    icons.AvailablePriceColor = sky::Color::White();
    icons.NotAvailablePriceColor = sky::Color(0.95f, 0.25f, 0.2f, 1.0f);
    // The shop reaches its wares through this object, so it has to be set before the root is
    // activated.
    shop->GameItemsHierarhy = registry;
    // Comes after the icons and the registry are set, so the screen is handed a manager whose
    // fields are already filled.
    PlaceShopScreen(root, shop);
    // The tree has stayed inactive until here, and this call wakes its components with the fields
    // they now have. A field set after it would come too late for code that runs on waking. The
    // caller receives a root that is already active.
    root->SetActive(true);
    return root;
}

} // namespace content
