/*
 * Drives sky::Event<int> through the cases where its listener list changes or a listener's target
 * dies. Listeners are lambdas removed by ListenerId, member functions matched by target and
 * function, or either kind tied to a component. Each test invokes the event around such a change
 * and checks who was called. The last two tests need an Engine, because their listeners belong to
 * scene objects that it destroys.
 */
#include "platform/core/Event.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

using namespace sky;

namespace {

struct Target {
    int calls = 0;
    void OnEvent(int v) { calls += v; }
    void Other(int) { calls += 100; }
};

TEST(EventTest, ListenerRemovedDuringACallIsSkippedAndOneAddedWaitsForTheNextCall) {
    Event<int> ev;
    std::vector<std::string> order;
    ListenerId second = 0;
    ev.Add([&](int) {
        order.push_back("first");
        ev.Remove(second);
        ev.Add([&](int) { order.push_back("added"); });
    });
    second = ev.Add([&](int) { order.push_back("second"); });
    ev.Invoke(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    order.clear();
    ev.Invoke(1);
    // The first listener added another lambda during this call, but that one waits too, so "added"
    // shows up once.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, MemberListenersCompareByTargetAndFunction) {
    Event<int> ev;
    Target a, b;
    ev.Add(&a, &Target::OnEvent);
    ev.Add(&a, &Target::OnEvent); // twice: called twice, like a multicast delegate
    ev.Add(&b, &Target::OnEvent);
    ev.Add(&a, &Target::Other);
    ev.Invoke(1);
    // 1 + 1 from the doubled OnEvent and 100 from Other.
    EXPECT_EQ(a.calls, 102);
    EXPECT_EQ(b.calls, 1);
    ev.Remove(&a, &Target::OnEvent); // removes one of the two
    ev.Remove(&b, &Target::Other);   // not registered: no effect
    a.calls = b.calls = 0;
    ev.Invoke(1);
    // One OnEvent is left: 1 + 100.
    EXPECT_EQ(a.calls, 101);
    EXPECT_EQ(b.calls, 1);
    EXPECT_TRUE(ev.Contains(&b, &Target::OnEvent));
    EXPECT_FALSE(ev.Contains(&b, &Target::Other));
}

TEST(EventTest, ListenersOfDestroyedOwnersAreDropped) {
    struct Owner : Component {
        int got = 0;
        void On(int v) { got += v; }
    };
    Engine engine;
    Event<int> ev;
    auto* o = SceneObject::Create("o");
    auto* owner = o->AddComponent<Owner>();
    int lambdaCalls = 0;
    ev.Add(owner, &Owner::On);
    ev.Add(owner, [&](int) { ++lambdaCalls; });
    ev.Invoke(2);
    EXPECT_EQ(owner->got, 2);
    Destroy(o);
    // Destroy does not free the object yet; the end of this frame does, and the owner goes with
    // it.
    engine.Frame(0.01f);
    ev.Invoke(2); // must not touch the destroyed owner
    EXPECT_EQ(lambdaCalls, 1);
    EXPECT_EQ(ev.Count(), 0);
}

TEST(EventTest, ListenerMayDestroyTheObjectThatOwnsTheEvent) {
    struct Button : Component {
        Event<int> clicked;
    };
    struct Panel : Component {
        int got = 0;
        void On(int v) { got += v; }
    };
    Engine engine;
    auto* panel = SceneObject::Create("panel");
    // As a child of panel, the button and the event inside it go when the panel does.
    auto* button = SceneObject::Create("button", panel)->AddComponent<Button>();
    auto* gone = SceneObject::Create("gone")->AddComponent<Panel>();
    button->clicked.Add(gone, &Panel::On);
    // Leaves a listener with a dead owner in the list, so one call has to drop it and also survive
    // the event being freed.
    engine.DestroyImmediate(gone->sceneObject());
    // The call ends inside a freed event: nothing may touch it afterwards.
    button->clicked.Add([&](int) { engine.DestroyImmediate(panel); });
    button->clicked.Invoke(1);
    EXPECT_EQ(engine.FindObjectByName("button"), nullptr);
}

} // namespace
