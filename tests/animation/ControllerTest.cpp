/*
 * Checks how an animator takes on, restarts and drops a controller, how an override controller
 * swaps clips, and which controller descriptions are refused. Controllers are written as builder
 * chains in which a setting applies to the state or transition named just before it. The tests
 * first move the animator away from its starting state and values, then swap, rebind or re-enable
 * it and read it back. Many of these reads come without a frame in between, which shows that the
 * change takes effect at once.
 */
#include "AnimatorFixture.h"

#include <functional>
#include <stdexcept>

using namespace animtest;

namespace {

using ControllerTest = AnimatorTest;

// A is the default state because it is added first and no state is marked with Default. Forward
// starts at 0.5, so a value set by a test can be told from the default.
std::shared_ptr<AnimatorController> TwoStates() {
    return AnimatorControllerBuilder("First")
        .Trigger("Go")
        .Float("Forward", 0.5f)
        .Layer("Base")
        .State("A")
        .State("B")
        .Transition("A", "B")
        .If("Go")
        .Build();
}

TEST_F(ControllerTest, SwappedControllerStartsInItsDefaultStateWithItsDefaults) {
    auto* a = Attach(TwoStates());
    a->SetTrigger("Go");
    // Differs from the defaults of both controllers, so the 0.25 read after the swap can only come
    // from the new one.
    a->SetFloat("Forward", 1.0f);
    Frames(2);
    ASSERT_EQ(Current(*a), "B");

    // Default marks Idle2, the state added just before it, and so overrules Action, which would
    // otherwise be the default as the first state.
    a->SetController(AnimatorControllerBuilder("Second")
                         .Float("Forward", 0.25f)
                         .Layer("Base")
                         .State("Action")
                         .State("Idle2")
                         .Default()
                         .Build());
    EXPECT_TRUE(a->isInitialized());
    // Read before any frame has run: the swap itself enters the default state, at time zero.
    EXPECT_EQ(Current(*a), "Idle2");
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(0).normalizedTime, 0.0f);
    Frames(1);
    EXPECT_EQ(Current(*a), "Idle2");

    // Taking the controller away leaves the animator usable but uninitialised, and its state info
    // then carries a zero name hash.
    a->SetController(nullptr);
    EXPECT_FALSE(a->isInitialized());
    EXPECT_EQ(a->GetCurrentStateInfo(0).shortNameHash, 0);
}

TEST_F(ControllerTest, RebindingOrReenablingStartsTheControllerOver) {
    auto* a = Attach(TwoStates());
    a->SetTrigger("Go");
    a->SetFloat("Forward", 1.0f);
    Frames(1);
    ASSERT_EQ(Current(*a), "B");
    // Rebind puts back both the state and the parameter defaults without waiting for a frame.
    a->Rebind();
    EXPECT_EQ(Current(*a), "A");
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.5f);

    a->SetTrigger("Go");
    Frames(1);
    ASSERT_EQ(Current(*a), "B");
    // Deactivating the object drops the playing state, so the animator starts again in A instead
    // of resuming B.
    body->SetActive(false);
    EXPECT_FALSE(a->isInitialized());
    Frames(1);
    body->SetActive(true);
    EXPECT_EQ(Current(*a), "A");
    // Switching the component itself off and on has to leave it initialised as well, just as with
    // the object.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_TRUE(a->isInitialized());
}

// Two animators on one body play the same state, one from the base controller and one from its
// override. The differing lengths, 1 and 2 seconds, show which clip each of them uses.
TEST_F(ControllerTest, OverrideReplacesAClipForItsAnimatorsOnly) {
    auto dummy = Clip("DummyAction", 1.0f);
    auto base = AnimatorControllerBuilder("Boss").Layer("Base").State("Action", dummy).Build();
    auto overridden = AnimatorController::CreateOverride(base, "OverridedAnimator");
    EXPECT_EQ(overridden->name(), "OverridedAnimator");
    auto* plain = Attach(base);
    auto* boss = body->AddComponent<Animator>(overridden);

    auto swing = Clip("swing", 2.0f);
    // The replacement is looked up by the name of the original clip. It is set after the animator
    // was attached, and the animator picks it up without a rebind.
    overridden->SetOverrideClip("DummyAction", swing);
    EXPECT_EQ(overridden->GetOverrideClip("DummyAction"), swing);
    EXPECT_FLOAT_EQ(boss->GetCurrentStateInfo(0).length, 2.0f);
    EXPECT_EQ(boss->GetCurrentClipInfo(0)[0].clip, swing);
    EXPECT_FLOAT_EQ(plain->GetCurrentStateInfo(0).length, 1.0f);
    // Five frames of 0.1 s are 0.5 s, a quarter of the 2 s replacement clip.
    Frames(5);
    EXPECT_NEAR(boss->GetCurrentStateInfo(0).normalizedTime, 0.25f, 1e-4f);

    // A null clip removes the replacement, and the original plays again.
    overridden->SetOverrideClip("DummyAction", nullptr);
    EXPECT_EQ(boss->GetCurrentClipInfo(0)[0].clip, dummy);
    // Only a controller made by CreateOverride accepts replacement clips. This is a logic_error,
    // whereas the builder reports bad input as invalid_argument.
    EXPECT_THROW(base->SetOverrideClip("DummyAction", swing), std::logic_error);
}

// Each case breaks one rule and keeps the rest valid, so the exception can be put down to that
// rule.
TEST_F(ControllerTest, BuilderRejectsControllersThatCannotPlay) {
    using Make = std::function<void()>;
    // Cases that end without Build show that the faulty call itself throws. Those that end in
    // Build allow the exception to come from either place, since some mistakes can be seen only
    // once the whole controller is known.
    const std::pair<const char*, Make> cases[] = {
        {"no layer", [] { AnimatorControllerBuilder("X").Build(); }},
        {"layer without states", [] { AnimatorControllerBuilder("X").Layer("Base").Build(); }},
        {"state twice", [] { AnimatorControllerBuilder("X").Layer("Base").State("A").State("A"); }},
        {"parameter twice", [] { AnimatorControllerBuilder("X").Bool("P").Float("P"); }},
        {"unknown destination",
         [] {
             // P and A are declared, which leaves the missing state Z as the only mistake.
             AnimatorControllerBuilder("X")
                 .Bool("P")
                 .Layer("Base")
                 .State("A")
                 .Transition("A", "Z")
                 .If("P")
                 .Build();
         }},
        {"unknown source",
         [] {
             AnimatorControllerBuilder("X")
                 .Bool("P")
                 .Layer("Base")
                 .State("A")
                 .Transition("Z", "A")
                 .If("P")
                 .Build();
         }},
        {"unknown parameter",
         [] {
             // Both states exist, but no parameter P was declared before the condition names it.
             AnimatorControllerBuilder("X")
                 .Layer("Base")
                 .State("A")
                 .State("B")
                 .Transition("A", "B")
                 .If("P")
                 .Build();
         }},
        {"trigger tested for false",
         [] {
             // T is declared and may be used with If; only the negated test is refused for a
             // trigger.
             AnimatorControllerBuilder("X")
                 .Trigger("T")
                 .Layer("Base")
                 .State("A")
                 .State("B")
                 .Transition("A", "B")
                 .IfNot("T")
                 .Build();
         }},
        {"float tested for equality",
         [] {
             // Equals is refused because of the parameter's kind, as F itself is declared.
             AnimatorControllerBuilder("X")
                 .Float("F")
                 .Layer("Base")
                 .State("A")
                 .State("B")
                 .Transition("A", "B")
                 .Equals("F", 1)
                 .Build();
         }},
        {"neither condition nor exit time",
         [] {
             // Without a condition or an exit time nothing would say when to leave A.
             AnimatorControllerBuilder("X").Layer("Base").State("A").State("B").Transition("A", "B").Build();
         }},
        {"exit time from any state",
         [] { AnimatorControllerBuilder("X").Layer("Base").State("A").AnyState("A").ExitTime(0.5f); }},
        {"state setting without a state", [] { AnimatorControllerBuilder("X").Layer("Base").Tag("Move"); }},
        {"blend along a bool",
         [] {
             // The blend needs a float to place between its thresholds. The clip has a valid
             // length, so it is not the cause.
             AnimatorControllerBuilder("X")
                 .Bool("B")
                 .Layer("Base")
                 .BlendState("S", "B", {{0, Clip("c", 1)}})
                 .Build();
         }},
        {"clip without length", [] { Clip("c", 0.0f); }},
        {"event outside its clip", [] { Clip("c", 1.0f)->AddEvent(1.5f, "Late"); }},
    };
    // The label is attached to a failure, and the loop carries on to the remaining cases.
    for (auto& [label, make] : cases) {
        SCOPED_TRACE(label);
        EXPECT_THROW(make(), std::invalid_argument);
    }
}

} // namespace
