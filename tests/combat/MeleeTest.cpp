/*
 * Tests melee attacks from the weapon itself up to a hero with fire held. A swing opens a trigger
 * volume on the blade for part of its length, and whatever body enters it then is hurt, unless it
 * is the wielder or a friend. Most tests call the weapon directly on a hand-built wielder and move
 * victims in and out of reach by the clock; the last ones go through the animation state and the
 * fire input. A weapon must be listed and taken up by its controller before it swings, and the
 * attack delay must pass between swings.
 */
#include "CombatFixture.h"

#include "character/StatsManager.h"
#include "city/BodyPartDamageReciever.h"
#include "combat/MeleeDamageTrigger.h"
#include "combat/MeleeHitAssistant.h"
#include "combat/MeleeWeapon.h"
#include "foundation/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/RigidBody.h"

namespace combattest {

namespace {

constexpr int kSwing = static_cast<int>(MeleeAttackState::PunchRight1);
// Victims wait here, far outside the blade's reach, until a test moves them in.
const Vector3 kAway{50, 1, 50};
// A capsule centred here reaches into the blade without touching its wielder.
const Vector3 kInReach{0, 1, 1.6f};

// The members are filled by Wield, so a test must call it before using the wielder, controller or
// blade.
class MeleeTest : public CombatTest {
protected:
    // A wielder at the origin looking along +Z, holding a one-swing weapon whose blade sits a metre ahead.
    // The weapon is taken up before it first runs, as a holder does it.
    template <class Owner = Target> MeleeWeapon* Wield(Faction faction, float swingLength = 1.0f) {
        auto* o = SceneObject::Create("Wielder");
        // Kinematic, so contacts with victims cannot shift the wielder and with it the blade.
        o->AddComponent<RigidBody>()->SetKinematic(true);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        wielder = o->AddComponent<Owner>();
        wielder->Faction = faction;
        wielder->MainCollider = capsule;
        controller = o->AddComponent<WeaponController>();
        controller->Owner = wielder;

        auto* sword = SceneObject::Create("Sword", o);
        auto* bladeObject = SceneObject::Create("Blade", sword);
        // With a radius of 0.3 the blade covers z from 0.7 to 1.3 at height 1, clear of the
        // wielder's capsule at the origin.
        bladeObject->transform().SetLocalPosition({0, 1, 1});
        blade = bladeObject->AddComponent<SphereCollider>();
        blade->SetRadius(0.3f);
        blade->SetTrigger(true);
        auto* trigger = bladeObject->AddComponent<MeleeDamageTrigger>();
        auto* w = sword->AddComponent<MeleeWeapon>();
        w->Archetype = WeaponArchetype::Melee;
        w->WeaponDamageType = DamageType::MeleeHit;
        w->Damage = 10.0f;
        w->AttackDelay = 1.0f;
        // The trigger is tied to the one swing this weapon knows; asking for another swing finds
        // no entry here.
        w->MeleeAnimations = {{MeleeAttackState::PunchRight1, trigger, swingLength}};
        controller->AddWeaponInList(w);
        controller->InitWeapon(0);
        Steps(1);
        return w;
    }

    Target* Victim(Faction faction) { return AddTarget(faction, kAway); }

    HitEntity* wielder = nullptr;
    WeaponController* controller = nullptr;
    SphereCollider* blade = nullptr;
};

} // namespace

TEST_F(MeleeTest, ASwingHurtsOnlyWhatEntersItsTriggerFromAFifthOfItsLengthToItsEnd) {
    MeleeWeapon* sword = Wield(Faction::Player);
    EXPECT_FALSE(blade->enabled()) << "off until a swing";
    // With a length of 1 s the blade is live from 0.2 to 1.0 s. A victim entering at 0.1 leaves at
    // 0.16, before it opens, and one entering at 1.1 comes after it has closed.
    const struct {
        float enterAt;
        int hits;
    } rows[] = {{0.1f, 0}, {0.3f, 1}, {0.9f, 1}, {1.1f, 0}};
    for (const auto& row : rows) {
        // A new victim for each row starts with no hits, so the rows do not add up.
        Target* victim = Victim(Faction::Gang);
        sword->MeleeAttack(kSwing);
        Seconds(row.enterAt);
        victim->transform().SetPosition(kInReach);
        Seconds(0.06f);
        victim->transform().SetPosition(kAway);
        // Every row fills 1.3 s in all, past the 1 s attack delay, so the next row's swing is not
        // held back by this one.
        Seconds(1.3f - row.enterAt);
        EXPECT_EQ(victim->hits, row.hits) << "entering at " << row.enterAt;
        if (row.hits == 0) continue;
        EXPECT_FLOAT_EQ(victim->damageTaken, 10.0f);
        EXPECT_EQ(victim->lastOwner, wielder);
    }
}

TEST_F(MeleeTest, ABodyIsHitOncePerSwingWhateverPartIsStruckAndNeverItsWielderOrAFriend) {
    MeleeWeapon* sword = Wield(Faction::Player);
    // A gangster with two bone boxes in the blade, a policeman (a friend of the hero) and the wielder's own
    // bone box.
    auto bone = [](HitEntity* body, const Vector3& at) {
        // The bone is a free object linked to its body only by the reroute. The gangster's own
        // capsule stays far away, so his hits can come only through his bones.
        auto* o = SceneObject::Create("Bone");
        o->transform().SetPosition(at);
        o->SetLayer(LayerMask::NameToLayer("Character"));
        o->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        auto* part = o->AddComponent<BodyPartDamageReciever>();
        part->RerouteEntity = body;
        return part;
    };
    Target* gangster = Victim(Faction::Gang);
    bone(gangster, {0, 1.1f, 1.1f});
    bone(gangster, {0, 0.9f, 1.1f});
    bone(wielder, {0.1f, 1, 0.9f});
    Target* policeman = AddTarget(Faction::Police, kInReach);

    // The second swing must hit again: a body is remembered as struck for one swing, not for good.
    // Waiting 1.2 s lets the delay of 1 s run out.
    for (int swing = 1; swing <= 2; ++swing) {
        sword->MeleeAttack(kSwing);
        Seconds(1.2f);
        EXPECT_EQ(gangster->hits, swing);
    }
    EXPECT_EQ(policeman->hits, 0);
    EXPECT_FALSE(wielder->Health->Current < wielder->Health->Max);
}

TEST_F(MeleeTest, TheHerosAttackSpeedShortensDelayAndSwingAndNeverSlowsItAgain) {
    StatsManager stats;
    StatsMas speed;
    speed.stat = StatsList::MeleeWeaponAttackSpeed;
    speed.values = {1.0f, 2.0f, 1.5f};
    stats.upgradeValues->Add(speed);
    stats.Init();
    // The saved level picks the entry in the table, so level 1 means a speed of 2. It is saved
    // before the weapon is taken up, since that is when the timings are first scaled: 1 / 2 = 0.5
    // s.
    StatsManager::SaveStat(StatsList::MeleeWeaponAttackSpeed, 1);

    MeleeWeapon* sword = Wield<Player>(Faction::Player);
    EXPECT_FLOAT_EQ(sword->AttackDelay, 0.5f);
    EXPECT_FLOAT_EQ(sword->MeleeAnimations[0].AnimationLength, 0.5f);
    sword->MeleeAttack(kSwing);
    // The halved swing is live from 0.1 to 0.5 s, and the samples lie just either side of both
    // edges.
    const struct {
        float at;
        bool on;
    } samples[] = {{0.08f, false}, {0.14f, true}, {0.46f, true}, {0.54f, false}};
    float now = 0.0f;
    for (const auto& s : samples) {
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(blade->enabled(), s.on) << s.at << " s into the swing";
    }

    StatsManager::SaveStat(StatsList::MeleeWeaponAttackSpeed, 2); // lowered to 1.5
    // The lower speed of 1.5 would give a delay of about 0.67 s; the higher speed already reached
    // is kept instead.
    sword->UpdateStats(static_cast<Player*>(wielder));
    EXPECT_FLOAT_EQ(sword->AttackDelay, 0.5f);
    EXPECT_FLOAT_EQ(sword->meleeWeaponPlayerAttackSpeed, 2.0f);

    // A speed of 0 or less (a missing table reads 0) leaves the authored timings.
    for (float none : {0.0f, -2.0f}) {
        // The delay returns from 0.5 to 1.0, so it is worked out from the authored value and not
        // from the last scaled one.
        sword->UpdateDelay(none);
        EXPECT_FLOAT_EQ(sword->AttackDelay, 1.0f) << none;
        EXPECT_FLOAT_EQ(sword->MeleeAnimations[0].AnimationLength, 1.0f) << none;
    }
}

TEST_F(MeleeTest, TheSwingChoiceAndAnUnknownSwing) {
    MeleeWeapon* sword = Wield(Faction::Player);
    // Put down, the trigger objects go with the weapon; taken up again they come back, switched off.
    controller->DeInitWeapon(sword);
    EXPECT_FALSE(blade->sceneObject()->activeSelf());
    controller->InitWeapon(0);
    EXPECT_TRUE(blade->sceneObject()->activeSelf());
    EXPECT_FALSE(blade->enabled());

    Seconds(1.0f); // past the cool-down counted from the start of time
    EXPECT_EQ(sword->GetMeleeAttackState(), kSwing);
    // A swing the weapon does not have must not start the cool-down, or it would block the next
    // real one.
    sword->MeleeAttack(static_cast<int>(MeleeAttackState::StabRight1)); // none of its swings
    EXPECT_FALSE(sword->IsOnCooldown());
    Seconds(0.3f);
    EXPECT_FALSE(blade->enabled());

    sword->MeleeAttack(kSwing);
    EXPECT_EQ(sword->GetMeleeAttackState(), static_cast<int>(MeleeAttackState::Idle));
    // Idle means the weapon is still cooling down, None that it is ready but has no swing to
    // offer; hence the list is emptied and the delay waited out.
    sword->MeleeAnimations.clear();
    Seconds(1.1f);
    EXPECT_EQ(sword->GetMeleeAttackState(), static_cast<int>(MeleeAttackState::None));
}

TEST_F(MeleeTest, TheMeleeStateReportsItsSwingOncePerEntry) {
    MeleeWeapon* sword = Wield(Faction::Player);
    auto* animator = wielder->sceneObject()->AddComponent<Animator>(content::HeroAnimatorController());
    // The state reads the swing to report from this animator parameter.
    animator->SetInteger(MeleeHitAssistant::MeleeParameter, kSwing);
    MeleeHitAssistant state;
    AnimStateInfo info;
    state.OnStateEnter(*animator, info, 0);
    for (int i = 0; i < 3; ++i)
        state.OnStateUpdate(*animator, info, 0);
    EXPECT_TRUE(sword->IsOnCooldown());
    Seconds(1.1f);
    // The cool-down is over, so a repeated report would start a new swing and show here.
    state.OnStateUpdate(*animator, info, 0);
    EXPECT_FALSE(sword->IsOnCooldown()) << "no second report without a new entry";
    state.OnStateEnter(*animator, info, 0);
    state.OnStateUpdate(*animator, info, 0);
    EXPECT_TRUE(sword->IsOnCooldown());

    // Without a weapon controller the miss is reported only to developers.
    auto* bare = SceneObject::Create("Bare")->AddComponent<Animator>(content::HeroAnimatorController());
    for (bool debug : {false, true}) {
        // The flag is static and outlives the test, so it is put back to false at the end.
        GameManager::ShowDebugs = debug;
        LogCapture log;
        MeleeHitAssistant lonely;
        lonely.OnStateEnter(*bare, info, 0);
        lonely.OnStateUpdate(*bare, info, 0);
        EXPECT_EQ(log.Contains(LogLevel::Error, "Can't find WeaponController"), debug);
    }
    GameManager::ShowDebugs = false;
}

TEST_F(ArmedHeroTest, HeldFireSwingsTheFistsAndEachSwingHitsAnEnemyOnceAndNoFriend) {
    // The expected 15 per hit below is the fists' own 10 times this factor.
    weapons->meleeWeaponDamageMultipler = 1.5f;
    auto* fists = dynamic_cast<MeleeWeapon*>(weapons->CurrentWeapon());
    ASSERT_NE(fists, nullptr);
    Target* enemy = AddTarget(Faction::Gang, {0, 1, 0.9f});
    Target* friendly = AddTarget(Faction::Police, {0.05f, 1, 0.95f});

    Fire(true);
    int swings = 0;
    float lastSwing = fists->lastAttackTime;
    for (int step = 0; step < 120; ++step) {
        Steps(1);
        // A changed attack time marks a new swing. At that moment the earlier swings have all
        // landed and this one has not, hence swings - 1.
        if (fists->lastAttackTime != lastSwing) {
            lastSwing = fists->lastAttackTime;
            ++swings;
            EXPECT_EQ(enemy->hits, swings - 1) << "no hit in the swing's first fifth";
        }
    }
    Fire(false);
    // Lets the last swing finish, so that hits and swings can be equal.
    Seconds(1.0f);
    EXPECT_GE(swings, 3);
    EXPECT_EQ(enemy->hits, swings);
    EXPECT_FLOAT_EQ(enemy->damageTaken, 15.0f * static_cast<float>(swings));
    EXPECT_EQ(enemy->lastOwner, hero);
    EXPECT_EQ(friendly->hits, 0);
    EXPECT_GE(fists->GetMeleeAttackState(), 0) << "ready again once fire is let go";

    // A gun in hand: the punch volumes are put away.
    weapons->ChooseSlot(content::HeroSlots::Additional);
    // The volumes are checked in the hierarchy, since switching off a parent is enough to put them
    // away.
    for (const auto& swing : fists->MeleeAnimations)
        EXPECT_FALSE(swing.DamageTrigger->sceneObject()->activeInHierarchy());
}

} // namespace combattest
