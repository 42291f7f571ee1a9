/*
 * Checks three small scene components on a bare engine, without a hero: listeners on a shared
 * event channel, models hidden by a vehicle flag, and a child body held near its parent. Each test
 * builds its objects by hand, steps frames of 0.02 s where time matters, and reads the result from
 * the objects or the log. The engine is a fixture member, so each test has its own.
 */
#include "character/BodyHelpers.h"
#include "character/PlayerInteractionsManager.h"
#include "city/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace sky;

namespace {

class BodyPartsTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02f);
    }
    Engine engine;
};

TEST_F(BodyPartsTest, AChannelCallsItsListenersLastFirstAndNeedsOne) {
    auto channel = std::make_shared<GameEvent>();
    std::vector<std::string> heard;
    std::vector<GameEventListener*> listeners;
    for (const char* name : {"first", "second", "third"}) {
        SceneObject* o = SceneObject::Create(name);
        // Kept inactive until Event is set, because a listener that wakes without one logs an
        // exception, as the unwired one below does.
        o->SetActive(false);
        auto* l = o->AddComponent<GameEventListener>();
        l->Event = channel;
        l->Response.Add([&heard, name] { heard.push_back(name); });
        o->SetActive(true);
        listeners.push_back(l);
    }
    // A disabled listener drops out of the channel, so three registrations give two calls: third,
    // then first.
    listeners[1]->SetEnabled(false);
    channel->Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"third", "first"}));
    LogCapture log;
    SceneObject::Create("Unwired")->AddComponent<GameEventListener>();
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "GameEventListener on Unwired has no event to listen to!"));
}

TEST_F(BodyPartsTest, ModelsHideWhileTheHeroSitsInAVehicle) {
    auto* interactions = SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
    SceneObject* model = SceneObject::Create("Cape");
    // The hider sits on its own object, so switching the model off does not also stop the
    // component that must switch it on again.
    auto* hide = SceneObject::Create("Hider")->AddComponent<HideMe>();
    hide->Models.emplace_back(model);
    interactions->sitInVehicle = true;
    Frames(1);
    EXPECT_FALSE(model->activeSelf());
    interactions->sitInVehicle = false;
    Frames(1);
    EXPECT_TRUE(model->activeSelf());
}

TEST_F(BodyPartsTest, ADanglingBodyKeepsNearItsParentAndItsSpeed) {
    SceneObject* parent = SceneObject::Create("Body");
    auto* main = parent->AddComponent<RigidBody>();
    main->SetUseGravity(false);
    parent->AddComponent<BoxCollider>();
    SceneObject* bag = SceneObject::Create("Bag", parent);
    bag->transform().SetLocalPosition({0, 0, -1});
    auto* bagBody = bag->AddComponent<RigidBody>();
    bagBody->SetUseGravity(false);
    bag->AddComponent<SphereCollider>()->SetRadius(0.1f);
    auto* slow = bag->AddComponent<RigidBodySlowDown>();
    slow->MainRigidbody = main;
    Frames(1);
    bagBody->SetVelocity({0, 0, -20});
    Frames(2);
    EXPECT_LT(Vec3::Magnitude(bagBody->velocity() - main->velocity()), slow->MaxSpeed + 1e-3f);
    // Thrown out to distance 5; a single frame must bring the bag back to the distance of 1 it was
    // given above.
    bag->transform().SetPosition({0, 0, -5});
    Frames(1);
    EXPECT_NEAR(Vec3::Distance(bag->transform().position(), parent->transform().position()), 1.0f, 0.05f);
}

} // namespace
