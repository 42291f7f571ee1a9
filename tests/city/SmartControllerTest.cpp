#include "NpcFixture.h"

#include "city/FactionsManager.h"
#include "city/SmartHumanoidController.h"
#include "city/SpecificNPCLinks.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "platform/physics/RigidBody.h"

namespace npctest {
namespace {

using Type = BaseNPC::NPCControllerType;

class SmartScene : public NpcScene {
protected:
    // A city person switched to combat, its temperament set first.
    SmartHumanoidController* Smart(BaseNPC* npc, ActionType temperament) {
        npc->GetComponent<SpecificNPCLinks>()->SmartActionType = temperament;
        BaseControllerNPC* controller = nullptr;
        npc->ChangeController(Type::Smart, controller);
        return dynamic_cast<SmartHumanoidController*>(controller);
    }
    // A plain body of `faction` at `at`.
    HitEntity* Body(Faction faction, const Vector3& at) {
        auto* e = SceneObject::Create("Body", root)->AddComponent<HitEntity>();
        e->Faction = faction;
        e->transform().SetPosition(at);
        return e;
    }
};

TEST_F(SmartScene, TemperamentAndHealthDecideBetweenFightAndFlight) {
    struct Case {
        ActionType temperament;
        float healthShare;
        ActionState expected;
    } cases[] = {
        {ActionType::Agressive, 0.1f, ActionState::Enemy},
        {ActionType::Neutral, 0.31f, ActionState::Enemy},
        {ActionType::Neutral, 0.3f, ActionState::RunOut},
        {ActionType::Coward, 1.0f, ActionState::RunOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.temperament) * 100 + static_cast<int>(c.healthShare * 100));
        BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
        SmartHumanoidController* smart = Smart(npc, c.temperament);
        ASSERT_NE(smart, nullptr);
        auto& health = *Status(npc)->Health;
        health.Current = health.Max * c.healthShare;
        smart->AddPersonalTarget(hero);
        smart->SlowUpdate(kStep);
        EXPECT_EQ(smart->EnemyTarget(), hero);
        EXPECT_EQ(smart->CurrentActionState(), c.expected);
        if (c.expected == ActionState::RunOut) {
            EXPECT_TRUE(smart->MoveToDestination());
            EXPECT_FLOAT_EQ(smart->MoveSpeed(), smart->RunSpeed * 2.5f) << "the first sprint seconds";
        }
        pool->ReturnToPool(npc);
    }
}

TEST_F(SmartScene, AFleeingCowardSprintsForItsSprintTimeThenRuns) {
    BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Coward);
    smart->SprintDurationTime = 1.0f;
    smart->AddPersonalTarget(hero);
    smart->SlowUpdate(kStep);
    EXPECT_FLOAT_EQ(smart->MoveSpeed(), 2.5f * smart->RunSpeed);
    Seconds(1.1f);
    smart->SlowUpdate(kStep);
    EXPECT_FLOAT_EQ(smart->MoveSpeed(), smart->RunSpeed);
    EXPECT_EQ(smart->CurrentActionState(), ActionState::RunOut);
}

TEST_F(SmartScene, TargetChoicePrefersPersonalThenPrimaryThenSecondaryAndDropsTheGone) {
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    ASSERT_NE(smart, nullptr);
    HitEntity* neutralNear = Body(Faction::NoneFaction, {51, 0, 50});
    HitEntity* near = Body(Faction::Player, {52, 0, 50});
    HitEntity* far = Body(Faction::Player, {60, 0, 50});
    HitEntity* secondary = Body(Faction::Player, {50.5f, 0, 50});
    ASSERT_EQ(FactionsManager::RelationsOrNeutral(Faction::Player, Faction::Gang), Relations::Hostile);

    smart->AddTarget(neutralNear);
    smart->AddTarget(far);
    smart->AddTarget(near);
    smart->AddTarget(secondary, true);
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->EnemyTarget(), near) << "the nearest Hostile of the primary list";
    EXPECT_FLOAT_EQ(smart->RangeToNearestTarget(), 4.0f);

    smart->IsFCKingManiac = true;
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->EnemyTarget(), neutralNear) << "a maniac takes anyone not Friendly";
    smart->IsFCKingManiac = false;

    smart->AddPersonalTarget(far);
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->EnemyTarget(), far) << "personal targets come first";

    far->Dead = true;
    near->sceneObject()->SetActive(false);
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->EnemyTarget(), secondary) << "the dead and the inactive are dropped";
    EXPECT_TRUE(smart->PersonalTargets().empty());
    EXPECT_EQ(smart->Targets(false).size(), 1u); // the neutral body stays listed

    Destroy(secondary->sceneObject());
    Steps(1);
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->EnemyTarget(), nullptr);
    EXPECT_TRUE(smart->Targets(true).empty());
}

TEST_F(SmartScene, TheSightSensorNeverLetsGoOfTheHeroAndAFleeingNpcKeepsItsPrimaryTargets) {
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Coward);
    HitEntity* other = Body(Faction::Player, {55, 0, 50});
    HitEntity* aside = Body(Faction::Player, {56, 0, 50});
    smart->AddTarget(hero);
    smart->AddTarget(other);
    smart->AddTarget(aside, true);
    smart->RemoveTarget(hero, true);
    EXPECT_EQ(smart->Targets(false).size(), 2u);

    smart->SlowUpdate(kStep); // the coward flees
    ASSERT_EQ(smart->CurrentActionState(), ActionState::RunOut);
    smart->RemoveTarget(other, true);
    smart->RemoveTarget(aside, true);
    EXPECT_EQ(smart->Targets(false).size(), 2u);
    EXPECT_TRUE(smart->Targets(true).empty());
}

TEST_F(SmartScene, WithNoTargetTheArmedNpcSearchesAndGoesBackToQuiet) {
    BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    smart->InitBackToDummyLogic();
    // The 0.5 s search delay drains by one physics step per decision tick: 25 ticks, then 3 s of search.
    Seconds(12.0f);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
    Status(npc)->OnHit(DamageType::MeleeHit, nullptr, 1.0f, {50, 1, 50}, {0, 0, 1});
    EXPECT_FLOAT_EQ(smart->BackToTargetSearching(), SmartHumanoidController::BackToTargetSearchingTime)
        << "any hit restarts the delay";
    Seconds(12.0f);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
    Seconds(5.0f);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Simple);
}

TEST_F(SmartScene, AnApproachedTargetIsFacedFromItsGroundPointAndAttackedWithinRangeAndSight) {
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    HitEntity* flyer = Body(Faction::Player, {50, 1.5f, 52});
    smart->AddTarget(flyer);
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->CurrentActionState(), ActionState::Enemy);
    EXPECT_NEAR(smart->EnemyTargetPosition().y, 0.0f, 1e-3f);
    EXPECT_TRUE(smart->AttackEnemy()) << "a flying target in melee range and in sight";
    EXPECT_FALSE(smart->MoveToDestination()) << "no navigation mesh here";
    Steps(1);
    EXPECT_GT(smart->Input().LookPos.z, 51.9f) << "it looks at its target";

    // Over empty space the target's own position stands for its ground point.
    flyer->transform().SetPosition({50, 1.5f, 200});
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->EnemyTargetPosition(), Vector3(50, 1.5f, 200));
    EXPECT_FALSE(smart->AttackEnemy());
}

TEST_F(SmartScene, TheComfortWeaponFollowsDistanceAndAFlyingTargetDoublesTheRange) {
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    SceneObject* hands = SceneObject::Create("Hands", smart->sceneObject());
    auto* weapons = hands->AddComponent<WeaponController>();
    auto* bat = SceneObject::Create("Bat", hands)->AddComponent<MeleeWeapon>();
    bat->Archetype = WeaponArchetype::Melee;
    auto* pistol = SceneObject::Create("Pistol", hands)->AddComponent<RangedWeapon>();
    pistol->SetAmmoInCartridgeCount(10);
    pistol->RangedFireDistanceNPC = 12.0f;
    weapons->AddWeaponInList(bat);
    weapons->AddWeaponInList(pistol);
    smart->WeaponController = weapons;
    smart->RangeAttackDistance = pistol->RangedFireDistanceNPC;

    struct Step {
        float distance;
        WeaponArchetype inHand;
        float attackDistance;
    } steps[] = {
        {5.0f, WeaponArchetype::Ranged, 12.0f},
        {2.0f, WeaponArchetype::Ranged, 12.0f}, // exactly the melee distance changes nothing
        {1.9f, WeaponArchetype::Melee, 3.4f},
        {2.0f, WeaponArchetype::Melee, 3.4f},
        {11.9f, WeaponArchetype::Ranged, 12.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.distance);
        smart->SwitchOnComfortWeapon(s.distance);
        ASSERT_NE(weapons->CurrentWeapon(), nullptr);
        EXPECT_EQ(weapons->CurrentWeapon()->Archetype, s.inHand);
        EXPECT_FLOAT_EQ(smart->AttackDistance(), s.attackDistance);
    }

    for (float height : {0.0f, 1.5f}) {
        SCOPED_TRACE(height);
        HitEntity* target = Body(Faction::Player, {50, height, 58});
        smart->AddPersonalTarget(target);
        smart->SlowUpdate(kStep);
        EXPECT_FLOAT_EQ(smart->AttackDistance(), height > 1.0f ? 24.0f : 12.0f);
        target->Dead = true;
    }
}

TEST_F(SmartScene, TheSightTriggerListsWhoComesIntoViewAndLetsGoOfWhoLeaves) {
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    HitEntity* walker = Body(Faction::Player, {50, 0, 80});
    walker->sceneObject()->AddComponent<SphereCollider>()->SetRadius(0.4f);
    auto* body = walker->sceneObject()->AddComponent<RigidBody>();
    body->SetKinematic(true);
    Steps(2);
    EXPECT_TRUE(smart->Targets(false).empty());
    walker->transform().SetPosition({50, 1, 60});
    Steps(3);
    ASSERT_EQ(smart->Targets(false).size(), 1u);
    walker->transform().SetPosition({50, 1, 90});
    Steps(3);
    EXPECT_TRUE(smart->Targets(false).empty());
}

} // namespace
} // namespace npctest
