/*
 * Puts NPCs under the combat controller and checks whom they fight, when they flee, how they move
 * and how their weapons behave. A typical test takes an NPC, switches it with Smart, lists some
 * targets and calls SlowUpdate by hand to force one decision. The target, the action state and the
 * speed can be read straight after that. Attack state, aim and movement input follow in the next
 * physics step, so tests run Steps or Seconds before checking them. Others call the animation
 * states, the motor or the sight sensor directly.
 */
#include "NpcFixture.h"

#include "city/DriverStatus.h"
#include "city/FactionsManager.h"
#include "city/NPCMeleeHitAssistant.h"
#include "city/NPCSensor.h"
#include "city/NPCShootingAssistant.h"
#include "city/SmartHumanoidAnimationController.h"
#include "city/SmartHumanoidController.h"
#include "city/SmartHumanoidWeaponController.h"
#include "city/SpecificNPCLinks.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "content/vehicles/Vehicles.h"
#include "platform/animation/Animator.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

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
        // Gives null when the switch did not produce a smart controller, which is what the
        // callers' ASSERT_NE catches.
        return dynamic_cast<SmartHumanoidController*>(controller);
    }
    // A plain body of `faction` at `at`.
    HitEntity* Body(Faction faction, const Vector3& at) {
        // No collider is added here, so a test that needs the sight trigger or the line of fire to
        // meet the body adds one itself.
        auto* e = SceneObject::Create("Body", root)->AddComponent<HitEntity>();
        e->Faction = faction;
        e->transform().SetPosition(at);
        return e;
    }
};

TEST_F(SmartScene, TemperamentAndHealthDecideBetweenFightAndFlight) {
    // Health matters only to the neutral one, and the limit itself counts as flight: 0.31 of the
    // maximum still fights, 0.3 runs. The aggressive one fights on at 0.1 and the coward runs at
    // full health.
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
        // Packs both inputs into one number for the failure message: a temperament of value 1 at
        // 0.31 health reads 131.
        SCOPED_TRACE(static_cast<int>(c.temperament) * 100 + static_cast<int>(c.healthShare * 100));
        BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
        SmartHumanoidController* smart = Smart(npc, c.temperament);
        ASSERT_NE(smart, nullptr);
        auto& health = *Status(npc)->Health;
        health.Current = health.Max * c.healthShare;
        smart->AddPersonalTarget(hero);
        smart->SlowUpdate(kStep);
        // A fleeing NPC has an enemy target too; only the action state tells the two apart.
        EXPECT_EQ(smart->EnemyTarget(), hero);
        EXPECT_EQ(smart->CurrentActionState(), c.expected);
        if (c.expected == ActionState::RunOut) {
            EXPECT_TRUE(smart->MoveToDestination());
            EXPECT_FLOAT_EQ(smart->MoveSpeed(), smart->RunSpeed * 2.5f) << "the first sprint seconds";
        }
        // The cases share one spot, so this NPC leaves before the next one is spawned there.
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
    // Just past the one second of sprint set above. The speed is read after a fresh decision,
    // which drops it from 2.5 times RunSpeed to RunSpeed while the flight goes on.
    Seconds(1.1f);
    smart->SlowUpdate(kStep);
    EXPECT_FLOAT_EQ(smart->MoveSpeed(), smart->RunSpeed);
    EXPECT_EQ(smart->CurrentActionState(), ActionState::RunOut);
}

TEST_F(SmartScene, TargetChoicePrefersPersonalThenPrimaryThenSecondaryAndDropsTheGone) {
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    ASSERT_NE(smart, nullptr);
    // Distances from the guard at x 50: the neutral body 1 m, near 2 m, far 10 m, secondary 0.5 m.
    // The closest of all is thus on the list that is asked last.
    HitEntity* neutralNear = Body(Faction::NoneFaction, {51, 0, 50});
    HitEntity* near = Body(Faction::Player, {52, 0, 50});
    HitEntity* far = Body(Faction::Player, {60, 0, 50});
    HitEntity* secondary = Body(Faction::Player, {50.5f, 0, 50});
    // The expectations below rest on this relation, so the test stops here if the faction table
    // changes.
    ASSERT_EQ(FactionsManager::RelationsOrNeutral(Faction::Player, Faction::Gang), Relations::Hostile);

    smart->AddTarget(neutralNear);
    smart->AddTarget(far);
    smart->AddTarget(near);
    smart->AddTarget(secondary, true);
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->EnemyTarget(), near) << "the nearest Hostile of the primary list";
    // The range is a squared distance: near stands 2 m away, which gives 4.
    EXPECT_FLOAT_EQ(smart->RangeToNearestTarget(), 4.0f);

    smart->IsFCKingManiac = true;
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->EnemyTarget(), neutralNear) << "a maniac takes anyone not Friendly";
    smart->IsFCKingManiac = false;

    // Far is 10 m off and near only 2 m, so distance decides within a list but not between lists.
    smart->AddPersonalTarget(far);
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->EnemyTarget(), far) << "personal targets come first";

    // With far dead and near inactive, the primary list holds only the neutral body. That one is
    // no target for a guard who is not a maniac, so the choice falls through to the second list.
    far->Dead = true;
    near->sceneObject()->SetActive(false);
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->EnemyTarget(), secondary) << "the dead and the inactive are dropped";
    EXPECT_TRUE(smart->PersonalTargets().empty());
    EXPECT_EQ(smart->Targets(false).size(), 1u); // the neutral body stays listed

    // A destroyed entry must drop out like a dead one. The neutral body is still listed at this
    // point, yet no target is chosen.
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
    // With the flag set, the removal of the hero is ignored, so both primary entries remain. The
    // NPC has made no decision yet, so this does not depend on fleeing.
    smart->RemoveTarget(hero, true);
    EXPECT_EQ(smart->Targets(false).size(), 2u);

    smart->SlowUpdate(kStep); // the coward flees
    ASSERT_EQ(smart->CurrentActionState(), ActionState::RunOut);
    // The same call now leaves other on the primary list because the NPC is fleeing, but aside is
    // on the second list and does go.
    smart->RemoveTarget(other, true);
    smart->RemoveTarget(aside, true);
    EXPECT_EQ(smart->Targets(false).size(), 2u);
    EXPECT_TRUE(smart->Targets(true).empty());
}

TEST_F(SmartScene, WithNoTargetTheArmedNpcSearchesAndGoesBackToQuiet) {
    BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    // Starts the countdown back to the quiet controller; with no target listed nothing interrupts
    // it until the hit below.
    smart->InitBackToDummyLogic();
    // The 0.5 s search delay drains by one physics step per decision tick: 25 ticks, then 3 s of search.
    Seconds(12.0f);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
    Status(npc)->OnHit(DamageType::MeleeHit, nullptr, 1.0f, {50, 1, 50}, {0, 0, 1});
    EXPECT_FLOAT_EQ(smart->BackToTargetSearching(), SmartHumanoidController::BackToTargetSearchingTime)
        << "any hit restarts the delay";
    // This makes 24 s since the start but only 12 since the hit, so the NPC is still armed. Five
    // more seconds bring it to 17, which puts the return between 12 and 17 s after the latest hit.
    Seconds(12.0f);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
    Seconds(5.0f);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Simple);
}

TEST_F(SmartScene, AnApproachedTargetIsFacedFromItsGroundPointAndAttackedWithinRangeAndSight) {
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    // Two metres ahead and 1.5 m up, so that the target's own position and its ground point
    // differ.
    HitEntity* flyer = Body(Faction::Player, {50, 1.5f, 52});
    smart->AddTarget(flyer);
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->CurrentActionState(), ActionState::Enemy);
    EXPECT_NEAR(smart->EnemyTargetPosition().y, 0.0f, 1e-3f);
    EXPECT_TRUE(smart->AttackEnemy()) << "a flying target in melee range and in sight";
    EXPECT_FALSE(smart->MoveToDestination()) << "no navigation mesh here";
    // The look position is part of the motor input, which is filled in during the physics step and
    // not by SlowUpdate.
    Steps(1);
    EXPECT_GT(smart->Input().LookPos.z, 51.9f) << "it looks at its target";

    // Over empty space the target's own position stands for its ground point.
    flyer->transform().SetPosition({50, 1.5f, 200});
    smart->SlowUpdate(kStep);
    EXPECT_EQ(smart->EnemyTargetPosition(), Vector3(50, 1.5f, 200));
    // The target is now 150 m away, far outside the attack distance.
    EXPECT_FALSE(smart->AttackEnemy());
}

TEST_F(SmartScene, TheComfortWeaponFollowsDistanceAndAFlyingTargetDoublesTheRange) {
    // The guard's case holds a pistol that opens fire from 20 m, and his fists.
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    SmartHumanoidWeaponController* weapons = smart->WeaponController.Get();
    ASSERT_NE(weapons, nullptr);
    ASSERT_EQ(weapons->Weapons.size(), 2u);
    ASSERT_NE(weapons->CurrentWeapon(), nullptr);
    EXPECT_EQ(weapons->CurrentWeapon()->Archetype, WeaponArchetype::Ranged) << "the gun comes out first";
    EXPECT_FLOAT_EQ(smart->RangeAttackDistance, 20.0f);

    // The steps run in order and the weapon in hand carries over. Below 2 m the fists come out and
    // above it the gun, while exactly 2 m keeps what is held: fists after 1.9, the gun after 5.
    struct Step {
        float distance;
        WeaponArchetype inHand;
        float attackDistance;
    } steps[] = {
        {1.9f, WeaponArchetype::Melee, 3.4f},
        {2.0f, WeaponArchetype::Melee, 3.4f}, // exactly the melee distance changes nothing
        {5.0f, WeaponArchetype::Ranged, 20.0f},
        {2.0f, WeaponArchetype::Ranged, 20.0f},
        {19.9f, WeaponArchetype::Ranged, 20.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.distance);
        smart->SwitchOnComfortWeapon(s.distance);
        ASSERT_NE(weapons->CurrentWeapon(), nullptr);
        EXPECT_EQ(weapons->CurrentWeapon()->Archetype, s.inHand);
        EXPECT_FLOAT_EQ(smart->AttackDistance(), s.attackDistance);
    }

    // The last step left the gun in hand, and 8 m keeps it there, so the plain range is 20. The
    // raised target counts as flying and makes it 40.
    for (float height : {0.0f, 1.5f}) {
        SCOPED_TRACE(height);
        HitEntity* target = Body(Faction::Player, {50, height, 58});
        smart->AddPersonalTarget(target);
        smart->SlowUpdate(kStep);
        EXPECT_FLOAT_EQ(smart->AttackDistance(), height > 1.0f ? 40.0f : 20.0f);
        // Dead targets are dropped at the next decision, so this one cannot compete with the next
        // height's target.
        target->Dead = true;
    }
}

TEST_F(SmartScene, TheSightTriggerListsWhoComesIntoViewAndLetsGoOfWhoLeaves) {
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    HitEntity* walker = Body(Faction::Player, {50, 0, 80});
    // The collider is what the sight trigger can meet, and the kinematic body keeps the walker
    // where the test puts it.
    walker->sceneObject()->AddComponent<SphereCollider>()->SetRadius(0.4f);
    auto* body = walker->sceneObject()->AddComponent<RigidBody>();
    body->SetKinematic(true);
    // At 30 m the walker is still out of view. It is then moved to 10 m, which lists it, and to 40
    // m, which takes it off again.
    Steps(2);
    EXPECT_TRUE(smart->Targets(false).empty());
    walker->transform().SetPosition({50, 1, 60});
    // The list changes through trigger events, so physics has to run after each move before it is
    // read.
    Steps(3);
    ASSERT_EQ(smart->Targets(false).size(), 1u);
    walker->transform().SetPosition({50, 1, 90});
    Steps(3);
    EXPECT_TRUE(smart->Targets(false).empty());
}

// ---------------------------------------------------------------- the attack step and the motor

TEST_F(SmartScene, TheAimIsHeldTwoSecondsAfterTheShootingStops) {
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    HitEntity* target = Body(Faction::Player, {50, 0, 58});
    smart->AddPersonalTarget(target);
    smart->SlowUpdate(kStep);
    ASSERT_TRUE(smart->AttackEnemy());
    // The decision only allows the attack; the aim is raised by the physics step after it.
    Steps(1);
    EXPECT_TRUE(smart->CurrentAttackState().Aim);
    EXPECT_FALSE(smart->SmoothAim());

    // Killing the target ends the shooting at the next decision, and the two seconds are counted
    // from there.
    target->Dead = true;
    smart->SlowUpdate(kStep);
    ASSERT_FALSE(smart->AttackEnemy());
    Steps(1);
    EXPECT_TRUE(smart->SmoothAim());
    EXPECT_TRUE(smart->CurrentAttackState().Aim) << "held";
    // One step plus 1.9 s stays short of the two seconds; the next 0.2 s goes past them.
    Seconds(1.9f);
    EXPECT_TRUE(smart->CurrentAttackState().Aim) << "still held just before 2 s";
    Seconds(0.2f);
    EXPECT_FALSE(smart->CurrentAttackState().Aim);
    EXPECT_FALSE(smart->SmoothAim());
}

TEST_F(SmartScene, AShotThatWouldHitAFriendTurnsIntoASidestepThatRootMotionCarries) {
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    HitEntity* target = Body(Faction::Player, {50, 0, 60});
    // A fellow gang member stands in the line of fire.
    HitEntity* friendly = Body(Faction::Gang, {50, 0, 53});
    // Layer and box together put the friend in the way: 4 m wide and 0.4 m deep, 3 m ahead of a
    // guard whose target stands at 10 m.
    friendly->sceneObject()->SetLayer(LayerMask::NameToLayer("Character"));
    auto* box = friendly->sceneObject()->AddComponent<BoxCollider>();
    box->SetSize({4.0f, 4.0f, 0.4f});
    smart->AddPersonalTarget(target);
    smart->SlowUpdate(kStep);
    // The decision still says attack, since target and range are fine. The friend is noticed only
    // in the step that follows, which withholds the shot and starts the sidestep.
    ASSERT_TRUE(smart->AttackEnemy());
    Steps(1);
    EXPECT_EQ(smart->CurrentAttackState().RangedAttackState, RangedAttackState::ShootInFriendly);
    EXPECT_FALSE(smart->CurrentAttackState().CanAttack);
    EXPECT_GT(smart->StrafeTimer(), 0.0f);
    EXPECT_FLOAT_EQ(smart->Input().InputMove.x, 1.0f);

    // The friend steps away; the sidestep runs out its second, the motor reading the sideways input.
    friendly->transform().SetPosition({80, 0, 53});
    // Half of the sidestep's second. At 2.5 m/s it could cover at most about 1.25 m, and the check
    // below asks for more than 0.5 m to leave room for blending in.
    Seconds(0.5f);
    const SmartHumanoidAnimationController* motor = smart->AnimationController.Get();
    ASSERT_NE(motor, nullptr);
    EXPECT_FLOAT_EQ(motor->StrafeAmount(), 1.0f);
    EXPECT_TRUE(npc->NPCAnimator->GetBool("Strafe"));
    EXPECT_FLOAT_EQ(npc->NPCAnimator->GetFloat("StrafeDir"), 1.0f);
    // The speed comes from the clip's root motion and not from RunSpeed or the input's size; the
    // input only picks the side.
    const Vector3 v = npc->NPCRigidbody->velocity();
    EXPECT_NEAR(v.x, 2.5f, 0.2f) << "the sidestep clip's own speed, to the right";
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    EXPECT_GT(npc->transform().position().x, 50.5f);
    // Together 1.1 s, past the one second, so the timer has run out and the sideways input is back
    // to zero.
    Seconds(0.6f);
    EXPECT_LE(smart->StrafeTimer(), 0.0f);
    EXPECT_FLOAT_EQ(smart->Input().InputMove.x, 0.0f);
}

TEST_F(SmartScene, TheGroundPullStopsBeforeALedgeAndALaunchedBodyIsNotCaught) {
    // Each case lifts the body 0.2 m and makes one Move call. Here pulled says whether that call
    // lowers the body, and grounded whether the motor still counts it as standing.
    struct Case {
        const char* name;
        bool ledge;
        float rising;
        bool pulled;
        bool grounded;
    } cases[] = {
        {"open ground", false, 0.0f, true, true},
        {"a ledge just ahead", true, 0.0f, false, true},
        {"launched upward", false, 3.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
        SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
        SmartHumanoidAnimationController* motor = smart->AnimationController.Get();
        SceneObject* step = nullptr;
        if (c.ledge) {
            step = SceneObject::Create("Step", root);
            step->SetLayer(LayerMask::NameToLayer("SimpleStaticObject"));
            // The box fills y 0 to 0.5 and z 50.32 to 50.52, so its near face is 0.32 m in front
            // of the body.
            step->transform().SetPosition({50, 0.25f, 50.42f});
            step->AddComponent<BoxCollider>()->SetSize({2.0f, 0.5f, 0.2f});
        }
        Steps(2);
        // Body and transform are set to the same place, since Move is called directly and no
        // physics step comes between to bring them into line.
        npc->NPCRigidbody->SetPosition({50, 0.2f, 50});
        npc->transform().SetPosition({50, 0.2f, 50});
        npc->NPCRigidbody->SetVelocity({0, c.rising, 0});
        // A rising body keeps whatever answer it had, so that case is compared with the value read
        // before Move.
        const bool before = motor->OnGround();
        SmartHumanoidAnimationController::Input standing;
        standing.LookPos = {50, 1.4f, 60};
        motor->Move(standing);
        EXPECT_EQ(motor->OnGround(), c.rising > 0.0f ? before : c.grounded);
        // The pull is one step's worth, GroundStickyEffect times kStep, and not a snap to the
        // floor. Where it is held back, the height must stay at 0.2.
        const float y = npc->NPCRigidbody->position().y;
        if (c.pulled)
            EXPECT_NEAR(y, 0.2f - motor->GroundStickyEffect * kStep, 1e-4f);
        else
            EXPECT_FLOAT_EQ(y, 0.2f);
        pool->ReturnToPool(npc);
        // The box has to go before the next case, which would otherwise find a ledge too.
        if (step) Destroy(step);
        Steps(1);
    }
}

TEST_F(SmartScene, TheShootingStateFiresOnEntryAndAgainAfterEachPassOfNineTenths) {
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    SmartHumanoidWeaponController* weapons = smart->WeaponController.Get();
    auto* pistol = dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon());
    ASSERT_NE(pistol, nullptr);
    weapons->Attack(Body(Faction::Player, {50, 0, 58}));
    Animator& animator = *npc->NPCAnimator;
    NPCShootingAssistant shooting;
    AnimStateInfo state;
    shooting.OnStateEnter(animator, state, 1);
    // The clip runs at the inverse of the weapon's delay, so a delay of 0.5 s would play it at
    // double speed. It is set on entry, which is why the delay may be zeroed only after this
    // point.
    EXPECT_FLOAT_EQ(animator.GetFloat("ShootSpeed"), 1.0f / pistol->AttackDelay);
    pistol->AttackDelay = 0.0f; // only the state's cycle decides here
    // Read after the Attack call above, so that only rounds fired by the state are counted.
    const int full = pistol->AmmoInCartridgeCount();
    // The first update fires and 0.5 does not. Passing 0.9 at 0.95 fires nothing itself but
    // readies the next update, so 1.1 gives the second shot. The time is not wrapped, so 1.1 is
    // past the mark as well and 1.5 gives the third.
    const struct {
        float normalizedTime;
        int shots;
    } updates[] = {{0.1f, 1}, {0.5f, 1}, {0.95f, 1}, {1.1f, 2}, {1.5f, 3}};
    for (const auto& u : updates) {
        SCOPED_TRACE(u.normalizedTime);
        state.normalizedTime = u.normalizedTime;
        shooting.OnStateUpdate(animator, state, 1);
        EXPECT_EQ(full - pistol->AmmoInCartridgeCount(), u.shots);
    }

    // Under a quiet controller, or with empty hands, the state finds nothing to fire with.
    BaseNPC* quiet = Npc(People::Civilian::Office, {40, 0, 50});
    BaseNPC* unarmed = Npc(People::Civilian::Tourist, {60, 0, 50});
    SmartHumanoidController* unarmedSmart = Smart(unarmed, ActionType::Agressive);
    ASSERT_EQ(unarmedSmart->WeaponController->CurrentWeapon(), nullptr);
    for (BaseNPC* other : {quiet, unarmed}) {
        NPCShootingAssistant idle;
        idle.OnStateEnter(*other->NPCAnimator, AnimStateInfo{}, 1);
        idle.OnStateUpdate(*other->NPCAnimator, AnimStateInfo{}, 1);
        // The state remembers the weapon controller it looked up. Under the quiet controller that
        // is null; the unarmed fighter does have one, only with no weapon in it.
        EXPECT_EQ(idle.weaponController->Get(),
                  other == unarmed ? unarmedSmart->WeaponController.Get() : nullptr);
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SmartScene, AMeleeStateStrikesOncePerEntry) {
    BaseNPC* npc = Npc(People::Gang::Bat, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    SmartHumanoidWeaponController* weapons = smart->WeaponController.Get();
    ASSERT_EQ(weapons->Weapons.size(), 1u);
    EXPECT_FALSE(weapons->ActivateWeaponByType(WeaponArchetype::Ranged)) << "a single weapon never switches";
    auto* bat = dynamic_cast<MeleeWeapon*>(weapons->CurrentWeapon());
    ASSERT_NE(bat, nullptr);
    int blows = 0;
    // A local listener that adds to blows through a pointer, so the test counts real attacks and
    // not animation updates.
    struct Counter {
        int* n;
        void Count(Weapon*) { ++*n; }
    } counter{&blows};
    bat->PerformAttackEvent.Add(&counter, &Counter::Count);
    Animator& animator = *npc->NPCAnimator;
    // The state reads which blow to strike from this animator value on entry, so it must be set
    // before OnStateEnter.
    animator.SetInteger("Melee", static_cast<int>(MeleeAttackState::DoubleArmHit1));
    NPCMeleeHitAssistant melee;
    AnimStateInfo state;
    // Three updates follow each entry but only the first may strike, so the total is 1 after the
    // first entry and 2 after the second.
    for (int entry = 1; entry <= 2; ++entry) {
        melee.OnStateEnter(animator, state, 1);
        EXPECT_EQ(melee.meleeAttackState, static_cast<int>(MeleeAttackState::DoubleArmHit1));
        for (int update = 0; update < 3; ++update)
            melee.OnStateUpdate(animator, state, 1);
        EXPECT_EQ(blows, entry);
    }
    // The event holds the address of a local, so the listener must be removed before the function
    // returns.
    bat->PerformAttackEvent.Remove(&counter, &Counter::Count);

    // Right after the blow the bat cools down: the attack state says Idle and allows nothing.
    const AttackState& s = weapons->UpdateAttackState(true);
    EXPECT_EQ(s.MeleeAttackState, MeleeAttackState::Idle);
    EXPECT_FALSE(s.CanAttack);
    // The weapon type is still reported during the cooldown; only the blow and the permission to
    // attack are withheld.
    EXPECT_EQ(s.MeleeWeaponType, MeleeWeaponType::DoubleHand);
}

TEST_F(SmartScene, AWeaponCaseTakenAgainRefillsItsReserves) {
    BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
    SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
    WeaponForSmartHumanoidNPC* weaponCase = smart->WeaponController->WeaponCase();
    ASSERT_NE(weaponCase, nullptr);
    auto* pistol = dynamic_cast<RangedWeapon*>(smart->WeaponController->CurrentWeapon());
    ASSERT_NE(pistol, nullptr);
    const int authored = pistol->AmmoCount();
    // Two levels up, because the gun hangs on the case's placeholder and the placeholder is what
    // is attached to the hand.
    EXPECT_EQ(pistol->sceneObject()->transform().parent()->parent(),
              &npc->SpecificNpcLinks->RightHand->transform())
        << "the gun rides in the right hand";
    // Reserve and cartridge are both run down, so a case handed out again without a refill would
    // show in the final count.
    pistol->AmmoOutOfCartridgeCount = 0;
    pistol->SetAmmoInCartridgeCount(1);
    npc->ChangeController(Type::Simple);
    EXPECT_FALSE(weaponCase->transform().IsChildOf(&npc->transform())) << "back in the pool";
    // The placeholder has to come back from the hand to its case, or the pooled case would be left
    // without its gun.
    EXPECT_EQ(weaponCase->RightHandWeaponPlaceholder->transform().parent(), &weaponCase->transform());

    // The same case, pooled, goes to the next fighter full.
    npc->ChangeController(Type::Smart);
    auto* smartAgain = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
    ASSERT_NE(smartAgain, nullptr);
    // Being the same case, it also holds the same pistol, so the pointer taken earlier can be used
    // for the ammunition check.
    EXPECT_EQ(smartAgain->WeaponController->WeaponCase(), weaponCase);
    EXPECT_EQ(pistol->AmmoCount(), authored);
}

TEST_F(SmartScene, ACarsDriverIsFoughtThroughTheWindowUnlessTheCarIsArmoured) {
    struct Case {
        const char* name;
        bool armoured;
    } cases[] = {{"plain car", false}, {"armoured car", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
        SmartHumanoidController* smart = Smart(npc, ActionType::Agressive);
        auto* car = pool->GetFromPool<DrivableVehicle>(content::VehicleTemplates::Sedan, {50, 0, 60},
                                                       Quat::Identity());
        ASSERT_NE(car, nullptr);
        VehicleStatus* body = car->GetVehicleStatus();
        ASSERT_NE(body, nullptr);
        // Armour is set before the seat is initialised, because Init is given DriverIsVulnerable
        // as it stands at that moment.
        body->IsArmored = c.armoured;
        auto* seat = SceneObject::Create("Seat", car->sceneObject())->AddComponent<DriverStatus>();
        seat->Init(nullptr, car->DriverIsVulnerable());
        seat->Faction = Faction::Player;
        car->CurrentDriver = seat;

        auto* sight = npc->sceneObject()->FindDeep("Sight")->GetComponent<NPCSensor>();
        // Hands the sensor one of the car's colliders directly, so the outcome does not depend on
        // physics steps or on the car's place in view.
        sight->OnTriggerEnter(car->sceneObject()->GetComponentInChildren<Collider>());
        const auto listed = [](const std::vector<Ref<HitEntity>>& list, const HitEntity* e) {
            return std::any_of(list.begin(), list.end(), [e](const Ref<HitEntity>& r) { return r == e; });
        };
        EXPECT_EQ(listed(smart->Targets(true), seat), !c.armoured) << "a driver in reach, on the second list";
        EXPECT_FALSE(listed(smart->Targets(false), seat));
        EXPECT_TRUE(listed(smart->Targets(false), body)) << "the car's own body, on the first";

        // A driver chosen in an armoured car is fought through the car.
        smart->AddPersonalTarget(seat);
        smart->SlowUpdate(kStep);
        // The driver was asked for, but behind armour the car's body is returned in his place. The
        // cast gives both branches of the conditional a common pointer type.
        EXPECT_EQ(smart->EnemyTarget(), c.armoured ? static_cast<HitEntity*>(body) : seat);
        // The car goes back to the pool, so it must let go of the driver before the seat is
        // destroyed.
        car->CurrentDriver = nullptr;
        Destroy(seat->sceneObject());
        pool->ReturnToPool(npc);
        pool->ReturnToPool(car->sceneObject());
        Steps(1);
    }
}

} // namespace
} // namespace npctest
