/*
 * Runs traffic lights on an engine stepped in 0.02 s frames and checks which colour they show, and
 * which objects are on, at chosen times. A light is assembled while its object is off and begins
 * when it is switched on; from then on its colour follows the shared clock, so lights made at
 * different times agree. Lists that cannot form a cycle must be refused with an error in the log.
 * The last test covers the editing tool that puts lights in place of placeholders, alternating
 * their starting colour, and drops links to destroyed objects.
 */
#include "city/TrafficLight.h"
#include "city/TrafficLightsGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sky;
using Lamp = TrafficLight::TrafficLightColor;

namespace {

constexpr float kStep = 0.02f;

class TrafficLightTest : public ::testing::Test {
protected:
    // A light with entries Red 10 s, Yellow 2 s, Green 10 s, one lamp each, and a blocker on red.
    TrafficLight* MakeLight(bool redFirst, std::vector<TrafficLight::LightObjects> entries = Standard()) {
        SceneObject* o = SceneObject::Create(redFirst ? "LightRedFirst" : "LightGreenFirst");
        // The object stays off until its entries are in place, so the light starts with the
        // finished list.
        o->SetActive(false);
        auto* light = o->AddComponent<TrafficLight>();
        light->RedFirst = redFirst;
        // The list is this function's own copy, so adding lamps here leaves the caller's entries
        // without objects and reusable.
        for (auto& entry : entries) {
            SceneObject* lamp = SceneObject::Create("Lamp", o);
            entry.Objects.emplace_back(lamp);
            // The red entry holds its lamp first and the blocker second; the last test destroys
            // the front object and counts on that order.
            if (entry.TrafficLight == Lamp::Red)
                entry.Objects.emplace_back(SceneObject::Create("Blocker", o));
        }
        light->LightAndObjects = std::move(entries);
        o->SetActive(true);
        return light;
    }
    static std::vector<TrafficLight::LightObjects> Standard() {
        return {{Lamp::Red, 10.0f, {}}, {Lamp::Yellow, 2.0f, {}}, {Lamp::Green, 10.0f, {}}};
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kStep + 0.5f); i < n; ++i)
            engine.Frame(kStep);
    }
    // The colours whose objects are on.
    static std::vector<Lamp> Lit(const TrafficLight& light) {
        std::vector<Lamp> lit;
        for (const auto& entry : light.LightAndObjects) {
            // A colour counts as lit only if it has objects and all of them are on, so a red lamp
            // without its blocker would not be reported.
            bool on = !entry.Objects.empty();
            for (const auto& o : entry.Objects)
                on = on && o->activeSelf();
            if (on) lit.push_back(entry.TrafficLight);
        }
        return lit;
    }

    Engine engine;
};

TEST_F(TrafficLightTest, SweepsRedYellowGreenYellowWithHalvedEndsAndOppositeLightsDisagree) {
    TrafficLight* a = MakeLight(true);
    TrafficLight* b = MakeLight(false);
    // The sweep runs through the list and back, passing each end twice in a row, so the end
    // entries are halved: 5 + 2 + 5 = 12 s one way. Red still lasts 10 s in all, as 5 s at the end
    // of one sweep and 5 s at the start of the next.
    EXPECT_FLOAT_EQ(a->CycleTime(), 12.0f);
    EXPECT_FLOAT_EQ(a->LightAndObjects.front().ActiveTime, 5.0f);
    EXPECT_FLOAT_EQ(a->LightAndObjects.back().ActiveTime, 5.0f);
    // Sampled in the middle of each period of the 24 s sweep: Red 5 + 5, Yellow 2, Green 5 + 5, Yellow 2.
    const struct {
        float at;
        Lamp a, b;
    } timeline[] = {{2.5f, Lamp::Red, Lamp::Green},      {6.0f, Lamp::Yellow, Lamp::Yellow},
                    {9.5f, Lamp::Green, Lamp::Red},      {14.5f, Lamp::Green, Lamp::Red},
                    {18.0f, Lamp::Yellow, Lamp::Yellow}, {21.5f, Lamp::Red, Lamp::Green},
                    {26.5f, Lamp::Red, Lamp::Green},     {30.0f, Lamp::Yellow, Lamp::Yellow},
                    {33.5f, Lamp::Green, Lamp::Red}};
    float now = 0.0f;
    for (const auto& t : timeline) {
        Seconds(t.at - now);
        now = t.at;
        SCOPED_TRACE(t.at);
        EXPECT_EQ(a->CurrentColor(), t.a);
        EXPECT_EQ(b->CurrentColor(), t.b);
        EXPECT_EQ(Lit(*a), std::vector<Lamp>{t.a}); // its lamp, and the blockers only on red
        EXPECT_EQ(Lit(*b), std::vector<Lamp>{t.b});
    }
}

TEST_F(TrafficLightTest, ALightSwitchedOnLaterJoinsTheCityInStep) {
    TrafficLight* first = MakeLight(true);
    Seconds(13.0f); // into the second Green period
    TrafficLight* late = MakeLight(true);
    Seconds(0.25f); // samples a quarter second off the switches, which run late by up to a step each
    EXPECT_EQ(late->CurrentColor(), Lamp::Green);
    // 60 samples half a second apart cover 30 s, more than one whole 24 s sweep, so each colour
    // change is compared at least once.
    for (int i = 0; i < 60; ++i) {
        Seconds(0.5f);
        ASSERT_EQ(late->CurrentColor(), first->CurrentColor()) << Time::time();
    }
    // Switched off and on again, it picks up where the clock is.
    late->sceneObject()->SetActive(false);
    Seconds(7.0f);
    late->sceneObject()->SetActive(true);
    // One step lets the light start again and take its colour from the clock, which ran on for 7 s
    // while it was off.
    Seconds(0.02f);
    EXPECT_EQ(late->CurrentColor(), first->CurrentColor());
}

TEST_F(TrafficLightTest, LightsThatCannotCycleAreRefused) {
    // Each reason is the end of the logged message. Entries are numbered from 0, so "entry 1" is
    // the second one, where Green stands in place of Yellow.
    const struct {
        const char* why;
        std::vector<TrafficLight::LightObjects> entries;
    } cases[] = {
        {"it has no lights", {}},
        {"its cycle time is 0", {{Lamp::Red, 0.0f, {}}, {Lamp::Yellow, 0.0f, {}}}},
        {"entry 1 holds Green", {{Lamp::Red, 10.0f, {}}, {Lamp::Green, 10.0f, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The capture must exist before the light does, as the refusal may be logged as soon as
        // the object is switched on.
        LogCapture log;
        TrafficLight* light = MakeLight(true, c.entries);
        Seconds(1.0f);
        EXPECT_TRUE(light->Refused());
        EXPECT_TRUE(Lit(*light).empty());
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "Traffic light 'LightRedFirst' refused: " + std::string(c.why)));
    }
}

TEST_F(TrafficLightTest, TheGeneratorSwapsPlaceholdersForLightsOutOfStepAndDropsLostObjects) {
    Engine::RegisterTemplate("Test.CrossroadLight", [](SceneObject& o) {
        o.SetActive(false);
        auto* light = o.AddComponent<TrafficLight>();
        light->LightAndObjects = Standard();
    });
    auto* tool = SceneObject::Create("Tools")->AddComponent<TrafficLightsGenerator>();
    EXPECT_THROW(
        {
            try {
                tool->GenerateTrafficLightsPacks();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Vehicle nodes container not found!");
                // Rethrown after the text is compared, so the outer check still sees the exception
                // and its type.
                throw;
            }
        },
        std::runtime_error);
    tool->WorkpieceName = "LightPlace";
    tool->ConfigurateWorkpiecePrefab = "Test.CrossroadLight";
    std::vector<SceneObject*> places;
    for (float x : {0.0f, 100.0f, 200.0f}) {
        places.push_back(SceneObject::Create("LightPlace"));
        places.back()->transform().SetPosition({x, 0, 0});
    }
    // A container of this name already holding a child shows that the tool reuses it and empties
    // it instead of making a second one.
    SceneObject* old = SceneObject::Create("Traffic Lights");
    SceneObject::Create("Stale", old);
    tool->GenerateTrafficLightsOnWorkpiece();
    engine.Frame(kStep);
    ASSERT_EQ(tool->trafficLightsContainer.Get(), old);
    ASSERT_EQ(old->children().size(), 3u) << "emptied, then one light per placeholder";
    for (size_t i = 0; i < 3; ++i) {
        SceneObject* copy = old->children()[i];
        EXPECT_EQ(copy->transform().position(), places[i]->transform().position());
        // The starting colour alternates by index: the lights at x = 0 and 200 start green, the
        // one at 100 starts red.
        EXPECT_EQ(copy->GetComponent<TrafficLight>()->RedFirst, i % 2 == 1);
        EXPECT_FALSE(places[i]->activeSelf());
    }
    TrafficLight* light = MakeLight(true);
    // Destroying the lamp leaves a dead link in the red entry. Clearing must remove just that
    // link, taking the list from two objects to one.
    Destroy(light->LightAndObjects.front().Objects.front().Get());
    engine.Frame(kStep);
    tool->ClearTrafficLightsLinks();
    EXPECT_EQ(light->LightAndObjects.front().Objects.size(), 1u) << "the blocker is left";
}

} // namespace
