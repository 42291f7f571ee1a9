/*
 * Plays out what follows the hero's death: the fade and message on the death screen, the choice of
 * respawn point and fee, the offer to waive that fee, and the report of the kind of death. SetUp
 * wires one PlayerDieManager to a menu, panels, respawn points, an event channel and callbacks.
 * Kill only marks the hero as dead; the test then calls OnPlayerDie or a single method of the
 * manager. The callbacks, the channel and the achievement watcher all append to g_log, so its
 * length tells how far the routine has come: died, resurrected, channel, reported.
 */
#include "BodyFixture.h"

#include "character/PlayerDieManager.h"
#include "character/PlayerInfoManager.h"
#include "city/GameEvent.h"
#include "content/scenes/SceneKit.h"
#include "content/ui/GameInterface.h"
#include "frontend/HelpfullAdsManager.h"
#include "frontend/InGameLogManager.h"
#include "frontend/MenuPanelManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "quests/Achievement.h"
#include "quests/IEvent.h"

#include <string>
#include <vector>

namespace herotest {

namespace {

// Shared by the callbacks and the watcher, and cleared in SetUp, so that the index and count
// checks start from zero in each test.
std::vector<std::string> g_log;

struct DeathWatcher : Achievement {
    void PlayerDeadEvent(DethType type) override { g_log.push_back("reported " + std::to_string(int(type))); }
};

// Offers the help and answers as told.
struct Helper : HelpfullAdsManager {
    int offers = 0;
    bool answer = false;
    // Answers before it returns, so the death routine has its decision at once. A test sets answer
    // beforehand and reads offers afterwards.
    void OfferAssistance(HelpfullAdsType type, HelpCallback cb) override {
        ++offers;
        EXPECT_EQ(type, HelpfullAdsType::Ressurect);
        cb(answer);
    }
};

SceneObject* Point(const std::string& name, const Vector3& at) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetPosition(at);
    return o;
}

} // namespace

class DeathTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        g_log.clear();
        // Positions are compared exactly after a respawn, so the brain must not drive the hero
        // meanwhile.
        brain->drive = false;
        bus->activeAchievements.push_back(&watcher);
        counters = SceneObject::Create("Counters");
        info = counters->AddComponent<PlayerInfoManager>();
        helper = managers->AddComponent<Helper>();
        SceneObject* canvas = SceneObject::Create("Canvas");
        menu = canvas->AddComponent<MenuPanelManager>();
        hud = SceneObject::Create("Hud", canvas);
        deadPanel = SceneObject::Create("DeadPanel", canvas);
        deadPanel->SetActive(false);
        // Opened through the menu rather than just activated, so the menu has a current panel; the
        // HUD is expected to be active again once the death screen closes.
        menu->OpenPanel(hud);
        black = SceneObject::Create("Black", canvas)->AddComponent<Image>();
        black->color = Color::Black();
        // Starts fully transparent; the alpha of this image is the progress of the fade.
        black->color.a = 0;
        text = SceneObject::Create("Message", canvas)->AddComponent<Text>();

        deaths = managers->AddComponent<PlayerDieManager>();
        deaths->Links = {menu, deadPanel, black, text};
        deaths->DeadMessage = "WASTED";
        deaths->HospitalRessurectPoint = Point("Hospital", {50, 0, 50});
        deaths->PoliceRessurectPoint = Point("PoliceStation", {-50, 0, 50});
        // The far port comes first, and 10 and -10 are equally far from the origin. Taking the
        // first port, or the last of a tie, would therefore give a wrong place.
        for (float x : {100.0f, 10.0f, -10.0f})
            deaths->Ports.emplace_back(Point("Port", {x, 0, 0}));
        deaths->OnPlayerDieEvent = std::make_shared<GameEvent>();
        SceneObject* listening = SceneObject::Create("Listener");
        listening->SetActive(false);
        auto* listener = listening->AddComponent<GameEventListener>();
        listener->Event = deaths->OnPlayerDieEvent;
        listener->Response.Add([] { g_log.push_back("channel"); });
        listening->SetActive(true);
        deaths->PlayerDiedEvent.Add([](float) { g_log.push_back("died"); });
        deaths->PlayerResurrectEvent.Add([](float) { g_log.push_back("resurrected"); });
    }
    void TearDown() override {
        // The scale is set through a static call, and a test that stops early may leave it at 0,
        // so it is put back here.
        Time::SetTimeScale(1.0f);
        // The counters outlive scene loads; end them with this test's engine.
        engine.DestroyImmediate(counters);
    }

    // The hero as his own death leaves him for the death manager.
    void Kill(DamageType type, HitEntity* killer = nullptr) {
        // Only these three fields change. No damage is dealt and the manager is not told, so the
        // test must call it itself.
        player->Dead = true;
        player->LastDamageType = type;
        player->LastHitOwner = killer;
    }
    // The faction is all that makes a kill count as one by the police; each call creates a new
    // entity.
    HitEntity* Cop() {
        auto* cop = SceneObject::Create("Cop")->AddComponent<HitEntity>();
        cop->Faction = Faction::Police;
        return cop;
    }
    // A whole death with a message that takes no time, at the normal time scale.
    void RunDeath() {
        deaths->DeadMessage.clear();
        deaths->FadeSpeed = 1.0f;
        deaths->OnPlayerDie();
        // A failed ASSERT leaves only this helper, so after a timeout the calling test still runs
        // its own checks.
        ASSERT_TRUE(StepUntil([&] { return !deaths->Running(); }, 10.0f));
    }

    DeathWatcher watcher;
    SceneObject* counters = nullptr;
    PlayerInfoManager* info = nullptr;
    Helper* helper = nullptr;
    MenuPanelManager* menu = nullptr;
    SceneObject* hud = nullptr;
    SceneObject* deadPanel = nullptr;
    Image* black = nullptr;
    Text* text = nullptr;
    PlayerDieManager* deaths = nullptr;
};

TEST_F(DeathTest, TheDeathScreenRunsInRealTimeWhileTheGameIsPaused) {
    Kill(DamageType::Bullet);
    // Game time stands still from here on, so whatever moves during the frames below has to be
    // timed by the real clock.
    Time::SetTimeScale(0.0f);
    deaths->OnPlayerDie();
    // The died callback runs inside OnPlayerDie, before any frame is stepped.
    EXPECT_EQ(g_log, std::vector<std::string>{"died"});
    EXPECT_TRUE(deadPanel->activeSelf());
    EXPECT_TRUE(deaths->DeadEventTriggered());

    // Real-time frames of 0.1 s: the screen darkens by 0.1 a frame, then the hero is already standing
    // at the hospital behind it, and the message is typed, held and erased.
    std::vector<std::string> shown;
    float resurrectedAt = -1.0f;
    const float start = Time::realtimeSinceStartup();
    for (int i = 0; i < 60; ++i) {
        engine.Frame(0.1f);
        // The second entry is the resurrection. At 0.1 of alpha a frame the screen is black after
        // ten frames, about 1.0 s, and the tolerance of 0.11 allows one frame either way.
        if (resurrectedAt < 0 && g_log.size() == 2) resurrectedAt = Time::realtimeSinceStartup() - start;
        // Only changes of the text are kept, so the list shows the order of typing and erasing and
        // does not depend on how many frames a letter stays.
        if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
    }
    EXPECT_NEAR(resurrectedAt, 1.0f, 0.11f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"died", "resurrected"}));
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(hero->transform().position(), Vector3(50, 0, 50));
    EXPECT_EQ(shown, (std::vector<std::string>{"", "W", "WA", "WAS", "WAST", "WASTE", "WASTED", "WASTE",
                                               "WAST", "WAS", "WA", "W", ""}));
    EXPECT_FLOAT_EQ(black->color.a, 0.0f);
    EXPECT_FALSE(deaths->DeadEventTriggered());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(deadPanel->activeSelf());
    // The last wait is 2 s of game time: nothing is reported while the game stands still.
    EXPECT_TRUE(deaths->Running());

    Time::SetTimeScale(1.0f);
    // 1.9 s is just short of the 2 s wait and 0.2 s more goes past it, so the report is pinned
    // between the two.
    Seconds(1.9f);
    EXPECT_EQ(g_log.size(), 2u);
    Seconds(0.2f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"died", "resurrected", "channel",
                                               "reported " + std::to_string(int(DethType::Shooting))}));
    EXPECT_FALSE(deaths->Running());
}

TEST_F(DeathTest, TheRespawnPointAndPriceFollowTheCauseOfDeath) {
    // The last three fields are the expected results. Water leads to a port, a police kill to the
    // police station and the plain bullet to the hospital. The police kill costs 1000, the others
    // 500, and weapons are lost to water and to the police.
    struct Case {
        DamageType type;
        bool byPolice;
        bool noPorts;
        Vector3 at;
        int cost;
        bool weaponLost;
    } cases[] = {
        {DamageType::Water, false, false, {10, 0, 0}, 500, true}, // the nearest port, the first of a tie
        {DamageType::Bullet, true, false, {-50, 0, 50}, 1000, true},
        {DamageType::Bullet, false, false, {50, 0, 50}, 500, false},
        {DamageType::Water, false, true, {50, 0, 50}, 500, true}, // no port: logged, the hospital
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.type) << " police " << c.byPolice << " no ports " << c.noPorts);
        // The nearest port is measured from where the hero is, and the case before has moved him,
        // so each case starts at the origin.
        hero->transform().SetPosition(Vec3::zero);
        // A copy, because a case may empty the list; it is put back at the end of the loop body.
        std::vector<Ref<SceneObject>> ports = deaths->Ports;
        if (c.noPorts) deaths->Ports.clear();
        Kill(c.type, c.byPolice ? Cop() : nullptr);
        LogCapture log;
        deaths->ChangeRessurectInfo();
        EXPECT_EQ(deaths->CurrentRessurectInfo().RessurectCost, c.cost);
        EXPECT_EQ(deaths->CurrentRessurectInfo().WeaponLost, c.weaponLost);
        deaths->RessurectPlayer();
        EXPECT_EQ(hero->transform().position(), c.at);
        // Respawning uses up the weapon flag, so a loss from this death does not carry over to the
        // next one.
        EXPECT_FALSE(deaths->CurrentRessurectInfo().WeaponLost);
        EXPECT_EQ(log.Contains(LogLevel::Error, "Variable RessurectTransform is not assigned."), c.noPorts);
        deaths->Ports = ports;
    }
}

TEST_F(DeathTest, TheFeeIsPaidAtOnceOrOfferedToBeWaived) {
    InGameLogManager* messages = content::BuildMessageLog(content::Canvas(SceneObject::Create("Hud")));
    messages->MessageLifeTime = 1000.0f; // every line stays to be read
    struct Case {
        int money;
        bool answer;
        int offers, moneyAfter;
    } cases[] = {
        {400, false, 0, 0},  // under half the police price: paid at once, down to the counter's floor
        {600, false, 1, 0},  // offered, declined: paid
        {600, true, 1, 600}, // offered and watched: waived
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " " << c.answer);
        PlayerInfoManager::SetMoney(c.money);
        helper->offers = 0;
        helper->answer = c.answer;
        // Lines wait in the stack, then show; the newest is last of all.
        auto lines = [&] {
            std::vector<std::string> all;
            for (const auto& l : messages->showedMessage())
                all.push_back(l->text);
            for (const auto& l : messages->messageStack())
                all.push_back(l->text);
            return all;
        };
        // Lines of earlier cases are still there, so a payment shows as growth by exactly one
        // line, not as a total.
        const size_t before = lines().size();
        Kill(DamageType::Bullet, Cop());
        RunDeath();
        EXPECT_EQ(helper->offers, c.offers);
        EXPECT_EQ(PlayerInfoManager::Money(), c.moneyAfter);
        // The fee is cleared whether it was paid or waived, so it cannot be charged a second time.
        EXPECT_EQ(deaths->CurrentRessurectInfo().RessurectCost, 0);
        const bool paid = lines().size() == before + 1;
        EXPECT_EQ(paid, !c.answer);
        if (paid) {
            // The message names the whole fee, not what could be taken: with 400 in hand it still
            // reads -1000.
            EXPECT_EQ(lines().back(), "-1000 money");
        }
    }
}

TEST_F(DeathTest, ADeathDuringTheRoutineIsHandledWhenItEnds) {
    Kill(DamageType::Explosion);
    deaths->DeadMessage.clear();
    deaths->OnPlayerDie();
    ASSERT_TRUE(StepUntil([&] { return g_log.size() == 2; }, 5.0f)); // standing again
    Kill(DamageType::Water);
    // The first routine is still in its closing wait. This death is kept until then and logs
    // nothing yet, which is why the count stays at 2.
    deaths->OnPlayerDie();
    EXPECT_EQ(g_log.size(), 2u);
    ASSERT_TRUE(StepUntil([&] { return g_log.size() >= 5; }, 10.0f));
    // The first death fills entries 0 to 3, so index 4 is the start of the second.
    EXPECT_EQ(g_log[4], "died"); // the second death, right after the first one's report
    ASSERT_TRUE(StepUntil([&] { return !deaths->Running(); }, 10.0f));
    EXPECT_EQ(g_log.back(), "reported " + std::to_string(int(DethType::Drowing)));
    EXPECT_FALSE(player->IsDead());
}

TEST_F(DeathTest, TheReportedKindOfDeath) {
    struct Case {
        DamageType type;
        bool inCar;
        DethType kind;
    } cases[] = {
        {DamageType::Water, false, DethType::Drowing},
        {DamageType::Explosion, false, DethType::Explosion},
        {DamageType::Collision, false, DethType::Falling},
        {DamageType::Bullet, false, DethType::Shooting},
        {DamageType::MeleeHit, false, DethType::None},
        {DamageType::Water, true, DethType::CarAccident},
    };
    for (const Case& c : cases) {
        Kill(c.type);
        // The car flag outranks the damage type: water alone gives Drowing, water in a car gives
        // CarAccident. DeathKind also clears the flag as it reads it, so it can be asked only once
        // per death; a second call would judge by the damage type alone.
        deaths->dieInCar = c.inCar;
        EXPECT_EQ(deaths->DeathKind(), c.kind) << int(c.type);
        EXPECT_FALSE(deaths->dieInCar);
    }
}

TEST_F(DeathTest, AFinalFallTakesTheRagdollOfItsCause) {
    // Only explosions are mapped; a cause without an entry yields an empty name.
    deaths->RagdolChangers = {{DamageType::Explosion, content::HeroTemplates::Ragdoll}};
    EXPECT_EQ(deaths->GetSpecificRagdoll(DamageType::Explosion), content::HeroTemplates::Ragdoll);
    EXPECT_EQ(deaths->GetSpecificRagdoll(DamageType::Bullet), "");
    player->LastDamageType = DamageType::Explosion;
    player->ReplaceOnRagdoll(false);
    SceneObject* ragdoll = player->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_NE(ragdoll, players->PlayerRagdoll()); // a pooled one, not the body's own
    player->ClearCurrentRagdoll();
    EXPECT_FALSE(ragdoll->activeSelf());
    // Clearing the ragdoll also forgets the chosen name, so the next fall does not inherit it.
    EXPECT_EQ(player->specificRagdoll(), "");
}

} // namespace herotest
