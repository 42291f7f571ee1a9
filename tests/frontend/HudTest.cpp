/*
 * Runs the HUD over live counters, levels and faction standings and reads the result back from its
 * texts, sliders, stars and alphas. The fixture creates the managers first, then the interface
 * root and the HUD on it, and hands each test pointers to them. Tests change a counter or a
 * standing through its manager and look up the element by name below hud. Read-outs that follow a
 * counter are checked right after the change, while polls, pulses and fades need frames. The
 * weapon panel, the badge and the crate's health bar are put together in their own tests.
 */
#include "FrontendFixture.h"

#include "character/HitEntity.h"
#include "character/LevelManager.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerInteractionsManager.h"
#include "city/FactionsManager.h"
#include "content/city/CityBuilder.h"
#include "content/scenes/SceneKit.h"
#include "content/ui/GameInterface.h"
#include "content/ui/Hud.h"
#include "frontend/ChooseWeaponPanel.h"
#include "frontend/CurrentRelationsView.h"
#include "frontend/DangerIndicator.h"
#include "frontend/LevelUpedButton.h"
#include "frontend/PlayerInfoDisplay.h"
#include "frontend/SimpleCountView.h"
#include "frontend/UIGame.h"
#include "frontend/WorldStatBar.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"
#include "quests/GameEventManager.h"
#include "vehicles/DrivableVehicle.h"

using sky::SceneObject;

namespace {

// The game's HUD over the player's counters, levels and faction standings.
class HudTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        auto* managers = SceneObject::Create("Managers");
        managers->AddComponent<GameEventManager>();
        // The counters keep their own object across scene loads.
        counters = SceneObject::Create("Counters")->AddComponent<PlayerInfoManager>();
        levels = managers->AddComponent<LevelManager>();
        factions = managers->AddComponent<FactionsManager>();
        interactions = managers->AddComponent<PlayerInteractionsManager>();
        ui = content::BuildGameInterface(canvasObject);
        content::BuildHud(ui, SceneObject::Create("Follow"));
        hud = ui->PanelManager->FirstOpen.Get();
        // The frames let the new components start before a test reads them.
        Frames(2);
    }
    sky::Text* TextOf(const std::string& name) const {
        return hud->FindDeep(name)->GetComponent<sky::Text>();
    }

    PlayerInfoManager* counters = nullptr;
    LevelManager* levels = nullptr;
    FactionsManager* factions = nullptr;
    PlayerInteractionsManager* interactions = nullptr;
    Game::UI::UIGame* ui = nullptr;
    SceneObject* hud = nullptr;
};

TEST_F(HudTest, CounterReadOutsFollowTheirCounters) {
    const sky::Rect money = TextOf("Money")->rectTransform()->screenRect();
    EXPECT_GT(money.x, static_cast<float>(sky::Screen::width()) * 0.5f) << "in the screen's top right corner";
    // y grows upwards here: on the 1600 by 1200 test screen the text must start right of 800 and
    // above 600.
    EXPECT_GT(money.y, static_cast<float>(sky::Screen::height()) * 0.5f);
    EXPECT_EQ(TextOf("Money")->text, "$ 0");
    EXPECT_EQ(TextOf("Level")->text, "LVL 1");
    PlayerInfoManager::SetMoney(15000);
    PlayerInfoManager::SetGems(42);
    EXPECT_EQ(TextOf("Money")->text, "$ 15k");
    EXPECT_EQ(TextOf("Gems")->text, "42");

    // Experience 500 of the 1100 the first level needs: the slider is filled 500 of 1100.
    ASSERT_EQ(levels->ExpForNextLevel, 1100);
    levels->AddExperience(500, false);
    SceneObject* experience = hud->FindDeep("Experience");
    EXPECT_EQ(experience->FindChild("Text")->GetComponent<sky::Text>()->text, "500/1100");
    auto* slider = experience->GetComponent<sky::Slider>();
    EXPECT_EQ(slider->maxValue(), 1100.0f);
    EXPECT_EQ(slider->value(), 500.0f);

    // The level-up sign hides at 0 points and shows as soon as a level-up grants one.
    SceneObject* levelUp = hud->FindDeep("LevelUpedButton");
    EXPECT_FALSE(levelUp->activeSelf());
    // 500 and 700 make 1200: level 2 takes 1100 of them and 100 are left towards the next 1210.
    levels->AddExperience(700, false);
    EXPECT_EQ(TextOf("Level")->text, "LVL 2");
    EXPECT_TRUE(levelUp->activeSelf());
    EXPECT_EQ(experience->FindChild("Text")->GetComponent<sky::Text>()->text, "100/1210");
    PlayerInfoManager::SetUpgradePoints(0);
    EXPECT_FALSE(levelUp->activeSelf());
}

TEST_F(HudTest, AnIntReadOutWithoutPrefixFormatsAndRaisesOnMaxAtTheMaximum) {
    auto* text = content::Label("Plain", canvasObject, "");
    auto* display = text->sceneObject()->AddComponent<PlayerIntInfoDisplay>();
    display->TextLink = text;
    int maxed = 0;
    display->OnMax.Add([&] { ++maxed; });
    PlayerInfoManager::SetMoney(15000);
    EXPECT_EQ(text->text, "15k");
    EXPECT_EQ(maxed, 0);
    // OnMax stays quiet at 15000 and is raised once when the maximum is set, which is written in
    // whole millions.
    PlayerInfoManager::SetMoney(PlayerInfoManager::MoneyMaxValue);
    EXPECT_EQ(text->text, "2147M");
    EXPECT_EQ(maxed, 1);
}

// A destroyed read-out is taken off its counter: the counters outlive every screen.
TEST_F(HudTest, ADestroyedReadOutIsNeverCalledAgain) {
    sky::Text* money = TextOf("Money");
    auto* display = money->sceneObject()->GetComponent<PlayerIntInfoDisplay>();
    auto* levelUp = hud->FindDeep("LevelUpedButton")->GetComponent<LevelUpedButton>();
    // Only the components go; the text and the sign's object stay, so a late call from a counter
    // would show up in them.
    sky::Destroy(display);
    sky::Destroy(levelUp);
    // The destruction has to go through in a frame before the counters change.
    Frames();
    PlayerInfoManager::SetMoney(777);
    PlayerInfoManager::SetUpgradePoints(3);
    EXPECT_EQ(money->text, "$ 0");
    EXPECT_FALSE(hud->FindDeep("LevelUpedButton")->activeSelf());
}

// A star is lit when its image shows the star's own colour; each match adds 1. This tells lit from
// unlit only while those colours differ from the view's normal one.
int LitStars(const CurrentRelationsView& view) {
    int lit = 0;
    for (const auto& star : view.m_RelationViews)
        lit += star.image->color == star.color;
    return lit;
}

// The wanted stars over the police standing: one star per 2 points below zero, truncated.
TEST_F(HudTest, WantedStarsLightUpWithThePoliceStanding) {
    auto* stars = hud->FindDeep("WantedStars")->GetComponent<CurrentRelationsView>();
    ASSERT_EQ(stars->m_RelationViews.size(), 5u);
    EXPECT_EQ(stars->m_RelationManager, factions->m_RelationManager) << "the view reads the live tables";
    struct Case {
        float standing;
        int lit;
    };
    // Half the standing below zero, cut to a whole number: -1.9 gives 0.95 and no star, -3.5 gives
    // 1.75 and one, -7.5 gives 3.75 and three. The steps just before and at -2 pin the cut.
    for (const Case& c : {Case{0.0f, 0}, Case{-1.0f, 0}, Case{-1.9f, 0}, Case{-2.0f, 1}, Case{-3.5f, 1},
                          Case{-4.0f, 2}, Case{-7.5f, 3}, Case{-10.0f, 5}, Case{3.0f, 0}}) {
        const float now = factions->GetPlayerRelationsValue(Faction::Police);
        // The call takes a change, not a new value, so the gap to the wanted standing is passed:
        // from -10 to 3 that is 13.
        factions->ChangePlayerRelations(Faction::Police, c.standing - now);
        EXPECT_EQ(LitStars(*stars), c.lit) << c.standing;
        if (c.standing <= 0.0f) {
            EXPECT_EQ(LitStars(*stars), factions->WantedStars()) << c.standing;
        }
    }
    // The last case left the standing at 3 with no star lit, so this looks at all five.
    for (const auto& star : stars->m_RelationViews)
        if (star.image->color != star.color) {
            EXPECT_EQ(star.image->color, stars->m_NormalColor);
        }
}

TEST_F(HudTest, TheWeaponChoicePausesUnlessTheHeroDrives) {
    SceneObject* panelObject = content::Panel("ChooseWeaponPanel", canvasObject, false);
    panelObject->AddComponent<ChooseWeaponPanel>();
    auto* open = content::BoundButton("WeaponButton", canvasObject, "WEAPON", panelObject, "OpenPanel");
    auto* close = content::BoundButton("CloseButton", panelObject, "CLOSE", panelObject, "ClosePanel");
    int pauses = 0;
    ui->OnPausePanelOpen.Add([&] { ++pauses; });
    // Set by hand in place of a real vehicle; the press must then neither open the panel nor stop
    // the game.
    interactions->inVehicle = true;
    open->Press();
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_FALSE(GameplayUtils::OnPause());

    interactions->inVehicle = false;
    open->Press();
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_EQ(pauses, 1) << "paused through the interface root";
    close->Press();
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_FALSE(GameplayUtils::OnPause());
}

TEST_F(HudTest, TheDangerOverlayPulsesBetweenItsAlphasInGameTime) {
    DangerIndicator* danger = DangerIndicator::Instance();
    ASSERT_NE(danger, nullptr);
    SceneObject* panel = danger->Panel.Get();
    auto* image = danger->panelImage.Get();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    danger->Activate();
    EXPECT_TRUE(panel->activeSelf());
    // Duration 0.5 s from 1 down to 0.2, then back up.
    Frames(16, 0.02f);
    // 16 frames of 0.02 s are 0.32 s. The expected alpha is the one at 0.3 s, 1 - 0.8 * 0.6 =
    // 0.52, and a frame moves it by 0.032, so the tolerance of 0.05 allows for one frame more or
    // less.
    EXPECT_NEAR(image->canvasRendererAlpha(), 1.0f - 0.8f * 0.3f / 0.5f, 0.05f);
    Frames(10, 0.02f);
    // After 26 frames, at 0.52 s, the flag still says falling; 20 more reach 0.92 s, well into the
    // way back up.
    EXPECT_FALSE(danger->increase);
    Frames(20, 0.02f);
    EXPECT_TRUE(danger->increase) << "at its low point it turns back up";
    EXPECT_GT(image->canvasRendererAlpha(), 0.2f);
    GameplayUtils::PauseGame();
    const float paused = image->canvasRendererAlpha();
    Frames(30);
    // Exact equality is right here: in a paused game the pulse must not move at all.
    EXPECT_EQ(image->canvasRendererAlpha(), paused);
    GameplayUtils::ResumeGame();
    danger->Deactivate();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(HudTest, ADangerIndicatorWithoutAnImageSaysSo) {
    sky::LogCapture capture;
    SceneObject* o = SceneObject::Create("Bare");
    // Kept inactive while Panel is assigned, so the component wakes with its panel set and only
    // the image lacking. The capture is already listening by then.
    o->SetActive(false);
    o->AddComponent<DangerIndicator>()->Panel = SceneObject::Create("NoImage");
    o->SetActive(true);
    EXPECT_TRUE(capture.Contains(sky::LogLevel::Error, DangerIndicator::NoPanelImage));
    EXPECT_NE(DangerIndicator::Instance(), o->GetComponent<DangerIndicator>()) << "the first one stays";
}

// A badge counter whose answers the test sets, counting its polls.
struct FakeCount : CountScriptable {
    bool show = false;
    int polls = 0;
    bool NeedShow() override {
        ++polls;
        return show;
    }
    // The value is the number of polls so far, so the label shows at which poll it was last
    // written.
    std::string GetValue() override { return std::to_string(polls); }
};

// The badge polls in real time and fades while the game is paused.
TEST_F(HudTest, ABadgePollsItsCounterAndFadesInRealTime) {
    auto* badgeObject = sky::RectTransform::Create("Badge", canvasObject)->sceneObject();
    // Inactive until the fields below are set, so the view starts with its counter, label and
    // holder in place.
    badgeObject->SetActive(false);
    auto* group = badgeObject->AddComponent<sky::CanvasGroup>();
    auto* holder = sky::RectTransform::Create("Holder", badgeObject)->sceneObject();
    auto* view = badgeObject->AddComponent<SimpleCountView>();
    auto count = std::make_shared<FakeCount>();
    count->updateDelay = 0.5f;
    view->m_Counter = count;
    view->m_CountLabel = content::Label("Count", holder, "");
    view->m_CanvasGroup = group;
    view->m_ViewHolder = holder;
    view->m_AnimationSpeed = 2.0f;
    badgeObject->SetActive(true);
    GameplayUtils::PauseGame();

    count->show = true;
    // Four steps of 0.15 s make 0.6 s, the first total past the delay of 0.5; twelve make 1.8 s
    // and three polls.
    Frames(4, 0.15f);
    EXPECT_EQ(count->polls, 1) << "one poll once half a second has passed";
    EXPECT_EQ(view->m_CountLabel->text, "1");
    Frames(8, 0.15f);
    EXPECT_EQ(count->polls, 3);
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(holder->transform().localPosition().x, 0.0f, 1e-3f);

    // Asked no longer to show, it fades out at the same speed, sliding 50 units aside.
    count->show = false;
    // The next poll, the first to hear false, falls within these five frames, which end in
    // mid-fade; three more finish it.
    Frames(5, 0.15f);
    EXPECT_FALSE(view->visible);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    Frames(3, 0.15f);
    EXPECT_NEAR(group->alpha(), 0.0f, 1e-4f);
    EXPECT_NEAR(holder->transform().localPosition().x, 50.0f, 1e-3f);
    GameplayUtils::ResumeGame();
}

TEST_F(HudTest, TheUpgradeBadgeShowsTheUnspentPoints) {
    auto* badge = hud->FindDeep("UpgradeBadge")->GetComponent<SimpleCountView>();
    PlayerInfoManager::SetUpgradePoints(2);
    Frames(60, 0.05f);
    EXPECT_EQ(badge->m_CountLabel->text, "2");
    EXPECT_TRUE(badge->visible);
    EXPECT_NEAR(badge->m_CanvasGroup->alpha(), 1.0f, 1e-4f);

    // Asked directly, without a badge, once the counters are gone: it must answer 0 and stay
    // hidden. Destroying their object takes only the counters, as they don't share the managers'
    // object.
    UpgradeCount alone;
    sky::Destroy(counters->sceneObject());
    Frames();
    EXPECT_EQ(alone.GetValue(), "0");
    EXPECT_FALSE(alone.NeedShow());
}

// A damaged, living object shows its health bar facing the camera; full or empty, it shows none.
TEST_F(HudTest, AWorldHealthBarShowsOnlyWhileDamaged) {
    auto* cameraObject = SceneObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<sky::Camera>();
    cameraObject->transform().SetRotation(sky::Quat::Euler(20.0f, 35.0f, 0.0f));
    auto* owner = SceneObject::Create("Crate");
    auto* entity = owner->AddComponent<HitEntity>();
    content::AddWorldStatBar(owner, entity, 2.0f);
    auto* bar = owner->FindChild("HealthBar")->GetComponent<WorldStatBar>();
    SceneObject* front = bar->sceneObject()->FindChild("Front");
    Frames();
    struct Case {
        float health;
        bool shown;
        const char* label;
    };
    // 62.5 reads as 63 in the label, yet the front's width keeps the exact 0.625.
    for (const Case& c : {Case{100.0f, false, ""}, Case{37.0f, true, "37/100"}, Case{62.5f, true, "63/100"},
                          Case{0.0f, false, ""}}) {
        entity->Health->Set(c.health);
        EXPECT_EQ(front->activeSelf(), c.shown) << c.health;
        EXPECT_EQ(bar->isSetActive, c.shown) << c.health;
        if (!c.shown) continue;
        EXPECT_EQ(bar->TextMesh->text, c.label);
        EXPECT_NEAR(front->transform().localScale().x, c.health / 100.0f, 1e-5f);
        EXPECT_EQ(front->transform().localScale().y, 0.12f);
        EXPECT_LT(sky::Quat::Angle(bar->transform().rotation(), cameraObject->transform().rotation()), 0.01f);
    }

    // The city's guards carry one over their heads.
    SceneObject* guard = sky::Instantiate(content::CityTemplates::Guard, sky::Vector3(0.0f));
    ASSERT_NE(guard, nullptr);
    SceneObject* guardBar = guard->FindChild("HealthBar");
    ASSERT_NE(guardBar, nullptr);
    // The guard's health must drive the bar of this copy, not the one on the template it was made
    // from.
    EXPECT_EQ(guard->GetComponent<HitEntity>()->Health->StatDisplay.Get(),
              guardBar->GetComponent<WorldStatBar>());
}

} // namespace
