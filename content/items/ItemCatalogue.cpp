#include "content/items/ItemCatalogue.h"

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
    int price;
    bool gems;
    const char* icon;
    const char* description;
};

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
    GameItem* header = Item<GameItem>(registry, id, type, {name, 0, false, icon, ""});
    header->ShopVariables.isDivision = true;
    return header->sceneObject();
}

template <class T>
T* Ability(SceneObject* category, int id, const Ware& w, bool active, PreviewAnimType pose) {
    T* item = Item<T>(category, id, ItemsTypes::Ability, w);
    item->IsActive = active;
    item->PreviewVariables.CameraPosition = PreviewCameraPositions::Wardrobe;
    item->PreviewVariables.DummyPosition = PreviewDummyPositions::Wardrobe;
    item->PreviewVariables.PreviewAnimation = pose;
    return item;
}

// Wares that are a template (vehicles, hero bodies) are sold only once their template is authored.
bool Authored(const char* templateName) {
    return sky::Engine::Get().FindTemplate(templateName) != nullptr;
}

// The button of a power on the on-foot controls.
SceneObject* ControlButton(SceneObject* gameCanvas, const char* name) {
    SceneObject* panel = gameCanvas ? gameCanvas->FindDeep("OnFootControls") : nullptr;
    return panel ? panel->FindChild(name) : nullptr;
}

void Abilities(SceneObject* registry, SceneObject* gameCanvas) {
    using A = PreviewAnimType;
    SceneObject* c = Category(registry, 100, ItemsTypes::Ability, "Superpowers", "Icons/Superpowers");
    auto* fly = Ability<GameItemFly>(
        c, 101, {"Super Flight", 5000, false, "Icons/SuperFlight", "Take off and fly over the city."}, true,
        A::IronFly);
    fly->FlyButton = ControlButton(gameCanvas, "Fly");
    Ability<GameItemFly>(
        c, 102, {"Blast Shield", 40, true, "Icons/BlastShield", "Explosions can't knock you out of the sky."},
        false, A::IronFly)
        ->ExplosionInvulnerInFly = true;
    Ability<GameItemFly>(
        c, 103,
        {"Impact Shield", 40, true, "Icons/ImpactShield", "Crashing into things in flight won't stop you."},
        false, A::IronFly)
        ->CollisionInvulnerInFly = true;
    auto* rope = Ability<GameItemRope>(
        c, 104,
        {"Rope", 2000, false, "Icons/Rope", "Shoot a rope to pull yourself to walls, or drag things."}, true,
        A::ShootRope);
    rope->ShotRopeButton = ControlButton(gameCanvas, "ShootRope");
    Ability<GameItemRope>(c, 105, {"Sky Rope", 3000, false, "Icons/SkyRope", "Use the rope while flying."},
                          false, A::ShootRope)
        ->UseInFly = true;
    auto* kick = Ability<GameItemSuperKick>(
        c, 106, {"Super Kick", 4000, false, "Icons/SuperKick", "One kick sends anyone flying."}, true,
        A::SuperKick);
    kick->KickButton = ControlButton(gameCanvas, "SuperKick");
    Ability<GameItemSuperLanding>(
        c, 107, {"Hero Landing", 2500, false, "Icons/HeroLanding", "Land from any height on your feet."},
        false, A::SuperLanding);
    Ability<GameItemSuperLanding>(
        c, 108,
        {"Landing Blast", 60, true, "Icons/LandingBlast", "Hero landings shake the ground around you."},
        false, A::SuperLanding)
        ->SuperLandingExplosion = true;
    Ability<GameItemWallClimb>(
        c, 109, {"Wall Climb", 1500, false, "Icons/WallClimb", "Run up the walls of buildings."}, false,
        A::ClimbWalls);
}

void PowerUps(SceneObject* registry) {
    if (!Authored(ItemTemplates::RobotHero)) return;
    SceneObject* c = Category(registry, 200, ItemsTypes::PowerUp, "Power-ups", "Icons/PowerUps");
    auto* robot = Item<GameItemPlayerChanger>(
        c, 201, ItemsTypes::PowerUp,
        {"Robot Suit", 80, true, "Icons/RobotSuit", "Become a robot that turns into a car, for a while."});
    robot->NewPlayerPrefab = ItemTemplates::RobotHero;
    robot->Duration = 120;
    robot->Cooldawn = 900;
    robot->ShopVariables.MaxAmount = 0;
    robot->PreviewVariables.CameraPosition = PreviewCameraPositions::GarageRobot;
    robot->PreviewVariables.DummyPosition = PreviewDummyPositions::None;
    robot->PreviewVariables.PreviewModel = ItemTemplates::RobotHero;
}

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

std::vector<GameItemBonus*> Bonuses(SceneObject* registry) {
    std::vector<GameItemBonus*> out;
    SceneObject* c = Category(registry, 300, ItemsTypes::Bonus, "Bonuses", "Icons/Bonuses");
    // VIP levels, each bought once; a level is only offered while the player is below it.
    const Ware vip[] = {
        {"VIP 1", 50, true, "Icons/Vip1", "More money and experience from everything."},
        {"VIP 2", 120, true, "Icons/Vip2", "Even more money and experience."},
        {"VIP 3", 250, true, "Icons/Vip3", "A bigger share of money and experience."},
        {"VIP 4", 500, true, "Icons/Vip4", "A much bigger share of money and experience."},
        {"VIP 5", 1000, true, "Icons/Vip5", "The biggest share of money and experience."},
    };
    for (int level = 1; level <= 5; ++level)
        out.push_back(Bonus(c, 300 + level, ItemsTypes::Bonus, vip[level - 1], BonusTypes::VIP, level));
    for (auto* b : out)
        b->PreviewVariables.PreviewAnimation = PreviewAnimType::ShowMeThatShit;
    out.push_back(Bonus(c, 306, ItemsTypes::Money,
                        {"Pile of Cash", 10, true, "Icons/CashPile", "10 000 in cash."}, BonusTypes::Money,
                        10000));
    out.push_back(Bonus(c, 307, ItemsTypes::Money,
                        {"Case of Cash", 40, true, "Icons/CashCase", "50 000 in cash."}, BonusTypes::Money,
                        50000));
    out.push_back(Bonus(c, 308, ItemsTypes::Bonus,
                        {"Experience Boost", 15, true, "Icons/ExpBoost", "1000 experience at once."},
                        BonusTypes::EXP, 1000));
    for (size_t i = out.size() - 3; i < out.size(); ++i)
        out[i]->ShopVariables.MaxAmount = 0;
    // Extra weapon slots: bought from the weapon dialog's locked slots, never listed.
    const Ware slots[] = {
        {"Weapon Slot", 30, true, "Icons/WeaponSlot", "One more weapon to carry."},
        {"Weapon Slot II", 60, true, "Icons/WeaponSlot", "Yet one more weapon to carry."},
    };
    for (int i = 0; i < 2; ++i) {
        auto* slot =
            Bonus(c, ItemIDs::WeaponSlot1 + i, ItemsTypes::Bonus, slots[i], BonusTypes::WeaponSlot, 1);
        slot->ShopVariables.HideInShop = true;
        out.push_back(slot);
    }
    return out;
}

void Packs(SceneObject* registry, SceneObject* abilities, const std::vector<GameItemBonus*>& bonuses) {
    auto item = [abilities](int id) -> GameItem* {
        for (GameItem* i : abilities->GetComponentsInChildren<GameItem>(true))
            if (i->ID == id) return i;
        return nullptr;
    };
    SceneObject* c = Category(registry, 400, ItemsTypes::Pack, "Packs", "Icons/Packs");
    auto* starter = Item<GameItemPack>(
        c, 401, ItemsTypes::Pack,
        {"Starter Pack", 60, true, "Icons/StarterPack", "The rope and a pile of cash to begin with."});
    starter->PackedItems = {item(ItemIDs::Rope), bonuses[5]};
    auto* hero = Item<GameItemPack>(
        c, 402, ItemsTypes::Pack,
        {"Hero Pack", 150, true, "Icons/HeroPack", "Flight, wall climbing and hero landings together."});
    hero->PackedItems = {item(ItemIDs::SuperFly), item(ItemIDs::WallClimb), item(107)};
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
        int id;
        Ware ware;
        const char* prefab;
        int level;
    };
    const Entry entries[] = {
        {501,
         {"Bicycle", 500, false, "Icons/Bicycle", "Quiet, cheap and good on the sidewalk."},
         ItemTemplates::Bicycle,
         1},
        {502,
         {"Motorcycle", 6000, false, "Icons/Motorcycle", "Fast through the traffic."},
         ItemTemplates::Motorcycle,
         2},
        {503,
         {"Sports Car", 15000, false, "Icons/SportCar", "The fastest thing on four wheels."},
         ItemTemplates::SportCar,
         3},
        {504,
         {"Helicopter", 150, true, "Icons/Helicopter", "Armed, and above the traffic."},
         ItemTemplates::Helicopter,
         5},
        {505, {"Tank", 250, true, "Icons/Tank", "Nothing stands in its way."}, ItemTemplates::Tank, 8},
        {506, {"Mech Walker", 300, true, "Icons/Mech", "A walking gun platform."}, ItemTemplates::Mech, 10},
    };
    for (const Entry& e : entries) {
        if (!Authored(e.prefab)) continue;
        if (!c) c = Category(registry, 500, ItemsTypes::Vehicle, "Garage", "Icons/Garage");
        auto* v = Item<GameItemVehicle>(c, e.id, ItemsTypes::Vehicle, e.ware);
        v->VehiclePrefab = e.prefab;
        v->ShopVariables.playerLvl = e.level;
        v->PreviewVariables.PreviewModel = e.prefab;
        v->PreviewVariables.CameraPosition = PreviewCameraPositions::Garage;
        v->PreviewVariables.DummyPosition = PreviewDummyPositions::None;
        v->PreviewVariables.ItemPosition = PreviewItemPositions::Garage;
        v->PreviewVariables.PreviewAnimation = PreviewAnimType::None;
    }
}

void Properties(SceneObject* registry) {
    SceneObject* c = Category(registry, 600, ItemsTypes::Property, "Properties", "Icons/Properties");
    struct Entry {
        int id;
        Ware ware;
        const char* period;
        int income;
    };
    const Entry entries[] = {
        {601, {"Corner Diner", 20000, false, "Icons/Diner", "Pays 500 every hour."}, "01:00:00", 500},
        {602,
         {"Car Workshop", 60000, false, "Icons/Workshop", "Pays 2000 every two hours."},
         "02:00:00",
         2000},
        {603, {"Office Tower", 400, true, "Icons/OfficeTower", "Pays 20 gems every day."}, "1.00:00:00", 20},
    };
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
    Abilities(registry, gameCanvas);
    SceneObject* abilities = registry->children().back();
    PowerUps(registry);
    const std::vector<GameItemBonus*> bonuses = Bonuses(registry);
    Packs(registry, abilities, bonuses);
    Vehicles(registry);
    Properties(registry);

    auto* sales = SceneObject::Create("SalesManager", root)->AddComponent<SalesManager>();
    sales->SalesText = {"-10%", "-20%", "-30%"};
    SceneObject::Create("StuffManager", root)->AddComponent<StuffManager>();
    // Last: it wakes the registry, reads the owned amounts and draws the day's sales.
    SceneObject::Create("ShopManager", root)->AddComponent<ShopManager>();
    root->SetActive(true);
    return root;
}

} // namespace content
