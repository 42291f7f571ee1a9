/*
 * Checks who populates the city: weighted template mixes, the mix each sidewalk sector gets from
 * nearby markers, the driver chosen for a vehicle and the enemies a combat controller keeps. A mix
 * is a list of templates with percentages that can be drawn from, normalised, summed or blended by
 * distance. The sector tests place sidewalk points and markers on a 10 by 10 grid, run
 * InitDistribution and then read the resulting map, so points and markers have to be in place
 * before that call. The driver and controller tests build a small engine of their own.
 */
#include "CityFixture.h"

#include "city/BaseNPC.h"
#include "city/BaseStatusNPC.h"
#include "city/CivilianWeightObject.h"
#include "city/DummyDriver.h"
#include "city/FactionsManager.h"
#include "city/PrefabDistribution.h"
#include "city/SimpleHumanoidController.h"
#include "city/SmartHumanoidController.h"
#include "city/VehicleDriversWeight.h"
#include "foundation/GameManager.h"
#include "foundation/PoolManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace sky;

namespace {

PrefabDistribution Mix(std::initializer_list<PrefabDistribution::Chance> chances) {
    PrefabDistribution d;
    d.Chances = chances;
    return d;
}

// Keyed by template, so comparisons ignore the order of the entries. If a template occurred twice,
// the later percentage would replace the earlier one.
std::map<std::string, float> Weights(const PrefabDistribution& d) {
    std::map<std::string, float> w;
    for (const auto& c : d.Chances)
        w[c.Prefab] = c.Percent;
    return w;
}

TEST(PrefabDistributionTest, DrawFollowsTheWeights) {
    // A fixed seed makes the draws repeat from run to run. With 20000 draws a share of one half
    // strays by about 0.0035 on average, so the tolerance of 0.02 leaves ample room.
    Random::InitState(11);
    PrefabDistribution d = Mix({{"A", 1}, {"B", 1}, {"C", 2}});
    std::map<std::string, int> drawn;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        ++drawn[*d.GetRandomPrefab()];
    // C holds 2 of the 4 parts and A holds 1, hence 0.5 and 0.25; the weights need not add up to
    // 100 to be drawn from.
    EXPECT_NEAR(drawn["C"] / double(draws), 0.5, 0.02);
    EXPECT_NEAR(drawn["A"] / double(draws), 0.25, 0.02);
    // Nothing to draw from gives no template; weights of 0 fall through to the last one.
    EXPECT_EQ(PrefabDistribution{}.GetRandomPrefab(), nullptr);
    PrefabDistribution zero = Mix({{"A", 0}, {"B", 0}});
    EXPECT_EQ(*zero.GetRandomPrefab(), "B");
}

TEST(PrefabDistributionTest, NormaliseRoundsToTwoDecimalsAndLeavesZerosAlone) {
    struct Case {
        std::vector<float> in, out;
    };
    // Each share is rounded on its own and the remainder is not handed out: three equal weights
    // become 33.33 each and add up to 99.99. With a total of 0 there is nothing to divide by, so
    // the weights stay 0 and do not turn into NaN.
    for (const Case& k : {Case{{1, 1, 2}, {25, 25, 50}}, Case{{1, 1, 1}, {33.33f, 33.33f, 33.33f}},
                          Case{{1, 2}, {33.33f, 66.67f}}, Case{{0, 0}, {0, 0}}, Case{{7}, {100}}}) {
        PrefabDistribution d;
        for (size_t i = 0; i < k.in.size(); ++i)
            d.Chances.push_back({std::string(1, static_cast<char>('A' + i)), k.in[i]});
        d.Normalize();
        for (size_t i = 0; i < k.out.size(); ++i) {
            EXPECT_FALSE(std::isnan(d.Chances[i].Percent));
            EXPECT_FLOAT_EQ(d.Chances[i].Percent, k.out[i]) << i;
        }
    }
    // Ties go to the even hundredth: 100 / 8 = 12.5 exactly; 1 / 16 of 100 = 6.25 stays 6.25.
    PrefabDistribution eighths = Mix({{"A", 1}, {"B", 15}});
    eighths.Normalize();
    EXPECT_FLOAT_EQ(eighths.Chances[0].Percent, 6.25f);
    EXPECT_EQ(Mix({{"A", 50}, {"B", 50}}).GetStatusForLog(), "50% - A\n50% - B\n");
}

TEST(PrefabDistributionTest, MergeSumsByTemplateAndBlendWeighsByInverseDistance) {
    const PrefabDistribution first = Mix({{"A", 50}, {"B", 50}});
    const PrefabDistribution second = Mix({{"B", 100}, {"C", 100}});
    // B occurs in both mixes, so the sums are 50, 150 and 100 out of 300, which gives 16.67, 50
    // and 33.33.
    auto merged = PrefabDistribution::AverageDistribution({&first, &second});
    ASSERT_EQ(merged->Chances.size(), 3u);
    EXPECT_EQ(merged->Chances[0].Prefab, "A"); // first-seen order
    EXPECT_FLOAT_EQ(merged->Chances[0].Percent, 16.67f);
    EXPECT_FLOAT_EQ(merged->Chances[1].Percent, 50.0f);
    EXPECT_FLOAT_EQ(merged->Chances[2].Percent, 33.33f);
    EXPECT_FLOAT_EQ(first.Chances[0].Percent, 50.0f); // inputs untouched

    // 2 cells from A's marker, 4 from B's: A's weights count twice as much.
    const PrefabDistribution a = Mix({{"A", 1}}), b = Mix({{"B", 3}});
    // Each mix is brought to percentages before it is weighted. B's raw 3 therefore counts no more
    // than A's 1, and the factors 1/2 and 1/4 alone give two thirds to one third; raw weights
    // would have given 40 to 60.
    auto blend = PrefabDistribution::AverageDistanceDistribution({{&a, 2.0f}, {&b, 4.0f}});
    EXPECT_EQ(Weights(*blend), (std::map<std::string, float>{{"A", 66.67f}, {"B", 33.33f}}));
    // A share that falls under 0.1 before the final normalisation is cut to 0.
    const PrefabDistribution tiny = Mix({{"T", 0.05f}, {"A", 99.95f}});
    auto cut = PrefabDistribution::AverageDistanceDistribution({{&tiny, 2.0f}});
    // The cut entry stays in the list with 0, and the normalisation afterwards raises the
    // remaining 99.95 to 100.
    EXPECT_EQ(Weights(*cut), (std::map<std::string, float>{{"A", 100.0f}, {"T", 0.0f}}));
    // With no mixes at all the result is still an object, only an empty one, so it can be used
    // without a null check.
    EXPECT_TRUE(PrefabDistribution::AverageDistanceDistribution({})->Chances.empty());
}

// ---------------------------------------------------------------- sector mixes

class SectorMixTest : public citytest::TrafficScene {
protected:
    // Walker and Runner carry BaseNPC and can be pooled as pedestrians. Statue lacks it on
    // purpose, to exercise the error path.
    static void SetUpTestSuite() {
        Engine::RegisterTemplate("Test.Quiet",
                                 [](SceneObject& o) { o.AddComponent<SimpleHumanoidController>(); });
        Engine::RegisterTemplate("Test.Smart",
                                 [](SceneObject& o) { o.AddComponent<SmartHumanoidController>(); });
        for (const char* npc : {"Test.Walker", "Test.Runner"})
            Engine::RegisterTemplate(npc, [](SceneObject& o) {
                o.AddComponent<BaseNPC>()->Controllers = {{BaseNPC::NPCControllerType::Simple, "Test.Quiet"},
                                                          {BaseNPC::NPCControllerType::Smart, "Test.Smart"}};
            });
        Engine::RegisterTemplate("Test.Statue", [](SceneObject&) {});
    }
    void SetUp() override {
        TrafficScene::SetUp();
        // InitDistribution also creates pools for the markers' templates, so a pool manager has to
        // exist before any test calls it.
        SceneObject::Create("PoolManager")->AddComponent<PoolManager>();
    }
    // One sidewalk point at the centre of each listed cell.
    void Sidewalks(std::initializer_list<std::pair<int, int>> cells) {
        citytest::MapBuilder m;
        for (auto [x, z] : cells)
            m.Point(citytest::SectorCentre(x, z));
        traffic->m_RoadMapPedestrian = m.map;
        // Only sectors with a sidewalk point receive a mix, so the cells listed here decide which
        // entries the tests can find afterwards.
        traffic->AddPoints(traffic->sectorToSidewalkPoints, *m.map);
    }
    void AllSidewalks() {
        citytest::MapBuilder m;
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 10; ++z)
                m.Point(citytest::SectorCentre(x, z));
        traffic->m_RoadMapPedestrian = m.map;
        traffic->AddPoints(traffic->sectorToSidewalkPoints, *m.map);
    }
    CivilianWeightObject* Marker(int x, int z, std::initializer_list<PrefabDistribution::Chance> chances) {
        SceneObject* o = SceneObject::Create("Marker" + std::to_string(x) + std::to_string(z));
        o->transform().SetPosition(citytest::SectorCentre(x, z));
        auto* marker = o->AddComponent<CivilianWeightObject>();
        marker->Distribution->Chances = chances;
        // Markers are entered in the traffic's list by hand; creating the object does not do it
        // for them in these tests.
        traffic->civilianWeightObjects.emplace_back(marker);
        return marker;
    }
    const PrefabDistribution* MixOf(int x, int z) {
        // Sectors are numbered row by row, so (5, 5) is 55 and (9, 9) is 99. Null means that the
        // sector has no entry, which differs from having an empty mix.
        auto it = traffic->sectorToPedestrianDestribution.find(x + 10 * z);
        return it == traffic->sectorToPedestrianDestribution.end() ? nullptr : it->second.get();
    }
};

TEST_F(SectorMixTest, AMarkerAloneGivesItsOwnMixToItsBlockAndPoolsItsTemplates) {
    AllSidewalks();
    CivilianWeightObject* marker = Marker(5, 5, {{"Test.Walker", 70}, {"Test.Statue", 30}});
    LogCapture log;
    traffic->InitDistribution();
    // Compares pointers, not weights: the nine sectors around a lone marker share its very object,
    // so no copy is made for them.
    for (int x = 4; x <= 6; ++x)
        for (int z = 4; z <= 6; ++z)
            EXPECT_EQ(MixOf(x, z), marker->Distribution.get()) << x << "," << z;
    // One cell outside the block a blended mix is built instead. With a single marker its
    // percentages equal the marker's, as (0, 0) shows below, but it is a separate object.
    EXPECT_NE(MixOf(3, 5), marker->Distribution.get());
    EXPECT_EQ(traffic->sectorToPedestrianDestribution.size(), 100u);
    EXPECT_EQ(Weights(*MixOf(0, 0)), Weights(*marker->Distribution));
    // A template without the NPC shell is reported and stays in the mix; the others get a pool of 2.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Civilian weight object 'Marker55': prefab 'Test.Statue' has no BaseNPC"));
    EXPECT_EQ(PoolManager::Instance().VacantCount("Test.Walker"), 2);
    EXPECT_EQ(PoolManager::Instance().FindPool("Test.Statue"), nullptr);
}

// The blocks reach one cell to each side: the first marker covers x from 4 to 6, the second from 5
// to 7. Cells 5 and 6 lie in both and average the two mixes to 50 each, while 4 and 7 keep a
// single marker's object.
TEST_F(SectorMixTest, NeighbouringMarkersShareTheSectorsNextToBoth) {
    Sidewalks({{4, 5}, {5, 5}, {6, 5}, {7, 5}, {3, 3}});
    CivilianWeightObject* a = Marker(5, 5, {{"Test.Walker", 100}});
    CivilianWeightObject* b = Marker(6, 5, {{"Test.Runner", 100}});
    traffic->InitDistribution();
    EXPECT_EQ(MixOf(4, 5), a->Distribution.get());
    EXPECT_EQ(MixOf(7, 5), b->Distribution.get());
    for (auto cell : {std::pair{5, 5}, std::pair{6, 5}}) {
        const PrefabDistribution* both = MixOf(cell.first, cell.second);
        ASSERT_NE(both, nullptr);
        EXPECT_EQ(Weights(*both), (std::map<std::string, float>{{"Test.Walker", 50}, {"Test.Runner", 50}}));
    }
    EXPECT_EQ(MixOf(5, 4), nullptr); // no sidewalk there: no mix
    // (3, 3) is far from both: distances sqrt(8) and sqrt(13).
    const float wa = 1 / std::sqrt(8.0f), wb = 1 / std::sqrt(13.0f);
    // The weights are about 0.354 and 0.277, so Walker gets roughly 56.04%. The tolerance allows
    // for the rounding to two decimals.
    EXPECT_NEAR(Weights(*MixOf(3, 3))["Test.Walker"], 100 * wa / (wa + wb), 0.011f);
}

TEST_F(SectorMixTest, FarSectorsBlendTheThreeNearestMarkersAndTies) {
    struct Case {
        std::vector<std::pair<int, std::string>> markers; // a marker at (x, 0) is x cells from (0, 0)
        std::vector<std::string> blended;
    };
    // In the first row three markers tie at distance 5, so the cut after the third nearest takes
    // in M5c as well. In the second the marker at 6 drops out although it is listed before the one
    // at 5, because distance decides and not list order. No marker is nearer than 2 cells, which
    // keeps (0, 0) outside every 3 by 3 block.
    for (const Case& k : {Case{{{2, "M2"}, {5, "M5a"}, {5, "M5b"}, {5, "M5c"}}, {"M2", "M5a", "M5b", "M5c"}},
                          Case{{{2, "M2"}, {3, "M3"}, {6, "M6"}, {5, "M5"}}, {"M2", "M3", "M5"}},
                          Case{{{4, "M4"}, {8, "M8"}}, {"M4", "M8"}}}) {
        // The traffic object serves all the rows, so points, mixes and markers are emptied first;
        // otherwise markers of an earlier row would still take part in the blend.
        traffic->sectorToSidewalkPoints.clear();
        traffic->sectorToPedestrianDestribution.clear();
        traffic->civilianWeightObjects.clear();
        Sidewalks({{0, 0}});
        for (const auto& [x, name] : k.markers)
            Marker(x, 0, {{name, 100}});
        LogCapture quiet; // these made-up templates are not NPCs
        traffic->InitDistribution();
        std::vector<std::string> got;
        for (const auto& c : MixOf(0, 0)->Chances)
            if (c.Percent > 0) got.push_back(c.Prefab);
        // Compared as a list, so the order matters too: the nearest marker's template comes first.
        EXPECT_EQ(got, k.blended);
    }
}

// The entry exists but holds nothing, and drawing from it gives null, so whoever spawns from a
// sector's mix has to be ready for that.
TEST_F(SectorMixTest, WithoutMarkersSectorsGetAnEmptyMixThatDrawsNothing) {
    Sidewalks({{1, 1}});
    traffic->InitDistribution();
    ASSERT_NE(MixOf(1, 1), nullptr);
    EXPECT_EQ(MixOf(1, 1)->GetRandomPrefab(), nullptr);
}

TEST_F(SectorMixTest, DebugLinesLogEachFarSectorsMix) {
    Sidewalks({{0, 0}, {9, 9}});
    Marker(9, 9, {{"Test.Walker", 1}});
    traffic->DebugShowLines = true;
    LogCapture log;
    traffic->InitDistribution();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Sector #0\n100% - Test.Walker\n"));
    // The marker's own sector takes over its mix without blending, and only blended ones are
    // logged. The weight of 1 appears as 100% above because blending normalises it.
    EXPECT_FALSE(log.Contains("Sector #99"));
}

// ---------------------------------------------------------------- drivers

TEST(VehicleDriversWeightTest, FirstEntryOfTheVehicleOrTheDefaultDriver) {
    Engine engine;
    Engine::RegisterTemplate("Test.Driver.A", [](SceneObject& o) { o.AddComponent<DummyDriver>(); });
    Engine::RegisterTemplate("Test.Driver.B", [](SceneObject& o) { o.AddComponent<DummyDriver>(); });
    Engine::RegisterTemplate("Test.NotADriver", [](SceneObject&) {});
    auto* weights = SceneObject::Create("Drivers")->AddComponent<VehicleDriversWeight>();
    weights->DefaultDriver = "Test.Driver.Default";
    // Car is listed twice to show that the first entry wins. Van names a template without a
    // DummyDriver and Bus has an empty mix, and both fall back to the default.
    weights->VehicleDistributions = {{"Car", Mix({{"Test.Driver.A", 1}})},
                                     {"Car", Mix({{"Test.Driver.B", 1}})},
                                     {"Van", Mix({{"Test.NotADriver", 1}})},
                                     {"Bus", {}}};
    EXPECT_EQ(weights->GetVehicleDriver("Car"), "Test.Driver.A");
    // The default's name is not registered as a template here, so it is handed back as it stands,
    // without the check for a DummyDriver that the drawn one has to pass.
    EXPECT_EQ(weights->GetVehicleDriver("Van"), "Test.Driver.Default");
    EXPECT_EQ(weights->GetVehicleDriver("Bus"), "Test.Driver.Default");
    LogCapture log;
    EXPECT_EQ(weights->GetVehicleDriver("Tank"), "Test.Driver.Default");
    EXPECT_EQ(log.entries().size(), 0u);
    GameManager::ShowDebugs = true;
    weights->GetVehicleDriver("Tank");
    // The flag is static and would outlive this test, so it is switched off again before the log
    // is examined.
    GameManager::ShowDebugs = false;
    EXPECT_TRUE(log.Contains("Driver for 'Tank' not find"));
}

} // namespace

// ---------------------------------------------------------------- the combat controller's enemies

TEST(SmartControllerTest, ListsEachEnemyOnceButNeverAFriendOrItself) {
    Engine engine;
    Prefs::Use(std::make_unique<MemoryPrefsStore>());
    SceneObject::Create("PoolManager")->AddComponent<PoolManager>();
    SceneObject::Create("Factions")->AddComponent<FactionsManager>();
    Engine::RegisterTemplate("Test.Smart", [](SceneObject& o) { o.AddComponent<SmartHumanoidController>(); });
    auto* root = SceneObject::Create("Npc");
    auto* npc = root->AddComponent<BaseNPC>();
    npc->Controllers = {{BaseNPC::NPCControllerType::Smart, "Test.Smart"}};
    root->AddComponent<BaseStatusNPC>()->Faction = Faction::Police;
    // A hit entity on a child of the NPC, standing for a part of its own body that the controller
    // must not take for an enemy.
    auto* limb = SceneObject::Create("Limb", root)->AddComponent<HitEntity>();
    auto entity = [](Faction f) {
        auto* e = SceneObject::Create("Other")->AddComponent<HitEntity>();
        e->Faction = f;
        return e;
    };
    HitEntity* hero = entity(Faction::Player);
    HitEntity* colleague = entity(Faction::Police);
    HitEntity* other = entity(Faction::Gang);

    auto* idle = SceneObject::Create("Idle")->AddComponent<SmartHumanoidController>();
    // A controller without an NPC ignores the request, since it has no faction or body of its own
    // to compare the target with.
    idle->AddTarget(hero, false); // runs nobody
    EXPECT_TRUE(idle->Targets(false).empty());

    BaseControllerNPC* controller = nullptr;
    npc->ChangeController(BaseNPC::NPCControllerType::Smart, controller);
    auto* smart = dynamic_cast<SmartHumanoidController*>(controller);
    ASSERT_NE(smart, nullptr);
    // One pass covers a repeat, a member of the same faction, the NPC's own limb, its own status
    // and null; only the hero may remain, and only once.
    for (HitEntity* t : {hero, hero, colleague, limb, root->GetComponent<HitEntity>(), (HitEntity*)nullptr})
        smart->AddTarget(t, false);
    smart->AddTarget(other, true);
    // The hero is already in the other list, so asking for him here adds nothing: a target is held
    // in one of the two lists, not in both.
    smart->AddTarget(hero, true);
    ASSERT_EQ(smart->Targets(false).size(), 1u);
    EXPECT_EQ(smart->Targets(false)[0].Get(), hero);
    ASSERT_EQ(smart->Targets(true).size(), 1u);
    EXPECT_EQ(smart->Targets(true)[0].Get(), other);
    smart->AddPersonalTarget(other);
    ASSERT_EQ(smart->PersonalTargets().size(), 1u);
    // Controllers are drawn from the pool and run one NPC after another, so DeInit has to empty
    // what this one has gathered.
    smart->DeInit();
    EXPECT_TRUE(smart->Targets(false).empty());
    EXPECT_TRUE(smart->PersonalTargets().empty()) << "the next NPC it runs starts with no grudges";
}
