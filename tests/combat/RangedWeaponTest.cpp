/*
 * Drives single guns through their reloads, attacks and readiness queries. A test hangs a gun
 * under an owner, sets its ammo and timing, makes one call and steps the clock up to the moment
 * the result must show. Rounds move between the cartridge and a reserve, which is a count on the
 * gun, the hero's ammo container or his stamina. GetRangedAttackState decides whether a shot may
 * go, and asking has effects of its own: it can offer help to the hero or bring up a big gun's
 * models.
 */
#include "CombatFixture.h"

#include "character/StatsManager.h"
#include "combat/RangedWeaponVariants.h"
#include "frontend/HelpfullAdsManager.h"

namespace combattest {

namespace {

// A gun under its owner, taken up; far off cool-down.
template <class W = RangedWeapon> W* GunOf(HitEntity* owner, const Vector3& muzzleLocal = {0.5f, 1, 0.3f}) {
    auto* o = SceneObject::Create("Gun", owner->sceneObject());
    auto* gun = o->AddComponent<W>();
    gun->Muzzle = SceneObject::Create("Muzzle", o);
    // A local offset, so the muzzle goes where the owner goes: under an owner at (0, 1, 0), the
    // offset (0, 0, -1) puts it at (0, 1, -1).
    gun->Muzzle->transform().SetLocalPosition(muzzleLocal);
    gun->AttackDistance = 100.0f;
    gun->AttackDelay = 0.5f;
    gun->Damage = 10.0f;
    gun->lastAttackTime = -100.0f;
    return gun;
}

// A plain HitEntity, of the hero's faction by default but without the Player component. The
// stamina test makes a real Player instead.
HitEntity* Owner(Faction faction = Faction::Player) {
    auto* e = SceneObject::Create("Owner")->AddComponent<HitEntity>();
    e->Faction = faction;
    return e;
}

} // namespace

// A reload moves only what is missing and only what the reserve has. It starts although five
// rounds are left, and a delay of zero or less finishes it inside the call.
TEST_F(CombatTest, AReloadFillsTheCartridgeFromTheReserveAfterItsDelay) {
    // The cartridge holds 5 of 30 and lacks 25. A reserve of 12 gives 5 + 12 = 17 and is used up;
    // one of 40 gives 25 and keeps 15; an infinite one fills the cartridge to 30 and stays at 12.
    const struct Case {
        int reserve;
        bool finite;
        float delay;
        int cartridgeAfter, reserveAfter;
    } cases[] = {
        {12, true, 1.0f, 17, 0},  {40, true, 1.0f, 30, 15},  {12, false, 1.0f, 30, 12},
        {40, true, 0.0f, 30, 15}, {40, true, -1.0f, 30, 15},
    };
    for (const Case& c : cases) {
        RangedWeapon* gun = GunOf(Owner());
        gun->AmmoCartridgeCapacity = 30;
        gun->SetAmmoInCartridgeCount(5);
        gun->AmmoOutOfCartridgeCount = c.reserve;
        gun->IsFiniteAmmo = c.finite;
        gun->RechargeDelay = c.delay;
        int finished = 0;
        gun->RechargeSuccessfullEvent.Add([&](Weapon*) { ++finished; });
        gun->CheckRecharge();
        if (c.delay > 0.0f) {
            EXPECT_TRUE(gun->IsRecharging);
            // The two waits end 0.04 s before the delay and 0.02 s after it, so a reload that
            // comes too early fails as surely as one that comes too late.
            Seconds(c.delay - 0.04f);
            EXPECT_EQ(gun->AmmoInCartridgeCount(), 5) << "not before the delay";
            Seconds(0.06f);
        }
        EXPECT_FALSE(gun->IsRecharging);
        // The event must come exactly once, also for the reloads that never wait.
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(gun->AmmoInCartridgeCount(), c.cartridgeAfter) << c.reserve << c.finite << c.delay;
        EXPECT_EQ(gun->Reserve(), c.reserveAfter) << c.reserve << c.finite << c.delay;
    }
}

// The 5 loaded and 12 spare rounds make 17, and that sum must survive whichever way the reload is
// cut short.
TEST_F(CombatTest, AReloadEndsWhole) {
    // Put away mid-reload (as a weapon switch does): the cartridge goes back, nothing is loaded or lost.
    RangedWeapon* gun = GunOf(Owner());
    gun->AmmoCartridgeCapacity = 30;
    gun->SetAmmoInCartridgeCount(5);
    gun->AmmoOutOfCartridgeCount = 12;
    gun->RechargeDelay = 2.0f;
    gun->RechargeCall();
    Seconds(0.5f);
    // DeInit comes before hiding. In the other order the gun would be hidden while still
    // reloading, which is the second case below and ends differently.
    gun->DeInit();
    gun->sceneObject()->SetActive(false);
    EXPECT_FALSE(gun->IsRecharging);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 0);
    // The loaded rounds return to the reserve: 5 + 12 = 17.
    EXPECT_EQ(gun->Reserve(), 17);
    gun->sceneObject()->SetActive(true);
    // Init loads from the reserve without waiting for the reload delay of two seconds. All 17
    // rounds fit into a cartridge of 30.
    gun->Init();
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 17) << "taken up again, loaded at once";

    // Hidden mid-reload without being put down (the hero gets into a car): the reload finishes at once.
    gun->SetAmmoInCartridgeCount(5);
    gun->AmmoOutOfCartridgeCount = 12;
    gun->RechargeCall();
    gun->sceneObject()->SetActive(false);
    EXPECT_FALSE(gun->IsRecharging);
    // The interrupted reload is completed, not undone: the 12 spare rounds join the 5 in the
    // cartridge.
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 17);
    EXPECT_EQ(gun->Reserve(), 0);
}

TEST_F(CombatTest, TheAmmoReadOutShowsTheReserveOnlyForFiniteAmmo) {
    RangedWeapon* gun = GunOf(Owner());
    gun->SetAmmoInCartridgeCount(7);
    gun->AmmoOutOfCartridgeCount = 120;
    EXPECT_EQ(gun->AmmoCountText(), "7 / 120");
    // The plain count adds the cartridge and the reserve, 7 + 120.
    EXPECT_EQ(gun->AmmoCount(), 127);
    gun->IsFiniteAmmo = false;
    EXPECT_EQ(gun->AmmoCountText(), "7");
}

// Separates what happens once per shot from what happens once per ray: one attack and one round,
// but a damage event and an after-attack event for each of the eight rays.
TEST_F(CombatTest, AShotgunCastsItsRaysForOneCartridgeAndOneAttack) {
    Steps(1);
    HitEntity* owner = Owner();
    Target* enemy = AddTarget(Faction::Gang, OnCrosshair(12.0f));
    // Eight rays of 10 damage take 80, so the enemy lives through all of them and every ray finds
    // a target.
    enemy->Health->Setup(1000.0f, 1000.0f);
    RangedWeapon* gun = GunOf(owner);
    gun->RangedWeaponType = RangedWeaponType::Shotgun;
    gun->ShotgunBulletsCount = 8;
    gun->AmmoCartridgeCapacity = 6;
    gun->SetAmmoInCartridgeCount(6);
    gun->Init();
    int attacks = 0, damages = 0;
    std::vector<Vector3> rays;
    gun->PerformAttackEvent.Add([&](Weapon*) { ++attacks; });
    // The comparison counts as one or zero, so only rays that hurt this enemy are added.
    gun->InflictDamageEvent.Add(
        [&](Weapon*, HitEntity*, HitEntity* victim, Vector3, Vector3, float) { damages += victim == enemy; });
    // Raised once per ray, while the ray's direction is still stored on the gun; the next ray
    // overwrites it.
    gun->AfterAttackEvent.Add([&](Weapon*) { rays.push_back(gun->LastHitDirectionVector); });
    gun->Attack(owner);
    EXPECT_EQ(attacks, 1);
    EXPECT_EQ(damages, 8);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 5);
    // Asserted, not just expected, because the loop below compares with the first ray.
    ASSERT_EQ(rays.size(), 8u);
    for (const Vector3& r : rays)
        EXPECT_NEAR(Vec3::Distance(r, rays.front()), 0.0f, 1e-6f) << "no scatter: one line";

    gun->ShotgunBulletsCount = 0;
    // No time has passed since the last shot, so without this reset the second attack would be
    // refused by the cool-down and prove nothing about zero rays.
    gun->lastAttackTime = -100.0f;
    rays.clear();
    gun->Attack(owner);
    EXPECT_TRUE(rays.empty());
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 4) << "the cartridge pays even for no rays";
}

TEST_F(CombatTest, TheFriendlyFireProbeLooksPastTheShooterHimself) {
    // A police shooter whose muzzle sits behind his own body: the probe's ray crosses him first.
    Target* cop = AddTarget(Faction::Police, {0, 1, 0});
    RangedWeapon* gun = GunOf(cop, {0, 0, -1.0f});
    // One round, so that an empty gun cannot be the reason for the answer.
    gun->SetAmmoInCartridgeCount(1);
    gun->Init();
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Shoot);
    // With a second policeman further along the same line the answer changes, so the probe skips
    // the shooter alone and not his whole faction.
    AddTarget(Faction::Police, {0, 1, 5});
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::ShootInFriendly);
}

namespace {

// Takes the place of the help manager and notes each offer. The callback is never called, so no
// help arrives and the gun stays empty.
struct HelpRecorder : HelpfullAdsManager {
    std::vector<HelpfullAdsType> offers;
    void OfferAssistance(HelpfullAdsType type, HelpCallback) override { offers.push_back(type); }
};

} // namespace

TEST_F(ArmedHeroTest, AnEmptyHeroGunAsksForHelpInsteadOfReloading) {
    auto* help = SceneObject::Create("Help")->AddComponent<HelpRecorder>();
    weapons->ChooseSlot(content::HeroSlots::Additional);
    RangedWeapon* gun = Gun();
    gun->SetAmmoInCartridgeCount(0);
    // The reserve is emptied as well; with rounds left there, an empty cartridge would be a reason
    // to reload instead of asking for help.
    Container(AmmoTypes::mm9)->ammoCount = 0;
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Idle);
    EXPECT_FALSE(gun->IsRecharging);
    // A gun paid for with stamina asks for stamina, and an exhausted hero has none.
    hero->stats.stamina.Set(0.0f);
    // A positive energy cost changes what the gun is short of. The cartridge is still empty, yet
    // the second offer is for stamina and not for ammo.
    gun->EnergyCost = 5.0f;
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Idle);
    // The exact list also shows that each query made one offer, in the order of the queries.
    EXPECT_EQ(help->offers, (std::vector<HelpfullAdsType>{HelpfullAdsType::Ammo, HelpfullAdsType::Stamina}));
}

// Asks the gun once per fixed step and looks for the first step on which it agrees to shoot.
TEST_F(CombatTest, AMinigunFiresOnlyOnceSpunUpAndOneDelayLater) {
    RangedWeapon* plain = GunOf<MinigunRangedWeapon>(Owner());
    auto* gun = static_cast<MinigunRangedWeapon*>(plain);
    gun->SetAmmoInCartridgeCount(100);
    gun->AmmoCartridgeCapacity = 100;
    gun->RotateToShooting = 10.0f;
    gun->CrankingCounter = 50.0f; // one unit of spin per step
    gun->AttackDelay = 0.1f;
    gun->Init();
    std::vector<RangedAttackState> answers;
    // Its FixedUpdate uses both pointers unchecked, so they are filled in before the first step is
    // run. The index of an answer is then the number of the step it was given on.
    struct Asker : Component {
        MinigunRangedWeapon* gun = nullptr;
        std::vector<RangedAttackState>* answers = nullptr;
        void FixedUpdate() override { answers->push_back(gun->GetRangedAttackState()); }
    };
    auto* asker = SceneObject::Create("Asker")->AddComponent<Asker>();
    asker->gun = gun;
    asker->answers = &answers;
    Steps(20);
    // About 11 steps of spin-up, then a full attack delay (5 steps) counted from the last of them; the
    // float clock may put the boundary a step either way.
    int firstShoot = -1;
    for (size_t i = 0; i < answers.size(); ++i)
        if (answers[i] == RangedAttackState::Shoot) {
            firstShoot = static_cast<int>(i);
            break;
        }
    // 11 steps of spin and 5 of delay make the sixteenth answer the expected one, index 15, with
    // one step allowed on either side.
    EXPECT_GE(firstShoot, 14);
    EXPECT_LE(firstShoot, 16);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(answers[static_cast<size_t>(i)], RangedAttackState::Idle) << i;
    EXPECT_GT(gun->currentRotateSpeed, 10.0f);
    gun->DeInit();
    // Putting the gun away stops the barrels at once, so taking it up again means a full spin-up.
    EXPECT_EQ(gun->currentRotateSpeed, 0.0f);
}

TEST_F(CombatTest, ABigGunShowsItsModelsOnlyWhileAskedFor) {
    HitEntity* owner = Owner();
    RangedWeapon* gun = GunOf(owner);
    gun->BigGun = true;
    SceneObject* model = SceneObject::Create("Model", gun->sceneObject());
    gun->WeaponObjects = {model};
    gun->SetAmmoInCartridgeCount(1);
    // The answer is not used: asking is itself what keeps the models shown, and a pause of more
    // than a second lets them go.
    gun->GetRangedAttackState();
    Seconds(0.5f);
    EXPECT_TRUE(model->activeSelf());
    // 1.1 s since the only query, just over the limit of one second.
    Seconds(0.6f);
    EXPECT_FALSE(model->activeSelf()) << "more than a second without a query";
    gun->GetRangedAttackState();
    Steps(1);
    EXPECT_TRUE(model->activeSelf());

    // Without models of its own the gun is its own model, and never hides itself.
    RangedWeapon* bare = GunOf(owner);
    // Here the only thing to hide would be the gun's own object, and an inactive object gets no
    // updates with which to show itself again.
    bare->BigGun = true;
    Seconds(1.5f);
    EXPECT_TRUE(bare->sceneObject()->activeSelf());
    bare->GetRangedAttackState();
    Steps(1);
    EXPECT_TRUE(bare->isActiveAndEnabled());
}

// The gun has no rounds of its own: its count is worked out from the stamina at the moment of
// asking, so a change shows without another Init.
TEST_F(CombatTest, AnEnergyGunSpendsTheHerosStaminaReadAtEachUse) {
    StatsManager stats;
    // The stats are never handed to the gun or to the hero; the gun finds them by itself, so they
    // are set up before it is used.
    stats.Init();
    stats.stamina.Setup(50.0f, 100.0f);
    auto* hero = SceneObject::Create("Hero")->AddComponent<Player>();
    RangedWeapon* plain = GunOf<EnergyAmmoRangedWeapon>(hero);
    auto* gun = static_cast<EnergyAmmoRangedWeapon*>(plain);
    gun->EnergyPerShot = 5.0f;
    gun->Init();
    // 50 stamina at 5 per shot make ten shots. Spending one takes 5 points, leaving 45.
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 10);
    EXPECT_EQ(gun->AmmoCountText(), "10");
    gun->ChangeAmmo(-1);
    EXPECT_FLOAT_EQ(stats.stamina.Current, 45.0f);
    stats.stamina.Setup(3.0f, 100.0f);
    // 3 points do not pay for a shot of 5, and a part of a shot counts as none.
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 0);
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Idle);
    // Running dry starts no reload, because there is no reserve to load from.
    EXPECT_FALSE(gun->IsRecharging);

    EnergyAmmoContainer reserve;
    reserve.IsPlayer = true;
    // The container counts whole points of stamina, not shots: 3 here, where the gun above reports
    // zero.
    EXPECT_EQ(reserve.GetAmmoCount(), 3);
    stats.stamina.Setup(80.0f, 100.0f);
    EXPECT_EQ(reserve.GetAmmoCount(), 80);

    // Any other owner's energy gun never runs dry.
    RangedWeapon* npcGun = GunOf<EnergyAmmoRangedWeapon>(Owner(Faction::Gang));
    npcGun->Init();
    npcGun->SetAmmoInCartridgeCount(2);
    npcGun->ChangeAmmo(-1);
    // The shot leaves the count at 2, so for this owner neither the rounds nor the hero's stamina
    // are spent.
    EXPECT_EQ(npcGun->AmmoInCartridgeCount(), 2);
}

} // namespace combattest
