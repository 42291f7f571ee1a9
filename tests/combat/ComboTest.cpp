// Kill combos: counting, the window, vehicles, the meter, controllers with triggers and finishers, buff
// stacking and timing, what the effects give back, and the registry subscription.

#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "character/Human.h"
#include "character/PlayerInteractionsManager.h"
#include "combat/ComboEffects.h"
#include "combat/ComboManager.h"
#include "combat/MeleeWeapon.h"
#include "combat/SpecialWeaponComboController.h"
#include "foundation/QualityManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "vehicles/VehicleStatus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using sky::SceneObject;

constexpr float kStep = 0.02f;

// Drives a ComboManager the way the game does: Kill reports a death to the entity registry, the
// registry's player-kill event reaches the manager, and the manager's own events fill the two
// vectors that tests compare.
class ComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        EntityManager::Instance().Clear();
        auto* managers = SceneObject::Create("Managers");
        interactions = managers->AddComponent<PlayerInteractionsManager>();
        hero = SceneObject::Create("Hero")->AddComponent<Human>();
        // Kill names this hero as the last hitter, and registering him as the player is what ties
        // those deaths to the player.
        interactions->SetPlayer(hero);

        auto* meter = SceneObject::Create("ComboPanel");
        text = SceneObject::Create("Text", meter)->AddComponent<sky::Text>();
        slider = SceneObject::Create("Slider", meter)->AddComponent<sky::Slider>();
        manager = SceneObject::Create("ComboManager")->AddComponent<ComboManager>();
        manager->ComboPanel = meter;
        manager->ComboMeterText = text;
        manager->ComboMeterSlider = slider;
        // With the automatic calculation off, the window stays at the 3 seconds set here instead
        // of following the pedestrian count.
        manager->AutoСalculateMaxTime = false;
        manager->MaxTimeBetweenKills = 3.0f;
        // Appending the number at the moment of the event keeps the whole history in order, which
        // a look at the manager's current info could not give.
        manager->OverallComboEvent.Add([this](ComboInfo* i) { overall.push_back(i->ComboMultiplier); });
        manager->WeaponComboEvent.Add([this](ComboInfo* i) { weapon.push_back(i->ComboMultiplier); });
    }
    void TearDown() override { sky::Prefs::Use(nullptr); }

    void Seconds(float s) {
        // Rounds to the nearest frame, so 3.1 s becomes 155 frames even if the division lands
        // slightly below that.
        for (int i = 0, n = static_cast<int>(std::lround(s / kStep)); i < n; ++i)
            engine.Frame(kStep);
    }

    // The hero kills a fresh victim with the given weapon.
    HitEntity* Kill(WeaponNameList with) {
        // No damage is dealt. The fields a real hit would leave behind are written directly and
        // the death is reported at once, so the combo changes before Kill returns and no frame has
        // to pass.
        auto* victim = SceneObject::Create("Victim")->AddComponent<HitEntity>();
        victim->KilledByAbillity = with;
        victim->LastHitOwner = hero;
        victim->ExperienceForAKill = 100.0f;
        EntityManager::Instance().OnDeath(victim);
        return victim;
    }

    // A weapon carrying a combo controller whose triggers the test fills.
    SpecialWeaponComboController* ArmedController(WeaponNameList name, const char* title) {
        // The controller sits on the same object as its weapon. Each call points gun at the newest
        // weapon, so a test that needs two must keep the first pointer itself. The damage of 10 is
        // the base that the damage effect is measured against.
        auto* o = SceneObject::Create("Weapon");
        gun = o->AddComponent<MeleeWeapon>();
        gun->WeaponNameInList = name;
        gun->Name = title;
        gun->Damage = 10.0f;
        return o->AddComponent<SpecialWeaponComboController>();
    }

    // Adds an effect to the given object; the caller sets further options on the returned pointer
    // before starting it.
    template <class T> T* EffectOn(SceneObject* o, float duration, int maxStacks = 1) {
        auto* e = o->AddComponent<T>();
        e->EffectDuration = duration;
        e->MaxStacks = maxStacks;
        return e;
    }

    sky::Engine engine;
    PlayerInteractionsManager* interactions = nullptr;
    Human* hero = nullptr;
    ComboManager* manager = nullptr;
    sky::Text* text = nullptr;
    sky::Slider* slider = nullptr;
    MeleeWeapon* gun = nullptr;
    std::vector<int> overall, weapon;
};

TEST_F(ComboTest, CountsOverallAndWeaponCombosAndResetsAfterTheWindow) {
    // Lets the new components run their first frames, in which the manager subscribes to kills; a
    // kill before that could go uncounted.
    Seconds(0.1f);
    for (int i = 0; i < 3; ++i) {
        Kill(WeaponNameList::Glock);
        Seconds(1.0f);
    }
    // Changing weapon restarts only the weapon combo. The overall count goes on from 3 to 4, while
    // the weapon count drops from 3 to 1.
    Kill(WeaponNameList::Bat);
    EXPECT_EQ(overall, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(weapon, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(manager->OverallComboInfo().WeaponNameInList, WeaponNameList::Bat);

    // Just past the 3 second window. Both combos are reset by time alone, before another kill
    // arrives, and the next kill then starts at 1.
    Seconds(3.1f);
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 0);
    EXPECT_EQ(manager->WeaponComboInfo().WeaponNameInList, WeaponNameList::None);
    Kill(WeaponNameList::Bat);
    EXPECT_EQ(overall.back(), 1);
    EXPECT_EQ(weapon.back(), 1);
}

// In these rows window and pedestrian count multiply to 90: 90 / 5 = 18 and 90 / 10 = 9. The gaps
// lie on either side of the window, so a second kill after 17 s continues to 2, and one after 19 s
// starts again at 1.
TEST_F(ComboTest, AutomaticWindowFollowsThePedestrianCount) {
    const struct {
        int pedestrians;
        float window, gap;
        int second;
    } cases[] = {{5, 18.0f, 17.0f, 2}, {5, 18.0f, 19.0f, 1}, {10, 9.0f, 8.5f, 2}, {10, 9.0f, 9.5f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pedestrians << " pedestrians, gap " << c.gap);
        // Stored before the manager is created, so the count is in place when the manager works
        // out its window.
        QualityManager::StoreCountPedestrians(c.pedestrians);
        auto* m = SceneObject::Create("Auto")->AddComponent<ComboManager>();
        int last = 0;
        m->OverallComboEvent.Add([&last](ComboInfo* i) { last = i->ComboMultiplier; });
        // The fixture's manager is switched off so that only the one under test follows the kills.
        // On later rounds it is already off.
        manager->sceneObject()->SetActive(false);
        Seconds(0.1f);
        EXPECT_FLOAT_EQ(m->MaxTimeBetweenKills, c.window);
        EXPECT_FLOAT_EQ(m->MaxTimeBetweenKillsInUse(), c.window);
        Kill(WeaponNameList::Glock);
        Seconds(c.gap);
        Kill(WeaponNameList::Glock);
        EXPECT_EQ(last, c.second);
        sky::Destroy(m->sceneObject());
        // Runs beyond the window after the manager is destroyed, so the next row starts with
        // nothing pending from this one.
        Seconds(c.window + 1.0f);
    }
}

TEST_F(ComboTest, VehiclesNeverCountAndADriverRaisesNoWeaponCombo) {
    Seconds(0.1f);
    auto* car = SceneObject::Create("Car")->AddComponent<VehicleStatus>();
    // Passes the vehicle straight to the counting method, without the registry in between, so the
    // refusal must come from the manager itself.
    manager->ComboCount(car);
    EXPECT_TRUE(overall.empty());

    // At the wheel a kill still raises the overall combo to 1, but the weapon event does not fire.
    interactions->inVehicle = true;
    Kill(WeaponNameList::Glock);
    EXPECT_EQ(overall, (std::vector<int>{1}));
    EXPECT_TRUE(weapon.empty());
}

TEST_F(ComboTest, MeterShowsTheComboAndEmptiesOverTheWindow) {
    auto* controller = ArmedController(WeaponNameList::Glock, "Pistol");
    // A trigger at multiplier 1 with an empty effect list: the first kill reaches it, yet no buff
    // starts that could affect the result.
    controller->comboEffectTriggers = {{1, {}}};
    Seconds(0.1f);
    EXPECT_FALSE(manager->ComboPanel->activeSelf());
    Kill(WeaponNameList::Glock);
    Seconds(1.5f);
    EXPECT_TRUE(manager->ComboPanel->activeSelf());
    EXPECT_EQ(text->text, "X1 COMBO with Pistol");
    // Half of the 3 second window has passed, so the slider stands at 1 - 1.5 / 3 = 0.5. The
    // tolerance allows for about three frames.
    EXPECT_NEAR(slider->value(), 0.5f, 0.02f);
    // Another weapon's kill is not this controller's: it hides the meter.
    Kill(WeaponNameList::Bat);
    EXPECT_FALSE(manager->ComboPanel->activeSelf());
    EXPECT_EQ(text->text, "");

    // Without a title of its own the weapon is shown by its name in the weapon list. The wait that
    // follows lets the old combo expire, so the text begins again at X1.
    gun->Name.clear();
    Seconds(3.1f);
    Kill(WeaponNameList::Glock);
    Seconds(0.1f);
    EXPECT_EQ(text->text, "X1 COMBO with Glock");
}

TEST_F(ComboTest, ZeroWindowGivesAnEmptyMeter) {
    manager->MaxTimeBetweenKills = 0.0f;
    Seconds(0.1f);
    manager->ComboMeterSlider->sceneObject()->SetActive(true);
    manager->ComboPanel->SetActive(true);
    // Starts from a full slider so that the 0 checked below can only come from the call, which is
    // made directly and needs no frame.
    slider->SetValue(1.0f);
    manager->ManageComboMeter();
    EXPECT_EQ(slider->value(), 0.0f); // not 0 / 0
}

TEST_F(ComboTest, FinisherStopsTheOtherEffectsAndBlocksCombosForItsDuration) {
    // A window far longer than the test, so a combo that falls back to 0 cannot have run out of
    // time.
    manager->MaxTimeBetweenKills = 30.0f;
    auto* controller = ArmedController(WeaponNameList::Glock, "Pistol");
    SceneObject* o = controller->sceneObject();
    // Rage would last 20 s by itself, well beyond this test, so when it is found inactive the
    // finisher has stopped it. It starts on the first kill, the finisher on the third.
    auto* rage = EffectOn<EnrageCombo>(o, 20.0f);
    auto* finisher = EffectOn<EnrageCombo>(o, 5.0f);
    finisher->IsFinisher = true;
    controller->comboEffectTriggers = {{1, {sky::Ref<BaseComboEffect>(rage)}},
                                       {3, {sky::Ref<BaseComboEffect>(finisher)}}};
    Seconds(0.1f);
    Kill(WeaponNameList::Glock);
    EXPECT_TRUE(rage->IsActive());
    Kill(WeaponNameList::Glock);
    Kill(WeaponNameList::Glock);
    EXPECT_TRUE(finisher->IsActive());
    EXPECT_FALSE(rage->IsActive());
    EXPECT_FALSE(controller->ComboAllowed());
    // The block ends when the finisher does: the current time plus its 5 seconds.
    EXPECT_FLOAT_EQ(controller->StopCDTime(), sky::Time::time() + 5.0f);

    // A kill during the block must not start rage again, even though rage's trigger is the lowest
    // one.
    Kill(WeaponNameList::Glock);
    EXPECT_FALSE(rage->IsActive());
    Seconds(5.1f);
    EXPECT_TRUE(controller->ComboAllowed());
    // The combo is back at 0 although the 30 second window is still open, so the next kill counts
    // as 1 and reaches rage's trigger again.
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 0);
    Kill(WeaponNameList::Glock);
    EXPECT_EQ(weapon.back(), 1);
    EXPECT_TRUE(rage->IsActive());
}

// Restarting a 5 s buff after 3 s has two outcomes. A stackable one adds to its old end, 5 + 5 =
// 10; the other counts anew from the restart, 3 + 5 = 8. A duration of 0 means no end, which the
// table marks with -1.
TEST_F(ComboTest, BuffStackingAndDurations) {
    const struct {
        bool stackable;
        float duration;
        float restartAt, endsAfter; // the end, counted from the first start
    } cases[] = {{true, 5.0f, 3.0f, 10.0f}, {false, 5.0f, 3.0f, 8.0f}, {false, 0.0f, 3.0f, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stackable " << c.stackable << ", duration " << c.duration);
        auto* buff = EffectOn<EnrageCombo>(SceneObject::Create("Buff"), c.duration);
        buff->StackableDuration = c.stackable;
        Seconds(0.1f);
        const float t0 = sky::Time::time();
        buff->StartEffect();
        Seconds(c.restartAt);
        buff->StartEffect();
        // The default maximum of one stack holds, so the second start moves the end without adding
        // a stack.
        EXPECT_EQ(buff->CurrStacks(), 1);
        if (c.endsAfter < 0.0f) {
            Seconds(100.0f);
            EXPECT_TRUE(buff->IsActive());
        } else {
            EXPECT_NEAR(buff->TimeToStop(), t0 + c.endsAfter, 1e-3f);
            // Checks close to the end from both sides. For an end at 10 s, 6.9 s after the restart
            // is 9.9 s and still active; 0.2 s later it is over.
            Seconds(c.endsAfter - c.restartAt - 0.1f);
            EXPECT_TRUE(buff->IsActive());
            Seconds(0.2f);
            EXPECT_FALSE(buff->IsActive());
            EXPECT_EQ(buff->CurrStacks(), 0);
        }
        sky::Destroy(buff->sceneObject());
    }
}

TEST_F(ComboTest, StackCountFromTheMultiplierIsCappedAndStillApplies) {
    auto* controller = ArmedController(WeaponNameList::Glock, "Pistol");
    auto* burst = EffectOn<DamageBurstCombo>(controller->sceneObject(), 5.0f, 5);
    burst->MultAsStackCount = true;
    Seconds(0.1f);
    ComboInfo info;
    info.ComboMultiplier = 2;
    burst->StartEffect(&info);
    // A multiplier of 2 gives 3 stacks, and each stack is worth 1 point on the base of 10, hence
    // 13.
    EXPECT_EQ(burst->CurrStacks(), 3);
    EXPECT_FLOAT_EQ(gun->Damage, 13.0f);
    // A multiplier of 7 meets the limit of 5 stacks. Damage is 15, not 18, so the new bonus
    // replaces the earlier 3 points instead of piling on top of them.
    info.ComboMultiplier = 7;
    burst->StartEffect(&info);
    EXPECT_EQ(burst->CurrStacks(), 5);
    EXPECT_FLOAT_EQ(gun->Damage, 15.0f);
    // One stop removes the whole bonus, however many stacks there were.
    burst->StopEffect();
    EXPECT_FLOAT_EQ(gun->Damage, 10.0f);
}

TEST_F(ComboTest, EffectsGiveBackExactlyWhatTheyTook) {
    auto* o = SceneObject::Create("Effects");
    auto* immune = EffectOn<ImuneToFallCombo>(o, 5.0f, 3);
    immune->CollisionInvul = immune->ExplosionInvul = true;
    auto* heal = EffectOn<HPRegenCombo>(o, 0.0f);
    Seconds(0.1f);
    // Collision immunity is already held before the effect starts, explosion immunity is not.
    // After two starts and two stops the first must remain and the second must be gone, so stacked
    // starts may not take a hold they fail to return, nor return one they never took.
    hero->SetRDCollInvul(true); // held by something else as well
    immune->StartEffect();
    immune->StartEffect();
    EXPECT_TRUE(hero->RDExpInvul());
    immune->StopEffect();
    immune->StopEffect();
    EXPECT_TRUE(hero->RDCollInvul());
    EXPECT_FALSE(hero->RDExpInvul());

    // Only 5 points are missing, so the result shows that healing stops at the maximum of 100.
    hero->Health->Setup(95.0f, 100.0f);
    ComboInfo info;
    info.ComboMultiplier = 3;
    heal->StartEffect(&info);
    EXPECT_FLOAT_EQ(hero->Health->Current, 100.0f);
    hero->Health->Setup(10.0f, 100.0f);
    info.ComboMultiplier = 20; // at most half the maximum
    heal->StartEffect(&info);
    // Half of 100 is 50, so 10 + 50 = 60 despite the large multiplier.
    EXPECT_FLOAT_EQ(hero->Health->Current, 60.0f);
}

TEST_F(ComboTest, ManagerLeavesNoSubscriptionBehind) {
    auto& kills = EntityManager::Instance().PlayerKillEvent;
    // Switched off before the baseline is read, so the fixture's own manager cannot change the
    // count during the loop.
    manager->sceneObject()->SetActive(false);
    const int before = kills.Count();
    // Two rounds stand for a scene loaded twice; a subscription left by the first would raise the
    // count in the second.
    for (int load = 0; load < 2; ++load) {
        auto* m = SceneObject::Create("SceneCombo")->AddComponent<ComboManager>();
        Seconds(0.1f);
        EXPECT_EQ(kills.Count(), before + 1);
        sky::Destroy(m->sceneObject());
        // The count is read only after some frames, which gives the destruction time to take
        // effect.
        Seconds(0.1f);
        EXPECT_EQ(kills.Count(), before);
    }
    // With the managers gone, a kill must pass through the event without calling into a destroyed
    // one.
    Kill(WeaponNameList::Glock);
}

} // namespace
