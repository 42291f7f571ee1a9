/*
 * Gives combat tests a scene they can advance frame by frame. A test's engine is created with its
 * fixture object, then SetUp adds managers, camera and canvas and keeps plain pointers to the
 * parts that tests use. Nothing moves until a test calls Steps or Seconds, so a change that
 * depends on frames shows only after one of them. ArmedHeroTest runs the base set-up first,
 * because its hero is registered with managers and bound to a canvas made there.
 */
#pragma once
// A small armed scene: the game's combat content (items, ammunition, shop, flashes, trace, crosshair and
// read-outs) on a canvas, the aiming service with its own camera, factions, and helpers for targets.
// ArmedHeroTest adds the hero template set up as the game does it, his own brain reading the fire button.

#include "camera/EffectManager.h"
#include "character/AnimationController.h"
#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "character/PlayerSetuper.h"
#include "character/SurfaceSensor.h"
#include "character/TargetManager.h"
#include "city/FactionsManager.h"
#include "combat/AmmoManager.h"
#include "combat/JointAmmoContainer.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "combat/WeaponManager.h"
#include "content/Content.h"
#include "content/character/Hero.h"
#include "content/combat/Weapons.h"
#include "content/scenes/SceneKit.h"
#include "content/sound/SoundContent.h"
#include "controls/InputManager.h"
#include "controls/ThirdPersonInput.h"
#include "foundation/GameplayUtils.h"
#include "foundation/PointSoundManager.h"
#include "foundation/PoolManager.h"
#include "items/ShopManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/ui/RectTransform.h"
#include "quests/GameEventManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace combattest {

using namespace sky;

// Seconds of game time per frame, so 50 frames make one second.
constexpr float kStep = 0.02f;

// A damageable target counting its hits.
struct Target : HitEntity {
    int hits = 0;
    float damageTaken = 0.0f;
    HitEntity* lastOwner = nullptr;
    // Records the hit first and then passes it on, so a target still loses health and can die, and
    // the killing hit is counted too. The damage summed here is the amount handed in, before the
    // base class deals with the reduction.
    void OnHit(DamageType type, HitEntity* owner, float damage, const Vector3& pos, const Vector3& vec,
               float reduction) override {
        ++hits;
        damageTaken += damage;
        lastOwner = owner;
        HitEntity::OnHit(type, owner, damage, pos, vec, reduction);
    }
};

class CombatTest : public ::testing::Test {
protected:
    // Registration runs once for the whole suite, ahead of its first test; the scene itself is
    // rebuilt for each test.
    static void SetUpTestSuite() { content::RegisterAll(); }

    void SetUp() override {
        // A new in-memory store per test keeps amounts saved by one test from becoming the
        // starting reserve of the next.
        Prefs::Use(std::make_unique<MemoryPrefsStore>());
        // The registry is reached through a static instance, not through the engine, so entities
        // left from an earlier test are cleared by hand.
        EntityManager::Instance().Clear();
        // The managers are added to an inactive root and switched on together, so none of them
        // starts while others are still to be added.
        auto* managers = content::InactiveRoot("Managers");
        content::AddGameSound(managers); // the pool and the point sounds among them
        managers->AddComponent<GameEventManager>();
        factions = managers->AddComponent<FactionsManager>();
        players = managers->AddComponent<PlayerManager>();
        interactions = managers->AddComponent<PlayerInteractionsManager>();
        managers->AddComponent<EffectManager>();
        aiming = managers->AddComponent<TargetManager>();
        managers->SetActive(true);
        // Set after activation, and fixed here so that tests have one friendly and one hostile
        // faction to give their targets.
        factions->ChangePlayerRelations(Faction::Police, Relations::Friendly);
        factions->ChangePlayerRelations(Faction::Gang, Relations::Hostile);

        // Over the hero's right shoulder, looking ahead.
        auto* view = SceneObject::Create("Camera");
        view->SetTag("MainCamera");
        view->transform().SetPosition({1.2f, 1.7f, -3.0f});
        camera = view->AddComponent<Camera>();
        aiming->Camera = camera;

        ui = content::InactiveRoot("UI");
        canvas = content::Canvas(ui);
        content::AddCombat(canvas);
        content::BuildShop(canvas);
        ui->SetActive(true);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kStep);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just below a whole
    // number loses no step: 0.5 s gives 25 frames. This holds for times that are not negative.
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    // The point `distance` along the camera's ray through the crosshair's rest position.
    Vector3 OnCrosshair(float distance) const {
        return camera->ScreenPointToRay(aiming->RestPosition()).GetPoint(distance);
    }

    // Makes a target that shots can find: the layer name decides which masks see it, and the
    // capsule is what a ray meets. Faction and MainCollider are filled in before Initialization
    // runs, so keep that order when adding settings.
    Target* AddTarget(Faction faction, const Vector3& center, const char* layer = "Character") {
        auto* o = SceneObject::Create("Target");
        o->transform().SetPosition(center);
        o->SetLayer(LayerMask::NameToLayer(layer));
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2.0f);
        auto* t = o->AddComponent<Target>();
        t->Faction = faction;
        t->MainCollider = capsule;
        t->Initialization(true, false);
        return t;
    }

    // May return null: a kind without a container, such as Grenade in the ammunition test, has
    // none to give.
    JointAmmoContainer* Container(AmmoTypes kind) { return AmmoManager::Instance()->GetContainer(kind); }

    // Lives as long as the fixture object and so is ready before SetUp runs. The pointers below
    // own nothing and refer to scene objects of this engine.
    Engine engine;
    FactionsManager* factions = nullptr;
    PlayerManager* players = nullptr;
    PlayerInteractionsManager* interactions = nullptr;
    TargetManager* aiming = nullptr;
    Camera* camera = nullptr;
    SceneObject* ui = nullptr;
    SceneObject* canvas = nullptr;
};

class ArmedHeroTest : public CombatTest {
protected:
    void SetUp() override {
        // Must come first: the players, interactions and canvas used below are still null until
        // the base has run.
        CombatTest::SetUp();
        auto* ground = SceneObject::Create("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at height 0, exactly where the
        // hero is placed.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->SetLayer(LayerMask::NameToLayer("Terrain"));
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});

        body = Instantiate(content::HeroTemplates::Hero, {0, 0, 0});
        hero = body->GetComponent<Player>();
        motor = body->GetComponent<AnimationController>();
        weapons = body->GetComponent<WeaponController>();
        // Both managers learn of the hero before his initializer runs further down.
        players->SetPlayer(hero);
        interactions->SetPlayer(hero);
        content::BindWeaponReadOuts(*weapons, canvas);
        // The input slots the brain reads, written from the on-screen buttons.
        auto* input = SceneObject::Create("CameraInput");
        input->AddComponent<InputManager>();
        input->AddComponent<ThirdPersonInput>();
        // Comes after the read-outs are bound and the input components exist, so the hero is
        // initialised with them in place.
        body->GetComponent<PlayerInitializer>()->Initialaize();
        // Twenty-five frames for the hero to settle, so test bodies begin with a running scene.
        Seconds(0.5f);
    }
    // Changes only the state of the button. The brain reads it during frames, so a test has to
    // step afterwards, and the button stays held until Fire(false).
    void Fire(bool held) {
        if (held)
            VirtualInput::SetButtonDown("Fire");
        else
            VirtualInput::SetButtonUp("Fire");
    }

    // Null when the weapon in hand is not a RangedWeapon, so check the result after changing
    // slots.
    RangedWeapon* Gun() const { return dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon()); }

    SceneObject* body = nullptr;
    Player* hero = nullptr;
    AnimationController* motor = nullptr;
    WeaponController* weapons = nullptr;
};

} // namespace combattest
