/*
 * Pins down when the engine calls component hooks and in what order. Recorder components write
 * each hook to the shared list g_calls, and the tests build small scenes, step them with
 * Engine::Frame and compare that list. Within a frame the order is Start, FixedUpdate, Update,
 * LateUpdate, while Awake, OnEnable and OnDisable run inside the call that causes them. Further
 * tests cover deferred and immediate destruction, lookups, reparenting, messages, exceptions in
 * hooks, engine teardown and the hook timer. The list has to be cleared after set-up, or the
 * set-up hooks show up in the comparison.
 */
#include "platform/core/Engine.h"
#include "platform/core/HookTimer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using namespace sky;

namespace {

// Global because hooks still write to it while objects and the engine are being destroyed, when a
// fixture or component member could already be gone.
std::vector<std::string> g_calls;

// Writes "id.Hook" for each hook it gets. Tests compare these texts exactly or by their ending, so
// the format must not change.
struct Recorder : Component {
    std::string id;
    // The id comes through AddComponent's arguments; the default serves components whose id is of
    // no interest.
    explicit Recorder(std::string i = "r") : id(std::move(i)) {}
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // A fresh engine per test, so objects left in the scene go with it. Being a member, it is
    // destroyed after the test body, and the hooks that run then can't affect the checks.
    Engine engine;
};

TEST_F(LifecycleTest, AddingToActiveObjectRunsAwakeAndEnableAtOnceThenStartBeforeFirstUpdate) {
    auto* o = SceneObject::Create("o");
    o->AddComponent<Recorder>("a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    engine.Frame(0.02f);
    // A frame of 0.02 s gives exactly one FixedUpdate here; Start comes even before that.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, EnableAndDisableHooksRunSynchronouslyThroughTheHierarchy) {
    auto* root = SceneObject::Create("root");
    auto* child = SceneObject::Create("child", root);
    auto* grandChild = SceneObject::Create("grandChild", child);
    root->AddComponent<Recorder>("root");
    grandChild->AddComponent<Recorder>("gc");
    g_calls.clear();

    root->SetActive(false);
    // The hooks run parent first and before SetActive returns. The child between them has no
    // component and adds nothing.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.OnDisable", "gc.OnDisable"}));
    EXPECT_FALSE(grandChild->activeInHierarchy());
    // Only the ancestor was switched off: the object's own flag stays true, and it is the flag in
    // the hierarchy that changes.
    EXPECT_TRUE(grandChild->activeSelf());
    g_calls.clear();

    // A child switched off stays off when its parent comes back.
    child->SetActive(false);
    // gc stays silent because its parent is still off, so the object remains inactive in the
    // hierarchy.
    root->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.OnEnable"}));
    g_calls.clear();
    child->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"gc.OnEnable"}));
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivationAndStartSeesSetUpDoneAfterActivation) {
    // Copies its setting in Start. The -1 can't be mistaken for a setting, so it would reveal a
    // Start that never ran.
    struct Pooled : Component {
        int configured = 0, seenAtStart = -1;
        void Start() override { seenAtStart = configured; }
        // Does nothing, but gives the component an Update for Start to come before.
        void Update() override {}
    };
    auto* o = SceneObject::Create("o");
    o->SetActive(false);
    auto* p = o->AddComponent<Pooled>();
    auto* r = o->AddComponent<Recorder>("r");
    (void)r;
    // An inactive object holds back even Awake.
    EXPECT_TRUE(g_calls.empty());
    o->SetActive(true);
    p->configured = 7; // set-up between activation and the first update
    engine.Frame(0.01f);
    EXPECT_EQ(p->seenAtStart, 7);
    // Awake ran on activation, ahead of any other hook.
    EXPECT_EQ(g_calls.front(), "r.Awake");
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsItsObjectActive) {
    auto* o = SceneObject::Create("o");
    auto* r = o->AddComponent<Recorder>("r");
    // Gets Start out of the way, so the later frames could only add update hooks.
    engine.Frame(0.01f);
    g_calls.clear();
    r->SetEnabled(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
    g_calls.clear();
    engine.Frame(0.01f);
    // No update of any kind reaches a disabled component, although its object is still active.
    EXPECT_TRUE(g_calls.empty());
    r->SetEnabled(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndRefsThenReadEmpty) {
    struct Killer : Component {
        SceneObject* victim = nullptr;
        bool victimAliveAfterCall = false;
        void Update() override {
            if (!victim) return;
            Destroy(victim);
            // Reads the victim after Destroy: the object is still there with its name, but already
            // inactive. Reading it through the raw pointer is valid only until the frame ends.
            victimAliveAfterCall = victim->name() == "victim" && !victim->activeInHierarchy();
            // The raw pointer dangles after this frame, so it is dropped here.
            victim = nullptr;
        }
    };
    auto* victim = SceneObject::Create("victim");
    auto* child = SceneObject::Create("child", victim);
    Ref<Recorder> ref = child->AddComponent<Recorder>("c");
    Ref<SceneObject> objRef = victim;
    auto* killer = SceneObject::Create("killer")->AddComponent<Killer>();
    killer->victim = victim;
    engine.Frame(0.01f);
    EXPECT_TRUE(killer->victimAliveAfterCall);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    // A destroyed target differs from a Ref that was never set: both convert to false, but this
    // one still knows it had a target.
    EXPECT_TRUE(objRef.IsDestroyedTarget());
    // The child's component gets OnDestroy although only its parent was named in the call.
    EXPECT_EQ(g_calls.back(), "c.OnDestroy");
    EXPECT_EQ(engine.FindObjectByName("victim"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyHappensAfterItsGameTime) {
    auto* o = SceneObject::Create("o");
    Ref<SceneObject> ref = o;
    engine.Destroy(o, 0.5f);
    // 20 frames of 0.02 s make 0.4 s, short of the 0.5 s delay.
    for (int i = 0; i < 20; ++i)
        engine.Frame(0.02f);
    EXPECT_TRUE(ref);
    // Six more bring the total to 0.52 s, past the delay. Neither check sits right on the limit,
    // where rounding of the summed float steps would decide.
    for (int i = 0; i < 6; ++i)
        engine.Frame(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ExecutionOrderRunsLowerFirstAndTiesKeepCreationOrder) {
    struct Early : Recorder {
        using Recorder::Recorder;
        int ExecutionOrder() const override { return -100; }
    };
    struct Late : Recorder {
        using Recorder::Recorder;
        int ExecutionOrder() const override { return 100; }
    };
    // Created out of order on purpose: a and b share the default order and sit between -100 and
    // 100, so creation order alone would give a different result.
    SceneObject::Create("a")->AddComponent<Recorder>("a");
    SceneObject::Create("late")->AddComponent<Late>("late");
    SceneObject::Create("b")->AddComponent<Recorder>("b");
    SceneObject::Create("early")->AddComponent<Early>("early");
    engine.Frame(0.01f);
    std::vector<std::string> updates;
    // Keeps only the update calls, since the list also holds Awake, Start and the other phases.
    for (auto& c : g_calls)
        if (c.ends_with(".Update")) updates.push_back(c);
    EXPECT_EQ(updates, (std::vector<std::string>{"early.Update", "a.Update", "b.Update", "late.Update"}));
}

TEST_F(LifecycleTest, ComponentLookupsAcrossTheHierarchy) {
    auto* root = SceneObject::Create("root");
    auto* mid = SceneObject::Create("mid", root);
    auto* leaf = SceneObject::Create("leaf", mid);
    auto* r = root->AddComponent<Recorder>("root");
    auto* l = leaf->AddComponent<Recorder>("leaf");
    // The search begins at the object itself, so leaf finds its own component before root's.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), l);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), r);
    // Mid has none of its own, so the search goes down to leaf.
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), l);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(root->FindPath("mid/leaf"), leaf);
    EXPECT_EQ(root->FindPath("mid/nothing"), nullptr);
    mid->SetActive(false);
    // Without the flag, inactive objects are passed over. Switching mid off hides leaf below it,
    // so only root's component counts; passing true brings back both.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, ReparentingKeepsChildOrderFollowsTheNewParentsActivityAndRefusesCycles) {
    auto* root = SceneObject::Create("root");
    auto* a = SceneObject::Create("a", root);
    auto* b = SceneObject::Create("b", root);
    auto* closed = SceneObject::Create("closed");
    closed->SetActive(false);
    b->AddComponent<Recorder>("b");
    b->SetTag("Player");
    b->SetLayer(3);
    EXPECT_EQ(root->children(), (std::vector<SceneObject*>{a, b}));
    EXPECT_EQ(engine.FindObjectWithTag("Player"), b);
    g_calls.clear();

    // b is active itself but lands under an inactive parent, so moving it acts like switching it
    // off: OnDisable runs before SetParent returns.
    b->SetParent(closed);
    EXPECT_EQ(root->children(), (std::vector<SceneObject*>{a}));
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.OnDisable"}));
    // The tag is still set, but the lookup finds active objects only.
    EXPECT_EQ(engine.FindObjectWithTag("Player"), nullptr);

    b->SetParent(root);
    // b goes to the end of the child list, which puts it after a again.
    EXPECT_EQ(root->children(), (std::vector<SceneObject*>{a, b}));
    EXPECT_EQ(g_calls.back(), "b.OnEnable");
    // The layer belongs to the object and survives both moves.
    EXPECT_EQ(b->layer(), 3);

    LogCapture log;
    // b is a child of root, so this would close a loop. The call is refused with a logged message
    // and both parent links stay as they were.
    root->SetParent(b);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(b->parent(), root);
    EXPECT_TRUE(log.Contains("Can't make an object a child of its own descendant: root"));
}

TEST_F(LifecycleTest, SendMessageCallsNamedHandlersWithTheArgument) {
    struct Listener : Component {
        int got = 0;
        void Awake() override {
            // The handler is found by its text name at run time. any_cast<int> needs the sender to
            // pass exactly an int; another type throws std::bad_any_cast.
            SetHandler("OnHit", [this](const std::any& a) { got += std::any_cast<int>(a); });
        }
    };
    auto* o = SceneObject::Create("o");
    auto* a = o->AddComponent<Listener>();
    auto* b = o->AddComponent<Listener>();
    // Returns true when a handler took the message. It does not stop at the first one: both
    // components get the 5.
    EXPECT_TRUE(o->SendMessage("OnHit", 5));
    EXPECT_FALSE(o->SendMessage("Unknown"));
    EXPECT_EQ(a->got, 5);
    EXPECT_EQ(b->got, 5);
}

TEST_F(LifecycleTest, HookExceptionsAreLoggedAndTheFrameGoesOn) {
    // Created before the Recorder, so its exception comes first and would cost the Recorder its
    // Update if it ended the phase.
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture log;
    SceneObject::Create("t")->AddComponent<Thrower>();
    auto* r = SceneObject::Create("r")->AddComponent<Recorder>("r");
    (void)r;
    engine.Frame(0.01f);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Update"), g_calls.end());
}

} // namespace

namespace {

TEST_F(LifecycleTest, ComponentDestroyingItsOwnObjectInAwakeIsSafeOutsideAFrame) {
    struct SelfDestruct : Component {
        // Runs inside AddComponent, while that call still uses the object, so the object must not
        // be freed here.
        void Awake() override { Destroy(sceneObject()); }
    };
    auto* o = SceneObject::Create("dup");
    Ref<SceneObject> ref = o;
    o->AddComponent<SelfDestruct>();
    o->AddComponent<Recorder>("after"); // the object is still there while the hook's caller runs
    EXPECT_TRUE(ref);
    // The request was made with no frame running; the end of the next frame carries it out.
    engine.Frame(0.01f);
    EXPECT_FALSE(ref);
}

} // namespace

namespace {

// Ids of the components updated so far, in call order. ".Update" has 7 characters, so
// "early.Update" (12) gives "early" (5). ".FixedUpdate" and ".LateUpdate" don't match, as the dot
// has to come right before "Update".
std::vector<std::string> Updates() {
    std::vector<std::string> out;
    for (auto& c : g_calls)
        if (c.ends_with(".Update")) out.push_back(c.substr(0, c.size() - 7));
    return out;
}

// A Recorder with its execution order fixed at compile time. Lower values run first, negative ones
// included.
template <int Order> struct Ordered : Recorder {
    using Recorder::Recorder;
    int ExecutionOrder() const override { return Order; }
};

// A hook switching components on and off during a phase: those later in the phase's order see the change
// in the same pass, those earlier from the next frame.
TEST_F(LifecycleTest, SwitchesDuringAPhaseReachLaterComponentsInTheSamePass) {
    // Runs at order 0, between the others, and switches the listed components during its own
    // Update.
    struct Switcher : Ordered<0> {
        std::vector<Component*> on, off;
        using Ordered<0>::Ordered;
        void Update() override {
            // Records itself before switching, so its place in the list shows where in the phase
            // the change was made.
            Recorder::Update();
            for (auto* c : on)
                c->SetEnabled(true);
            for (auto* c : off)
                c->SetEnabled(false);
            // Emptied so that the switching happens in one frame only and the following frame
            // shows the settled state.
            on.clear();
            off.clear();
        }
    };
    auto* early = SceneObject::Create("early")->AddComponent<Ordered<-10>>("early");
    auto* switcher = SceneObject::Create("switcher")->AddComponent<Switcher>("switcher");
    auto* late = SceneObject::Create("late")->AddComponent<Ordered<10>>("late");
    auto* later = SceneObject::Create("later")->AddComponent<Ordered<20>>("later");
    engine.Frame(0.01f); // everything started
    early->SetEnabled(false);
    late->SetEnabled(false);
    switcher->on = {early, late};
    switcher->off = {later};
    g_calls.clear();
    engine.Frame(0.01f);
    // early (-10) was switched on after its turn had passed and waits a frame. late (10) was still
    // to come and runs at once, and later (20) is switched off before its turn.
    EXPECT_EQ(Updates(), (std::vector<std::string>{"switcher", "late"}));
    g_calls.clear();
    engine.Frame(0.01f);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"early", "switcher", "late"}));
}

// Switched off and on again (a stashed object coming back), components keep their place in the order; a
// component that was off before its start starts once it is on, in the order of awakening.
TEST_F(LifecycleTest, ComponentsComingBackKeepTheirOrderAndStartWhenFirstOn) {
    auto* a = SceneObject::Create("a");
    a->AddComponent<Recorder>("a");
    auto* b = SceneObject::Create("b");
    b->AddComponent<Recorder>("b");
    auto* c = SceneObject::Create("c");
    auto* sleeper = c->AddComponent<Recorder>("c");
    // The object is active, so Awake has already run in AddComponent; only Start is still owed.
    sleeper->SetEnabled(false);
    auto* d = SceneObject::Create("d");
    d->SetActive(false);
    // On an inactive object even Awake waits, so d awakens later than c.
    d->AddComponent<Recorder>("d");
    engine.Frame(0.01f);
    b->SetActive(false);
    engine.Frame(0.01f);
    g_calls.clear();
    // Switched on in the order d, b, c, unlike the expected result, so order of return can't pass
    // for order of creation or awakening.
    d->SetActive(true);
    b->SetActive(true);
    sleeper->SetEnabled(true);
    engine.Frame(0.01f);
    std::vector<std::string> starts;
    for (auto& call : g_calls)
        if (call.ends_with(".Start")) starts.push_back(call);
    // a and b started in the first frame and don't start again on coming back.
    EXPECT_EQ(starts, (std::vector<std::string>{"c.Start", "d.Start"})); // awakened c first
    EXPECT_EQ(Updates(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

// An object destroyed at once by a hook leaves the pass without making it skip anyone.
TEST_F(LifecycleTest, ImmediateDestructionDuringAPhaseSkipsNoOneElse) {
    struct Destroyer : Recorder {
        SceneObject* victim = nullptr;
        using Recorder::Recorder;
        void Update() override {
            Recorder::Update();
            // The object and its components are freed inside this call, in the middle of the pass.
            if (victim) engine().DestroyImmediate(victim);
            // Cleared because the pointer is dead now and the next frame's Update would use it
            // again.
            victim = nullptr;
        }
        static Engine& engine() { return Engine::Get(); }
    };
    auto* first = SceneObject::Create("first");
    first->AddComponent<Recorder>("first");
    auto* destroyer = SceneObject::Create("destroyer")->AddComponent<Destroyer>("destroyer");
    SceneObject::Create("after")->AddComponent<Recorder>("after");
    engine.Frame(0.01f);
    destroyer->victim = first;
    g_calls.clear();
    engine.Frame(0.01f);
    // The victim had its turn before it was destroyed. "after" shows that taking out an earlier
    // entry doesn't shift the pass past the next one.
    EXPECT_EQ(Updates(), (std::vector<std::string>{"first", "destroyer", "after"}));
    g_calls.clear();
    engine.Frame(0.01f);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"destroyer", "after"}));
}

TEST(EngineTeardownTest, EveryObjectsDestroyHookRunsWhenItsEngineGoes) {
    // A hook that destroys another object and makes a new one while the engine goes.
    struct Parting : Component {
        // A Ref and not a raw pointer, since teardown may have destroyed the other object before
        // this hook runs; the test below then reads false.
        Ref<SceneObject> other;
        void OnDestroy() override {
            g_calls.push_back("parting.OnDestroy");
            if (other) Destroy(other.Get());
            SceneObject::Create("late")->AddComponent<Recorder>("late");
        }
    };
    g_calls.clear();
    std::vector<Ref<SceneObject>> objects;
    {
        // The inner scope ends the engine before the checks, while the Refs outside live on.
        Engine engine;
        auto* kept = SceneObject::Create("kept");
        kept->AddComponent<Recorder>("kept");
        SceneObject::Create("child", kept)->AddComponent<Recorder>("child");
        // Surviving a scene load doesn't spare an object when the engine itself goes.
        KeepAcrossLoads(kept);
        auto* scene = SceneObject::Create("scene");
        scene->AddComponent<Recorder>("scene");
        auto* parting = SceneObject::Create("parting")->AddComponent<Parting>();
        parting->other = scene;
        SceneObject::Create("asleep")->SetActive(false); // never woken: no hooks at all
        objects = {kept, scene, parting->sceneObject()};
        engine.Frame(0.02f);
        // Only the hooks of the teardown itself are counted.
        g_calls.clear();
    }
    auto ran = [](const std::string& call) { return std::count(g_calls.begin(), g_calls.end(), call); };
    // Exactly once each: scene is destroyed by both the hook and the teardown, and late is created
    // only while the teardown is running.
    for (const char* id : {"kept", "child", "scene", "late"}) {
        EXPECT_EQ(ran(std::string(id) + ".OnDestroy"), 1) << id;
    }
    EXPECT_EQ(ran("parting.OnDestroy"), 1);
    // The Refs outlive their engine and must still be readable, giving empty rather than a
    // dangling object.
    for (auto& o : objects)
        EXPECT_FALSE(o);
}

} // namespace

namespace {

// Keeps the address of the type_info, not of the component. It stays valid for the whole program,
// so entries can be read after the component is freed.
std::vector<std::pair<const std::type_info*, double>> g_timed;

// Frees itself in the middle of its own Update, so whoever times the hook can't ask the component
// for its class afterwards.
struct SelfDestroyer : Component {
    void Update() override { Engine::Get().DestroyImmediate(sceneObject()); }
};

TEST_F(LifecycleTest, TheHookTimerHearsEachHookRunWithItsClassEvenOfAComponentItFreed) {
    auto* o = SceneObject::Create("o");
    o->AddComponent<Recorder>("a");
    engine.Frame(0.02f); // started
    SceneObject::Create("gone")->AddComponent<SelfDestroyer>();
    // Awake and enabling may have come before this; only the next frame is of interest.
    g_timed.clear();
    SetHookTimer([](const std::type_info& type, double seconds) { g_timed.emplace_back(&type, seconds); });
    engine.Frame(0.02f);
    // The timer is shared by the whole program, so it has to be taken out before other tests run.
    SetHookTimer(nullptr);
    int recorder = 0, destroyer = 0;
    for (const auto& [type, seconds] : g_timed) {
        EXPECT_GE(seconds, 0.0);
        // The comparison adds 1 for a match and 0 otherwise.
        recorder += *type == typeid(Recorder);
        destroyer += *type == typeid(SelfDestroyer);
    }
    EXPECT_GE(recorder, 2); // the update and the late update, and each physics step
    // Update is the only hook it overrides and the component is gone after it, so there is one
    // entry.
    EXPECT_EQ(destroyer, 1);
    const size_t heard = g_timed.size();
    engine.Frame(0.02f);
    EXPECT_EQ(g_timed.size(), heard); // switched off again
}

} // namespace
