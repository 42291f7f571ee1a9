// Super-power items switch exactly one capability of the hero and show or hide their button.

#include "ItemsFixture.h"

#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "character/SuperKick.h"
#include "content/Content.h"
#include "content/character/Hero.h"
#include "items/GameItemAbility.h"

#include <functional>

namespace itemstest {
namespace {

// Sets up one hero and one button for all the items. No item is given the hero by the test, so he
// is registered with a PlayerManager before any of them is enabled.
class AbilitiesTest : public ItemsTest {
protected:
    // Runs once for the whole suite, before the first SetUp instantiates the hero's template.
    static void SetUpTestSuite() { content::RegisterAll(); }
    void SetUp() override {
        ItemsTest::SetUp();
        sky::SceneObject* body = engine->Instantiate(content::HeroTemplates::Hero, {0, 0, 0});
        hero = body->GetComponent<Player>();
        motor = body->GetComponent<AnimationController>();
        motor->Initialization();
        sky::SceneObject::Create("PlayerManager")->AddComponent<PlayerManager>()->SetPlayer(hero);
        button = sky::SceneObject::Create("Button");
        // Starts hidden, so an item that leaves the button alone can be told from one that shows
        // it.
        button->SetActive(false);
    }
    Player* hero = nullptr;
    AnimationController* motor = nullptr;
    sky::SceneObject* button = nullptr;
};

// Runs each item alone through Enable and Disable, comparing all the flags with their state at the
// start. The button is shared, so each case must leave it hidden for the next.
TEST_F(AbilitiesTest, EachItemSwitchesItsOneCapabilityAndItsButton) {
    auto* fly = Add<GameItemFly>("Fly", 1);
    fly->FlyButton = button;
    auto* blast = Add<GameItemFly>("BlastShield", 2);
    blast->ExplosionInvulnerInFly = true;
    // This item has the button too, yet its case expects it to stay hidden: with the extra flag
    // set, the item must switch the shield and not the button. SkyRope is set up the same way.
    blast->FlyButton = button;
    auto* impact = Add<GameItemFly>("ImpactShield", 3);
    impact->CollisionInvulnerInFly = true;
    auto* rope = Add<GameItemRope>("Rope", 4);
    rope->ShotRopeButton = button;
    auto* skyRope = Add<GameItemRope>("SkyRope", 5);
    skyRope->UseInFly = true;
    skyRope->ShotRopeButton = button;
    auto* kick = Add<GameItemSuperKick>("Kick", 6);
    kick->KickButton = button;
    auto* landing = Add<GameItemSuperLanding>("Landing", 7);
    auto* blastLanding = Add<GameItemSuperLanding>("LandingBlast", 8);
    blastLanding->SuperLandingExplosion = true;
    auto* climb = Add<GameItemWallClimb>("Climb", 9);

    // A lambda can't capture a data member by name, so the pointers are copied into locals first.
    AnimationController* m = motor;
    Player* h = hero;
    SuperKick* k = hero->GetComponentInChildren<SuperKick>(true);
    struct Case {
        GameItemAbility* item;
        std::function<bool()> flag; // none: the item's only effect is its button
        bool usesButton;
    };
    const Case cases[] = {
        {fly, [m] { return m->UseSuperFly; }, true},
        {blast, [m] { return m->RDExpInvulOnFly; }, false},
        {impact, [m] { return m->RDCollInvulOnFly; }, false},
        {rope, [m] { return m->useRope; }, true},
        {skyRope, [m] { return m->UseRopeWhileFlying; }, false},
        {kick, [k] { return k->enabled(); }, true},
        {landing, [m] { return m->useSuperheroLandings; }, false},
        {blastLanding, [h] { return h->UseSuperLandingExplosion; }, false},
        {climb, [m] { return m->EnableClimbWalls; }, false},
    };
    // Every flag the items touch, so each case can show that it switched only its own.
    auto flags = [m, h, k] {
        // The order is free, since only results of this same lambda are compared. A flag missing
        // from the list would escape the check, so a new capability has to be added here.
        return std::vector<bool>{
            m->UseSuperFly,        m->RDExpInvulOnFly,      m->RDCollInvulOnFly,         m->useRope,
            m->UseRopeWhileFlying, m->useSuperheroLandings, h->UseSuperLandingExplosion, m->EnableClimbWalls,
            k->enabled()};
    };
    // Taken before the first Enable and used as the reference throughout, so the flags needn't all
    // start as false.
    const std::vector<bool> off = flags();
    for (const Case& c : cases) {
        const std::string name = c.item->ShopVariables.Name;
        c.item->Enable();
        if (c.flag) {
            EXPECT_TRUE(c.flag()) << name;
        }
        int changed = 0;
        const std::vector<bool> now = flags();
        // Each comparison adds 0 or 1. Enabling the rope should change only useRope, giving 1; if
        // UseSuperFly changed with it, the count would be 2 and the case would fail.
        for (size_t i = 0; i < now.size(); ++i)
            changed += now[i] != off[i];
        EXPECT_EQ(changed, c.flag ? 1 : 0) << name;
        EXPECT_EQ(button->activeSelf(), c.usesButton) << name;

        // Puts the hero in flight before the item is switched off, so that a return to Default can
        // be seen.
        hero->defMoveState = Player::MoveState::Fly;
        c.item->Disable();
        EXPECT_EQ(flags(), off) << name;
        EXPECT_FALSE(button->activeSelf()) << name;
        // Matches the two shields as well as Fly, because all three are GameItemFly objects.
        if (dynamic_cast<GameItemFly*>(c.item)) {
            EXPECT_EQ(hero->defMoveState, Player::MoveState::Default) << name;
        }
    }
}

} // namespace
} // namespace itemstest
