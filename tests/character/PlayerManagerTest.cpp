/*
 * Checks how the player manager sets up, swaps and restores the hero's body, and what follows the
 * current body: ragdoll, camera, mini-map, stuff helper and enemy targeting. A switch hides the
 * default body and creates another from a template; a reset destroys the lent one and brings the
 * default back. Destroyed objects are checked through Ref handles after a further step. The
 * remaining tests cover line of sight, the on-screen buttons for a kind of body, stat upgrades and
 * the level-up effect.
 */
#include "PlayerFixture.h"

#include "character/OnLevelUpEffectEnabler.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerSetuper.h"
#include "character/UpgradeManager.h"
#include "city/RagdollStatus.h"
#include "combat/WeaponManager.h"
#include "content/controls/ControlsLayout.h"
#include "content/scenes/SceneKit.h"
#include "controls/ControlsPanelManager.h"
#include "frontend/MiniMap.h"
#include "items/StuffHelper.h"
#include "platform/navigation/NavigationAgent.h"

namespace herotest {

namespace {

// The default ragdoll exists from the start and is kept inactive, so a later knock-down can reuse
// the same instance.
TEST_F(PlayerTest, AtSceneStartTheManagerSetsTheDefaultBodyUpWithAHiddenRagdoll) {
    EXPECT_EQ(players->DefaulPlayer(), player);
    EXPECT_TRUE(players->PlayerIsDefault());
    EXPECT_TRUE(players->IsOriginalPlayer());
    SceneObject* ragdoll = players->DefaultRagdollInstance();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(ragdoll->activeSelf());
    EXPECT_EQ(players->PlayerRagdoll(), ragdoll);
    // The set-up ran: health from the stat table, the registry knows the hero, the agent sleeps.
    EXPECT_FLOAT_EQ(player->Health->Max, player->stats.GetPlayerStat(StatsList::Health));
    EXPECT_EQ(EntityManager::Instance().Player(), player);
    EXPECT_FALSE(player->agent->enabled());
    EXPECT_EQ(player->cam.Get(), CameraManager::Instance()->ViewCamera->sceneObject());
}

TEST_F(PlayerTest, SwitchSwitchAndResetLeaveTheDefaultBodyWithItsRagdoll) {
    SceneObject* defaultRagdoll = players->DefaultRagdollInstance();
    // Moved and turned away from the origin, so that a new body left at its template's pose would
    // fail the checks below.
    hero->transform().SetPositionAndRotation({5, 0, 3}, Quat::Euler(0, 90, 0));
    // The mini-map follows whichever body is set up.
    SceneObject* mapObject = SceneObject::Create("Map");
    // Inactive while it is wired, so that the map has its WorldSpace when it wakes.
    mapObject->SetActive(false);
    auto* map = mapObject->AddComponent<MiniMap>();
    map->WorldSpace = RectTransform::Create("WorldSpace", mapObject);
    mapObject->SetActive(true);

    players->SwitchPlayer(content::HeroTemplates::SuperHero);
    // Held by Ref, which tests false once its object is destroyed; a raw pointer would dangle
    // after the next switch.
    Ref<SceneObject> first = players->CurrPlayerInstance();
    Ref<SceneObject> firstRagdoll = players->PlayerRagdoll();
    ASSERT_TRUE(first);
    EXPECT_NE(first.Get(), hero);
    EXPECT_FALSE(hero->activeSelf());
    EXPECT_NEAR(Vec3::Distance(first->transform().position(), {5, 0, 3}), 0.0f, 1e-4f);
    EXPECT_NEAR(first->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(players->PlayerIsDefault());
    EXPECT_NE(firstRagdoll.Get(), defaultRagdoll);
    EXPECT_FALSE(firstRagdoll->activeSelf());
    EXPECT_EQ(CameraManager::Instance()->CameraTarget.Get(), first.Get());
    EXPECT_EQ(map->Target.Get(), first.Get());
    EXPECT_EQ(players->CurrentStuffHelper.Get(), first->GetComponent<StuffHelper>());

    // A shot flash last shown at the lent body's muzzle outlives the body.
    Ref<GunSFX> flash = WeaponManager::Instance()->GunShotSfx;
    // As a child of the lent body the flash would be destroyed along with it, so the switch has to
    // detach it first.
    flash->sceneObject()->SetParent(first.Get());
    // Asking for the same template again still replaces the body.
    players->SwitchPlayer(content::HeroTemplates::SuperHero);
    Ref<SceneObject> second = players->CurrPlayerInstance();
    // The old body and its ragdoll are checked after a step, which gives their destruction time to
    // take effect.
    Steps(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstRagdoll);
    ASSERT_TRUE(second);
    EXPECT_TRUE(flash);

    players->ResetPlayer();
    // The second lent body also gets a step to disappear.
    Steps(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(players->IsOriginalPlayer());
    EXPECT_TRUE(players->PlayerIsDefault());
    EXPECT_EQ(players->Hero(), player);
    EXPECT_TRUE(hero->activeSelf());
    EXPECT_EQ(players->PlayerRagdoll(), defaultRagdoll);
    EXPECT_FALSE(defaultRagdoll->activeSelf());
    EXPECT_EQ(players->CurrentStuffHelper.Get(), players->DefaultStuffHelper());
    EXPECT_EQ(CameraManager::Instance()->CameraTarget.Get(), hero);
    EXPECT_EQ(map->Target.Get(), hero);
    // Set up again, it still pays for a jump once.
    const float stamina = player->stats.stamina.Current;
    // Raising the event by hand exposes a doubled listener: if setting the body up again
    // subscribed it twice, the price would be taken twice.
    motor->JumpEvent.Invoke();
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, stamina - player->StaminaPerJump);

    // The default body still falls into its own ragdoll and gets up.
    player->LastHitVector = {1, 0, 0};
    player->ReplaceOnRagdoll(true);
    EXPECT_EQ(player->CurrentRagdoll(), defaultRagdoll);
    EXPECT_TRUE(defaultRagdoll->activeSelf());
    players->ResetPlayer(); // the default body is current: nothing happens
    EXPECT_EQ(player->CurrentRagdoll(), defaultRagdoll);
}

TEST_F(PlayerTest, ASwitchedBodyIsWhatEnemiesAimAtAndLyingItsRagdollsStatusIs) {
    EXPECT_EQ(players->PlayerAsTarget(), player);
    players->SwitchPlayer(content::HeroTemplates::SuperHero);
    Player* lent = players->Hero();
    ASSERT_NE(lent, player);
    EXPECT_EQ(players->PlayerAsTarget(), lent);
    // Gives the fall a hit direction before the body is swapped for its ragdoll.
    lent->LastHitVector = {1, 0, 0};
    lent->ReplaceOnRagdoll(true);
    ASSERT_NE(lent->CurrentRagdoll(), nullptr);
    // While the body lies, the standing player is no longer the target; enemies get the status
    // component found inside the ragdoll.
    EXPECT_EQ(players->PlayerAsTarget(), lent->CurrentRagdoll()->GetComponentInChildren<RagdollStatus>());
}

TEST_F(PlayerTest, SightOfAnNpcFarAwayIsTestedOnlyWithinTheReach) {
    // Limits the sight test to one layer, so that the ground and the bodies themselves do not
    // count as obstacles.
    players->PlayerSignlineMask = LayerMask::GetMask("ComplexStaticObject");
    auto* npc = SceneObject::Create("Npc")->AddComponent<HitEntity>();
    npc->transform().SetPosition({0, 0, 80});
    auto* wall = StaticBox("Wall", {0, 1, 60}, {4, 6, 0.5f}, "ComplexStaticObject");
    EXPECT_TRUE(players->OnPlayerSignline(npc));       // the wall lies past the first 50 m
    EXPECT_FALSE(players->OnPlayerSignline(npc, 100)); // a longer reach meets it
    // The transform overload meets the wall at 60 m without being given a longer reach.
    EXPECT_FALSE(players->OnPlayerSignline(npc->transform()));
    wall->transform().SetPosition({0, 1, 30});
    // The wall was moved through its transform, so physics must be told before the next ray. At 30
    // m it now stands inside the default 50 m.
    Physics::SyncTransforms();
    EXPECT_FALSE(players->OnPlayerSignline(npc));
}

TEST_F(PlayerTest, TheControlsShowTheButtonsOfTheBodysKind) {
    SceneObject* ui = content::InactiveRoot("UI");
    auto* game = RectTransform::Create("Game", content::Canvas(ui))->sceneObject();
    content::BuildControls(game);
    ui->SetActive(true);
    PlayerSetuperHelper* helper = players->GetDefaultHelper();
    ASSERT_NE(helper, nullptr);
    const std::string ground = "Canvas/Game/Controls/Character/OnGroundControls/";
    auto shown = [&](const std::string& path) { return ui->FindPath(path)->activeSelf(); };
    // Yields null when the panel or the child is missing, since the panels do not have to carry
    // both buttons.
    auto panelChild = [](ControlsType type, const char* child) {
        Transform* panel = ControlsPanelManager::Instance()->GetControlPanel(type);
        SceneObject* o = panel ? panel->sceneObject()->FindChild(child) : nullptr;
        return o;
    };

    // A body with no transformation panels is an ordinary one: it can get in and out of vehicles.
    // One with the Car panel gets Transformation buttons on the ground and in that panel, and
    // loses both vehicle buttons.
    struct Case {
        std::vector<ControlsType> panels;
        bool groundTransformation, groundGetIn, carTransformation, tankTransformation, getOut;
    };
    for (const Case& c : {Case{{}, false, true, false, false, true},
                          Case{{ControlsType::Car}, true, false, true, false, false}}) {
        SCOPED_TRACE(c.panels.size());
        helper->TransformationControlsPanels = c.panels;
        PlayerSetuper::SetUpUI(*helper, *helper, ui);
        EXPECT_EQ(shown(ground + "Transformation"), c.groundTransformation);
        EXPECT_EQ(shown(ground + "GetInButton"), c.groundGetIn);
        for (ControlsType type : PlayerSetuper::allControlsPanels) {
            SceneObject* transformation = panelChild(type, "Transformation");
            SceneObject* getOut = panelChild(type, "GetOutButton");
            if (transformation) {
                // Panels other than Car share the tank expectation, which is false in both cases.
                EXPECT_EQ(transformation->activeSelf(),
                          type == ControlsType::Car ? c.carTransformation : c.tankTransformation);
            }
            if (getOut) {
                EXPECT_EQ(getOut->activeSelf(), c.getOut);
            }
        }
    }
    // Guards against an empty pass: the loop skips missing buttons, so at least the Car panel must
    // really have one.
    EXPECT_NE(panelChild(ControlsType::Car, "Transformation"), nullptr);
}

TEST_F(PlayerTest, RaisingAStatSetsTheHerosMaximaAndDefencesAndRefillsHisHealth) {
    auto* screenObject = SceneObject::Create("UpgradeScreen");
    // The screen is never activated; RaiseStat is called on it directly.
    screenObject->SetActive(false);
    auto* screen = screenObject->AddComponent<UpgradeManager>();
    // Two points for two raises, so the zero at the end shows that each raise cost one.
    PlayerInfoManager::SetUpgradePoints(2);
    // Well below the maximum, so that the jump to 125 shows a refill as well as a higher limit.
    player->Health->Set(30.0f);
    screen->RaiseStat(*player->stats.upgradeValues->GetStatMas(StatsList::Health));
    EXPECT_FLOAT_EQ(player->Health->Max, 125.0f);
    EXPECT_FLOAT_EQ(player->Health->Current, 125.0f);
    screen->RaiseStat(*player->stats.upgradeValues->GetStatMas(StatsList::BulletsDefence));
    EXPECT_FLOAT_EQ(player->Defence.GetValue(DamageType::Bullet), 0.05f);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 0);
}

TEST_F(PlayerTest, TheLevelUpEffectShowsOnEachLevelUpUnlessTheHeroIsSeated) {
    SceneObject* effect = SceneObject::Create("Effect");
    auto* enablerObject = SceneObject::Create("Enabler");
    // Kept inactive until Effect is assigned; waking it then hides the effect.
    enablerObject->SetActive(false);
    enablerObject->AddComponent<OnLevelUpEffectEnabler>()->Effect = effect;
    enablerObject->SetActive(true);
    EXPECT_FALSE(effect->activeSelf());
    levels->LevelUp();
    EXPECT_TRUE(effect->activeSelf());

    // Hidden by hand, so that a wrong activation on the next level-up would show.
    effect->SetActive(false);
    auto* interactions = SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
    interactions->inVehicle = true;
    levels->LevelUp();
    EXPECT_FALSE(effect->activeSelf());

    // Gone, it no longer listens.
    interactions->inVehicle = false;
    Destroy(enablerObject);
    Steps(1);
    levels->LevelUp();
    EXPECT_FALSE(effect->activeSelf());
}

} // namespace

} // namespace herotest
