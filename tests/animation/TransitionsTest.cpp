/*
 * Checks when an animator leaves a state: by conditions on parameters, exit times, blends and
 * transitions from any state. The tests build a small controller, set parameters, step some frames
 * and read the current state, so the frame counts carry the meaning. Frames(n) without a length
 * advances 0.1 s a frame. A transition without a duration is over in the step that takes it; a
 * blend starts at zero in that step and advances from the next one.
 */
#include "AnimatorFixture.h"

#include <functional>

using namespace animtest;

namespace {

using TransitionsTest = AnimatorTest;

struct ConditionCase {
    const char* label;
    std::function<void(AnimatorControllerBuilder&)> condition; // on the A -> B transition
    std::function<void(Animator&)> set;
    bool taken;
};

TEST_F(TransitionsTest, TransitionFiresExactlyWhenItsConditionHolds) {
    const ConditionCase cases[] = {
        {"bool if, set", [](auto& b) { b.If("Flag"); }, [](Animator& a) { a.SetBool("Flag", true); }, true},
        {"bool if, clear", [](auto& b) { b.If("Flag"); }, [](Animator&) {}, false},
        {"bool if-not, clear", [](auto& b) { b.IfNot("Flag"); }, [](Animator&) {}, true},
        {"float greater, above", [](auto& b) { b.Greater("Speed", 0.5f); },
         [](Animator& a) { a.SetFloat("Speed", 0.6f); }, true},
        {"float greater, equal", [](auto& b) { b.Greater("Speed", 0.5f); },
         [](Animator& a) { a.SetFloat("Speed", 0.5f); }, false},
        {"float less, below", [](auto& b) { b.Less("Speed", 0.5f); },
         [](Animator& a) { a.SetFloat("Speed", 0.4f); }, true},
        {"int equals, same", [](auto& b) { b.Equals("Kind", 2); },
         [](Animator& a) { a.SetInteger("Kind", 2); }, true},
        {"int equals, other", [](auto& b) { b.Equals("Kind", 2); },
         [](Animator& a) { a.SetInteger("Kind", 3); }, false},
        {"int not-equal, other", [](auto& b) { b.NotEqual("Kind", 2); },
         [](Animator& a) { a.SetInteger("Kind", 3); }, true},
        {"int greater, above", [](auto& b) { b.Greater("Kind", 1); },
         [](Animator& a) { a.SetInteger("Kind", 2); }, true},
        {"trigger, set", [](auto& b) { b.If("Go"); }, [](Animator& a) { a.SetTrigger("Go"); }, true},
        {"trigger, not set", [](auto& b) { b.If("Go"); }, [](Animator&) {}, false},
        {"two conditions, one holds", [](auto& b) { b.If("Flag").Greater("Speed", 0.5f); },
         [](Animator& a) { a.SetBool("Flag", true); }, false},
        {"two conditions, both hold", [](auto& b) { b.If("Flag").Greater("Speed", 0.5f); },
         [](Animator& a) {
             a.SetBool("Flag", true);
             a.SetFloat("Speed", 1.0f);
         },
         true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        AnimatorControllerBuilder b("Conditions");
        b.Bool("Flag").Float("Speed").Int("Kind").Trigger("Go").Layer("Base").State("A").State("B");
        b.Transition("A", "B");
        // Condition calls apply to the transition added last, so they must come straight after
        // Transition.
        c.condition(b);
        auto* a = body->AddComponent<Animator>(b.Build());
        c.set(*a);
        Frames(1);
        EXPECT_EQ(Current(*a), c.taken ? "B" : "A");
        // The rows share one body, so the animator is destroyed and one more frame run before the
        // next row adds its own.
        Destroy(a);
        Frames(1);
    }
}

TEST_F(TransitionsTest, ExitTimeWaitsForTheSourceClipAndStaysOpenAfterIt) {
    auto* a = Attach(AnimatorControllerBuilder("Exit")
                         .Bool("Go")
                         .Layer("Base")
                         .State("A", Clip("a", 1.0f))
                         .State("B")
                         .State("C")
                         .Transition("A", "B")
                         .ExitTime(0.75f)
                         .If("Go")
                         .Build());
    a->SetBool("Go", true);
    Frames(7); // 0.7 of the clip
    EXPECT_EQ(Current(*a), "A");
    Frames(1);
    EXPECT_EQ(Current(*a), "B");

    // The second animator shares the controller but has its own parameters, so Go is clear in it
    // although it was set on the first.
    auto* late = body->AddComponent<Animator>(a->controller());
    Destroy(a);
    Frames(15); // past the exit time without the condition: a clip that does not loop stays eligible
    EXPECT_EQ(Current(*late), "A");
    late->SetBool("Go", true);
    Frames(1);
    EXPECT_EQ(Current(*late), "B");
}

TEST_F(TransitionsTest, LoopingExitTimeBelowOneOpensOncePerCycle) {
    auto* a = Attach(AnimatorControllerBuilder("Loop")
                         .Bool("Go")
                         .Layer("Base")
                         .State("A", Clip("a", 1.0f, true))
                         .State("B")
                         .Transition("A", "B")
                         .ExitTime(0.9f)
                         .If("Go")
                         .Build());
    Frames(12); // 1.2 cycles: the window of the first cycle has closed
    a->SetBool("Go", true);
    // Six more frames end at 1.8, short of the second cycle's exit point at 1.9. Setting Go late
    // does not reopen the first point at 0.9.
    Frames(6);
    EXPECT_EQ(Current(*a), "A");
    EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 1.8f, 1e-4f);
    // 1.8 to 1.95 steps across 1.9, so the transition is taken though no frame lands on that time.
    Frames(1, 0.15f);
    EXPECT_EQ(Current(*a), "B");
}

TEST_F(TransitionsTest, BlendingTransitionReportsBothStatesUntilItsDurationEnds) {
    auto* a = Attach(AnimatorControllerBuilder("Blend")
                         .Trigger("Go")
                         .Layer("Base")
                         .State("A", Clip("a", 1.0f, true))
                         .State("B", Clip("b", 2.0f, true))
                         .Transition("A", "B")
                         .If("Go")
                         .Duration(0.25f)
                         .Offset(0.5f)
                         .Build());
    Frames(1);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(a->GetNextStateInfo(0).shortNameHash, 0);
    a->SetTrigger("Go");
    Frames(1);
    ASSERT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(Current(*a), "A");
    EXPECT_TRUE(a->GetNextStateInfo(0).IsName("B"));
    // The offset places B at half its clip, and the frame that starts the blend does not move it
    // yet.
    EXPECT_FLOAT_EQ(a->GetNextStateInfo(0).normalizedTime, 0.5f);
    ASSERT_EQ(a->GetNextClipInfo(0).size(), 1u);
    EXPECT_EQ(a->GetNextClipInfo(0)[0].clip->name, "b");
    // These two bring the blend to 0.2 s; the next frame makes it 0.3 s, past the duration of 0.25
    // s.
    Frames(2);
    EXPECT_TRUE(a->IsInTransition(0));
    Frames(1);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(Current(*a), "B");
    // B moved through the whole of the three frames after the start: 0.3 s of a 2 s clip is 0.15,
    // which with the offset gives 0.65. Time beyond the end of the blend is kept, not cut off at
    // 0.25 s.
    EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.5f + 0.3f / 2.0f, 1e-4f);
}

TEST_F(TransitionsTest, TriggerIsConsumedByTheTransitionItFires) {
    auto* a = Attach(AnimatorControllerBuilder("Trigger")
                         .Trigger("Go")
                         .Trigger("Unused")
                         .Layer("Base")
                         .State("A")
                         .State("B", Clip("b", 0.2f))
                         .Transition("A", "B")
                         .If("Go")
                         .Transition("B", "A")
                         .ExitTime(1.0f)
                         .Build());
    a->SetTrigger("Go");
    a->SetTrigger("Unused");
    Frames(1);
    EXPECT_EQ(Current(*a), "B");
    // GetBool reads triggers too. Taking the transition cleared this one; otherwise A would be
    // left again after the return below.
    EXPECT_FALSE(a->GetBool("Go"));
    // Two frames play the 0.2 s clip to its end, which is the exit time of 1.0. The transition
    // back has no condition.
    Frames(2);
    EXPECT_EQ(Current(*a), "A");
    Frames(5);
    EXPECT_EQ(Current(*a), "A");       // fired once, not again
    EXPECT_TRUE(a->GetBool("Unused")); // a trigger no transition tested waits
}

TEST_F(TransitionsTest, AnyStateInterruptsABlendButDoesNotRestartItsOwnTarget) {
    auto* a = Attach(AnimatorControllerBuilder("Any")
                         .Bool("Dead")
                         .Trigger("Go")
                         .Layer("Base")
                         .State("A")
                         .State("B")
                         .State("Dead", Clip("dead", 1.0f))
                         .Transition("A", "B")
                         .If("Go")
                         .Duration(1.0f)
                         .AnyState("Dead")
                         .If("Dead")
                         .Build());
    a->SetTrigger("Go");
    Frames(1);
    ASSERT_TRUE(a->IsInTransition(0));
    // Dead is a bool and stays set, so the any-state condition still holds in the later frames.
    a->SetBool("Dead", true);
    Frames(1);
    EXPECT_EQ(Current(*a), "Dead");
    EXPECT_FALSE(a->IsInTransition(0));
    Frames(3);
    EXPECT_EQ(Current(*a), "Dead");
    // Dead is entered at 0 and then moves three frames of 0.1 s. Restarting it in each frame would
    // leave the time near 0 instead.
    EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.3f, 1e-4f);
}

} // namespace
