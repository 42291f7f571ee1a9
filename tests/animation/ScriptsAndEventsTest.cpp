/*
 * Checks the order in which an animator calls state scripts and animation event handlers, and that
 * a handler may change the engine under it. The scripts write to one shared log, which is compared
 * as a whole sequence after a known number of frames. The event tests put timed events on a clip
 * and look at what reaches a receiver component on the same object. The last ones replace the
 * controller, destroy the object or start engine systems from inside the animation pass.
 */
#include "AnimatorFixture.h"

#include "platform/core/Log.h"

#include <any>
#include <utility>
#include <vector>

using namespace animtest;

namespace {

// A test has no handle on the script copy that an animator runs, so the copies report here. The
// log outlives a test, hence the clearing in SetUp.
std::vector<std::string> g_calls;

struct Recorder : StateScript {
    std::string state;
    int updates = 0;
    explicit Recorder(std::string s) : state(std::move(s)) {}
    void OnStateEnter(Animator&, const AnimStateInfo& info, int layer) override {
        EXPECT_TRUE(info.IsName(state));
        EXPECT_EQ(layer, 0);
        g_calls.push_back(state + ".enter");
    }
    void OnStateUpdate(Animator&, const AnimStateInfo&, int) override {
        ++updates;
        g_calls.push_back(state + ".update");
    }
    void OnStateExit(Animator&, const AnimStateInfo&, int) override { g_calls.push_back(state + ".exit"); }
};

class ScriptsAndEventsTest : public AnimatorTest {
protected:
    void SetUp() override { g_calls.clear(); }
    using Calls = std::vector<std::string>;
};

TEST_F(ScriptsAndEventsTest, StateScriptSeesEnterUpdatesAndExitInOrder) {
    auto controller = AnimatorControllerBuilder("Scripts")
                          .Trigger("Go")
                          .Trigger("Back")
                          .Layer("Base")
                          .State("A")
                          .Script<Recorder>(std::string("A"))
                          .State("B")
                          .Script<Recorder>(std::string("B"))
                          .Transition("A", "B")
                          .If("Go")
                          .Duration(0.15f)
                          .Transition("B", "A")
                          .If("Back")
                          .Build();
    auto* a = Attach(controller);
    EXPECT_TRUE(g_calls.empty()); // nothing runs before the first step
    Frames(1);
    EXPECT_EQ(g_calls, (Calls{"A.enter", "A.update"}));

    g_calls.clear();
    a->SetTrigger("Go");
    Frames(3); // a blend of 0.15 s: both update while it lasts, then the source is left
    // With frames of 0.1 s the blend starts at 0 in the first, stands at 0.1 in the second and
    // passes 0.15 in the third. So A is updated twice, and its exit comes before B's update of the
    // third frame.
    EXPECT_EQ(g_calls,
              (Calls{"B.enter", "A.update", "B.update", "A.update", "B.update", "A.exit", "B.update"}));

    g_calls.clear();
    a->SetTrigger("Back"); // no blend: the entered state hears first
    Frames(1);
    // B gets its exit but no update in the step that leaves it, while A is updated in the step
    // that enters it.
    EXPECT_EQ(g_calls, (Calls{"A.enter", "B.exit", "A.update"}));

    // Each animator plays its own copies of the scripts.
    g_calls.clear();
    auto* other = body->AddComponent<Animator>(controller);
    Frames(1);
    EXPECT_EQ(g_calls, (Calls{"A.update", "A.enter", "A.update"}));
    (void)other;
}

struct EventReceiver : Component {
    std::vector<int> steps;
    // any_cast<int> throws std::bad_any_cast if the event carries something other than an int, so
    // events meant for this handler are added with a plain 0 or 1.
    void Awake() override {
        SetHandler("Footstep", [this](const std::any& arg) { steps.push_back(std::any_cast<int>(arg)); });
    }
};

TEST_F(ScriptsAndEventsTest, AnimationEventCallsItsHandlerOncePerPassOfItsTime) {
    auto walk = Clip("walk", 1.0f, true);
    walk->AddEvent(0.0f, "Footstep", 0).AddEvent(0.5f, "Footstep", 1);
    auto* receiver = body->AddComponent<EventReceiver>();
    Attach(AnimatorControllerBuilder("Events").Layer("Base").State("Walk", walk).Build());

    Frames(1, 0.125f); // the event at the start fires on entry
    EXPECT_EQ(receiver->steps, (std::vector<int>{0}));
    // 0.125 is exact in binary, so four frames land on 0.5 without rounding and the second event
    // is due in this step, not the next.
    Frames(3, 0.125f);
    EXPECT_EQ(receiver->steps, (std::vector<int>{0, 1}));
    Frames(4, 0.125f); // the loop wraps to 1.0: the start event again
    EXPECT_EQ(receiver->steps, (std::vector<int>{0, 1, 0}));
    engine.Frame(0.25f); // 1.0 -> 1.25, nothing due
    engine.Frame(0.3f);  // one long step over 1.5
    EXPECT_EQ(receiver->steps, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(ScriptsAndEventsTest, EventOfAClipThatDoesNotLoopFiresOnceAndAMissingReceiverWarnsOnce) {
    auto once = Clip("smash", 0.5f);
    once->AddEvent(0.5f, "Smash").AddEvent(0.5f, "StartTweak");
    int smashes = 0;
    auto* receiver = body->AddComponent<EventReceiver>();
    // StartTweak gets no handler, and a receiver component without a matching handler counts as no
    // receiver.
    receiver->SetHandler("Smash", [&] { ++smashes; });
    Attach(AnimatorControllerBuilder("Once").Layer("Base").State("Smash", once).Build());
    LogCapture log;
    Frames(20);
    EXPECT_EQ(smashes, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Animation event 'StartTweak' of clip 'smash' has no receiver on 'Body'"));
}

TEST_F(ScriptsAndEventsTest, HandlerThatDestroysOrReplacesTheAnimatorEndsTheStepSafely) {
    auto clip = Clip("c", 1.0f, true);
    clip->AddEvent(0.0f, "Swap").AddEvent(0.0f, "Swap");
    auto replacement = AnimatorControllerBuilder("Replacement")
                           .Layer("Base")
                           .State("Idle2")
                           .Script<Recorder>(std::string("Idle2"))
                           .Build();
    auto* receiver = body->AddComponent<EventReceiver>();
    auto* a = Attach(AnimatorControllerBuilder("Swapping")
                         .Layer("Base")
                         .State("A", clip)
                         .Script<Recorder>(std::string("A"))
                         .Build());
    int swaps = 0;
    // The handler runs inside the step of the animator it changes, so that step must not go on
    // with data of the old controller.
    receiver->SetHandler("Swap", [&] {
        ++swaps;
        a->SetController(replacement);
    });
    Frames(1);
    EXPECT_EQ(swaps, 1); // the second event belonged to the controller that was replaced
    EXPECT_EQ(Current(*a), "Idle2");
    Frames(1);
    // A was entered, but the swap cut its step short: neither an update nor an exit of A follows.
    EXPECT_EQ(g_calls, (Calls{"A.enter", "Idle2.enter", "Idle2.update"}));

    auto* doomed = SceneObject::Create("Doomed");
    auto* dr = doomed->AddComponent<EventReceiver>();
    doomed->AddComponent<Animator>(AnimatorControllerBuilder("Doomed")
                                       .Layer("Base")
                                       .State("A", clip)
                                       .Script<Recorder>(std::string("A"))
                                       .Build());
    // The object goes at once, while its animator is still in the step that called the handler and
    // the clip's second Swap event is pending.
    dr->SetHandler("Swap", [&] { Engine::Get().DestroyImmediate(doomed); });
    Frames(2);
    EXPECT_EQ(Engine::Get().FindObjectByName("Doomed"), nullptr);
}

// Different values of N are different types, and the engine keeps one system per type, so sixteen
// values give sixteen systems.
template <int N> struct LateSystem : EngineSystem {
    int frames = 0;
    void EndFrame() override { ++frames; }
};

template <int... N> void StartLateSystems(std::integer_sequence<int, N...>) {
    (Engine::Get().System<LateSystem<N>>(), ...);
}

TEST_F(ScriptsAndEventsTest, EventHandlerMayStartAnEngineSystemForTheFirstTime) {
    // A footstep that plays the first sound of a run brings the sound system up in the middle of the
    // animation pass.
    auto clip = Clip("step", 1.0f, true);
    clip->AddEvent(0.0f, "Footstep", 0);
    auto* receiver = body->AddComponent<EventReceiver>();
    receiver->SetHandler("Footstep", [] {
        StartLateSystems(std::make_integer_sequence<int, 16>{}); // enough to make the engine's list grow
    });
    Attach(AnimatorControllerBuilder("Steps").Layer("Base").State("A", clip).Build());
    Frames(2);
    // The event fires once, in the first of two frames of 0.1 s. A count of 2 means that a system
    // created during the animation pass already gets EndFrame in that same frame.
    EXPECT_EQ(Engine::Get().System<LateSystem<15>>().frames, 2);
}

} // namespace
