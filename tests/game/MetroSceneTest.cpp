// The metro in the game scene: boarding by the get-in button and by walking down, the map over the paused
// game, travelling to another station and the arrival, the police eased, and the hero's death.

#include "GameSceneFixture.h"

#include "camera/CameraManager.h"
#include "camera/LookAtCameraMode.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "city/FactionsManager.h"
#include "content/quests/MetroStations.h"
#include "frontend/MetroMarkForMiniMap.h"
#include "frontend/MiniMap.h"
#include "platform/ads/Ads.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Selectable.h"
#include "quests/Cutscene.h"
#include "quests/Metro.h"
#include "quests/MetroManager.h"
#include "quests/MetroPanel.h"

#include <functional>

using namespace Game::GlobalComponent;
using sky::Vector3;

namespace {

// Plays metro trips in the game scene and follows them through the state kept by MetroManager.
// Standing by a station sets CurrentMetro and shows the button, and pressing it sets InMetro and
// starts the cutscene that ends with the map. A destination is held in TerminusMetro until the
// journey makes it the current station, and the exit cutscene then clears InMetro. StandBy and
// BoardAt bring the hero to the wanted stage, while RunFor plays frames until a condition holds,
// because cutscenes end in their own time.
class MetroSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the lines below would go on without a loaded scene.
        if (HasFatalFailure()) return;
        metros = &MetroManager::Instance();
        hero = PlayerManager::Find()->Hero();
        ASSERT_NE(hero, nullptr);
        Seconds(0.5f);
    }
    // The index refers to MetroStationNames, not to the order of the manager's list. The station
    // is found by its object's name, and null means that the scene has none by that name.
    Metro* Station(int i) const {
        for (const auto& metro : metros->Metros)
            if (metro && metro->sceneObject()->name() == std::string("Metro_") + content::MetroStationNames[i])
                return metro.Get();
        return nullptr;
    }
    // Checks the condition before each frame, so one that already holds costs no frame. It is
    // asked once more at the end, which counts a change made by the last frame, so it should just
    // read state and change nothing.
    bool RunFor(float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) engine->Frame(kFrame);
        return done();
    }
    void PlaceHero(const Vector3& at) {
        // Moves the hero through the interactions manager and then plays half a second, so that
        // the sensors react to the new place before a test looks at the button.
        PlayerInteractionsManager::Find()->TeleportPlayerToPosition(at, sky::Quat::Identity());
        Seconds(0.5f);
    }
    // By the pit of a station, on the ground: the hero's sensor offers the button there.
    void StandBy(Metro* metro) { PlaceHero(metro->transform().position() + Vector3(0, 0, -9.5f)); }
    sky::SceneObject* GetInButton() const { return metros->getInButton.Get(); }
    // The panel counts as open when its parents are active too, and a missing panel counts as
    // closed.
    bool MapOpen() const { return metros->MetroPanel && metros->MetroPanel->sceneObject()->activeInHierarchy(); }
    bool CutscenePlays() const { return CutscenePanel::Instance()->CutsceneAnimator->activeSelf(); }
    // Boards at the station by its button and waits for the map.
    void BoardAt(Metro* metro) {
        StandBy(metro);
        ASSERT_TRUE(GetInButton()->activeSelf());
        ASSERT_EQ(metros->CurrentMetro.Get(), metro);
        GetInButton()->GetComponent<sky::Button>()->Press();
        ASSERT_TRUE(metros->InMetro);
        // The map opens after the walk down, so up to 30 seconds are allowed for the cutscene.
        ASSERT_TRUE(RunFor(30.0f, [&] { return MapOpen(); }));
    }

    MetroManager* metros = nullptr;
    Player* hero = nullptr;
};

TEST_F(MetroSceneTest, BoardingOpensTheMapAndTravellingArrivesAtTheChosenStation) {
    ASSERT_EQ(metros->Metros.size(), 3u);
    Metro* central = Station(0);
    Metro* harbour = Station(1);
    ASSERT_TRUE(central && harbour);
    CameraManager* director = CameraManager::Instance();

    // The boarding cutscene: the camera held on the hero as he walks down to the landing.
    StandBy(central);
    // Presses the button here instead of calling BoardAt, which would return with the map open and
    // skip the state in the middle of the cutscene.
    GetInButton()->GetComponent<sky::Button>()->Press();
    EXPECT_TRUE(metros->InMetro);
    EXPECT_TRUE(CutscenePlays());
    Seconds(0.5f);
    EXPECT_NE(dynamic_cast<LookAtCameraMode*>(director->GetCurrentCameraMode()), nullptr);
    EXPECT_FALSE(hero->enabled());
    ASSERT_TRUE(RunFor(30.0f, [&] { return MapOpen(); }));
    // The landing lies more than two below the station's origin, the same depth that boarding on
    // foot requires.
    EXPECT_LT(hero->transform().position().y - central->transform().position().y, -2.0f);
    EXPECT_TRUE(hero->enabled());
    EXPECT_EQ(director->GetCurrentCameraMode(), director->ActivateModeOnStart.Get());

    // The map over the paused game: full screen, the marks enlarged, this station shown as current.
    EXPECT_FALSE(CutscenePlays());
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    EXPECT_TRUE(MiniMap::Instance()->IsFullScreen);
    MetroMarkForMiniMap* here = central->MetroMark.Get();
    MetroMarkForMiniMap* there = harbour->MetroMark.Get();
    // 40 is the enlarged size on the full-screen map. The mark is back at 20 once the journey is
    // over.
    EXPECT_EQ(here->IconScale, 40.0f);
    EXPECT_EQ(here->IconColor(), MetroMarkForMiniMap::CurrentColor);
    EXPECT_EQ(there->IconColor(), sky::Color::White());

    // One tap chooses the destination; it pulses while the game stays paused; a second tap travels.
    there->MarckOnClick();
    EXPECT_EQ(metros->TerminusMetro.Get(), harbour);
    EXPECT_EQ(there->IconColor(), MetroMarkForMiniMap::SelectedColor);
    Seconds(0.5f);
    // The time scale is still 0 here, so the pulse must not depend on scaled game time.
    EXPECT_GT(there->IconScale, 40.0f);
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    // The count goes on across journeys, so the test compares with the value from before this one.
    const int adverts = sky::Ads::showCount(sky::AdFormat::Interstitial);
    there->MarckOnClick();
    // No frame has run since the second tap: the destination is already the current station, the
    // choice is cleared and the hero stands at the new station's EnterPoint.
    EXPECT_EQ(metros->CurrentMetro.Get(), harbour);
    EXPECT_EQ(metros->TerminusMetro.Get(), nullptr);
    EXPECT_FALSE(MapOpen());
    EXPECT_TRUE(CutscenePlays());
    EXPECT_LT(sky::Vec3::Distance(hero->transform().position(), harbour->EnterPoint->transform().position()),
              0.5f);

    // The arrival: the hero steps away from the pit, the camera held on him from one frame to the next, then
    // the metro is left.
    CutsceneManager* arrival = harbour->MainExitCutsceneManager.Get();
    // Waits for the arrival to reach index 1, so the camera check falls after the handover between
    // two steps of the cutscene.
    ASSERT_TRUE(RunFor(10.0f, [&] { return arrival->CurrentIndex() == 1; }));
    EXPECT_NE(dynamic_cast<LookAtCameraMode*>(director->GetCurrentCameraMode()), nullptr);
    ASSERT_TRUE(RunFor(30.0f, [&] { return !metros->InMetro; }));
    // Lets the advert's own work finish, since counting earlier could miss it.
    sky::Ads::WaitIdle();
    EXPECT_EQ(sky::Ads::showCount(sky::AdFormat::Interstitial), adverts + 1);
    EXPECT_FALSE(CutscenePlays());
    EXPECT_FALSE(MiniMap::Instance()->IsFullScreen);
    EXPECT_EQ(there->IconScale, 20.0f);
    EXPECT_EQ(there->IconColor(), sky::Color::White());
    EXPECT_EQ(director->GetCurrentCameraMode(), director->ActivateModeOnStart.Get());
    EXPECT_TRUE(hero->enabled());
    EXPECT_GT(sky::Vec3::Distance(hero->transform().position(), harbour->transform().position()), 7.0f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MetroSceneTest, BoardingClearsOneOrTwoWantedStarsAndKeepsThree) {
    FactionsManager& factions = FactionsManager::Instance();
    factions.ChangePlayerRelations(Faction::Police, -4.0f); // two stars
    ASSERT_EQ(factions.WantedStars(), 2);
    BoardAt(Station(0));
    EXPECT_EQ(factions.WantedStars(), 0);

    // Three stars are kept.
    factions.ChangePlayerRelations(Faction::Police, -6.0f - factions.GetPlayerRelationsValue(Faction::Police));
    // ChangePlayerRelations adds to the value, so the call above takes the current relation from
    // -6 to land exactly there: from -1 it would add -5.
    ASSERT_EQ(factions.WantedStars(), 3);
    const float relation = factions.GetPlayerRelationsValue(Faction::Police);
    // The hero is already in the metro, so the boarding step is run directly. Comparing the
    // relation itself, not the stars, would also show a small easing that left three stars.
    metros->OnBoarded();
    EXPECT_EQ(factions.GetPlayerRelationsValue(Faction::Police), relation);
}

TEST_F(MetroSceneTest, WalkingDownIntoAStationBoardsOnlyFromMoreThanTwoBelowItsOrigin) {
    Metro* uptown = Station(2);
    sky::Collider* body = hero->GetComponent<sky::Collider>();
    ASSERT_NE(body, nullptr);
    metros->CurrentMetro = uptown;
    // A depth of exactly 2 is among the refused values, so the limit is strict: the hero must be
    // lower than that.
    for (float below : {0.0f, -1.5f, -2.0f}) {
        hero->transform().SetPosition(uptown->transform().position() + Vector3(0, below, 0));
        // Calling the handler directly runs no frame, so the hero cannot fall between being placed
        // and being tested.
        uptown->OnTriggerEnter(body);
        EXPECT_FALSE(metros->InMetro) << below;
    }

    // Dropping into the pit reaches the landing's volume from above.
    PlaceHero(uptown->transform().position() + Vector3(0, 0.5f, 0));
    // Here the hero falls by himself and the physics reports the contact, which covers the path
    // that the direct calls above leave out.
    ASSERT_TRUE(RunFor(3.0f, [&] { return metros->InMetro; }));
    EXPECT_LT(hero->transform().position().y - uptown->transform().position().y, -2.0f);
    EXPECT_TRUE(RunFor(30.0f, [&] { return MapOpen(); }));
}

TEST_F(MetroSceneTest, LeavingTheMapPutsTheHeroAtTheBoardingStationsExit) {
    Metro* central = Station(0);
    BoardAt(central);
    const int adverts = sky::Ads::showCount(sky::AdFormat::Interstitial);
    // Travelling without a destination does nothing.
    metros->TakeTheSubway();
    // TerminusMetro is null at this point, so the call must leave the map as it was.
    EXPECT_TRUE(MapOpen());
    metros->MetroPanel->sceneObject()->FindDeep("CloseButton")->GetComponent<sky::Button>()->Press();
    EXPECT_FALSE(MapOpen());
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    EXPECT_LT(sky::Vec3::Distance(hero->transform().position(), central->EnterPoint->transform().position()),
              0.5f);
    // Closing the map sets the hero at the exit at once, but the metro is not left until the exit
    // cutscene has played.
    ASSERT_TRUE(RunFor(30.0f, [&] { return !metros->InMetro; }));
    sky::Ads::WaitIdle();
    // Leaving without a journey shows one interstitial too, just as travelling does.
    EXPECT_EQ(sky::Ads::showCount(sky::AdFormat::Interstitial), adverts + 1);
    EXPECT_EQ(metros->CurrentMetro.Get(), central);
}

TEST_F(MetroSceneTest, TheHerosDeathDuringBoardingLeavesTheMetroAndTheMapNeverOpens) {
    StandBy(Station(0));
    GetInButton()->GetComponent<sky::Button>()->Press();
    // One second puts the death in the middle of the boarding cutscene, before the map could open.
    Seconds(1.0f);
    ASSERT_TRUE(metros->InMetro);
    hero->Die();
    EXPECT_FALSE(metros->InMetro);
    EXPECT_FALSE(CutscenePlays());
    // Plays the full 20 seconds unless the map appears, so an end of the cutscene still pending
    // after the death would be caught.
    EXPECT_FALSE(RunFor(20.0f, [&] { return MapOpen(); }));
}

TEST_F(MetroSceneTest, ACutsceneThatEndedNoLongerHearsTheHerosDeath) {
    Metro* central = Station(0);
    CutsceneManager* arrival = central->MainExitCutsceneManager.Get();
    int normal = 0, forced = 0;
    PlaceHero(central->EnterPoint->transform().position());
    // The first callback runs when the cutscene ends by itself, the second when it is broken off.
    arrival->Init([&] { ++normal; }, [&] { ++forced; });
    ASSERT_TRUE(RunFor(30.0f, [&] { return !arrival->Inited(); }));
    EXPECT_EQ(normal, 1);
    hero->Die();
    // The second of play gives a late reaction to the death time to show. The forced count staying
    // 0 means that the finished cutscene no longer listens.
    Seconds(1.0f);
    EXPECT_EQ(forced, 0);
}

TEST_F(MetroSceneTest, TheGetInButtonHidesOnceTheHeroIsFartherThanSevenFromTheStation) {
    Metro* harbour = Station(1);
    StandBy(harbour);
    ASSERT_TRUE(GetInButton()->activeSelf());
    PlaceHero(harbour->transform().position() + Vector3(0, 0, -20.0f));
    // The button need not vanish at once. With the half second in PlaceHero, the hero has been
    // away for 2.6 s when it is checked.
    Seconds(2.1f);
    EXPECT_FALSE(GetInButton()->activeSelf());
    // Walking away hides the button but does not clear the current station.
    EXPECT_EQ(metros->CurrentMetro.Get(), harbour);
}

} // namespace
