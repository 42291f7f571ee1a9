/*
 * Checks the timing of states, how they are identified, how scripts switch between them, and how a
 * blend state mixes clips. Frames last 0.1 s unless stated otherwise, so the expected times follow
 * from counting them. Play and CrossFade only file a request that the next frame carries out,
 * while clip weights and lengths follow a parameter as soon as it is set.
 */
#include "AnimatorFixture.h"

#include "platform/core/Log.h"

using namespace animtest;

namespace {

using PlaybackTest = AnimatorTest;

TEST_F(PlaybackTest, NormalisedTimeFollowsClipLengthAndEverySpeed) {
    struct Case {
        float clipLength, stateSpeed, speedParameter, animatorSpeed, expectedTime, expectedLength;
    };
    // Normalised time is 0.5 s times all three speeds, divided by the clip length. The reported
    // length is the clip length divided by the state speed and the speed parameter only. In the
    // third case 0.5 * 0.5 / 2 gives 0.125 and 2 / 0.5 gives 4 s. In the fourth, the animator
    // speed triples the time but leaves the length at 2 s.
    const Case cases[] = {
        {2.0f, 1.0f, 1.0f, 1.0f, 0.25f, 2.0f},  // 0.5 s of a 2 s clip
        {2.0f, 2.0f, 1.0f, 1.0f, 0.5f, 1.0f},   // state speed
        {2.0f, 1.0f, 0.5f, 1.0f, 0.125f, 4.0f}, // speed parameter
        {2.0f, 1.0f, 1.0f, 3.0f, 0.75f, 2.0f},  // animator speed
        {0.25f, 1.0f, 1.0f, 1.0f, 2.0f, 0.25f}, // a clip that does not loop keeps counting
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipLength << " " << c.stateSpeed << " " << c.speedParameter
                                        << " " << c.animatorSpeed);
        // The parameter starts at 1, so the value set below is what changes the speed.
        auto* a = body->AddComponent<Animator>(AnimatorControllerBuilder("Speeds")
                                                   .Float("Mult", 1.0f)
                                                   .Layer("Base")
                                                   .State("A", Clip("a", c.clipLength))
                                                   .Speed(c.stateSpeed)
                                                   .SpeedParameter("Mult")
                                                   .Build());
        a->SetFloat("Mult", c.speedParameter);
        a->speed = c.animatorSpeed;
        Frames(5);
        auto info = a->GetCurrentStateInfo(0);
        EXPECT_NEAR(info.normalizedTime, c.expectedTime, 1e-4f);
        EXPECT_FLOAT_EQ(info.length, c.expectedLength);
        EXPECT_FALSE(info.loop);
        // Each case adds an animator of its own to the shared body, so the last one is removed
        // first.
        Destroy(a);
    }
}

// A state answers to its bare name and to its name prefixed with the layer, but not to a prefix of
// another layer.
TEST_F(PlaybackTest, StateIsKnownByShortNameFullPathAndTag) {
    auto* a = Attach(AnimatorControllerBuilder("Names")
                         .Layer("Base")
                         .State("Grounded", Clip("run", 1.0f, true))
                         .Tag("Move")
                         .Layer("Upper", 0.5f)
                         .State("Aim")
                         .Build());
    auto base = a->GetCurrentStateInfo(0);
    EXPECT_TRUE(base.IsName("Grounded"));
    EXPECT_TRUE(base.IsName("Base.Grounded"));
    EXPECT_FALSE(base.IsName("Upper.Grounded"));
    EXPECT_FALSE(base.IsName("Aim"));
    EXPECT_TRUE(base.IsTag("Move"));
    EXPECT_FALSE(base.IsTag("Attack"));
    EXPECT_TRUE(base.loop);
    EXPECT_EQ(base.shortNameHash, Animator::StringToHash("Grounded"));
    EXPECT_TRUE(a->GetCurrentStateInfo(1).IsName("Aim"));
    EXPECT_EQ(a->GetLayerIndex("Upper"), 1);
    // The weight given when the layer was built; the first layer was given none and has full
    // weight.
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.0f);
}

TEST_F(PlaybackTest, PlayAndCrossFadeSwitchStatesAtTheNextStep) {
    auto* a = Attach(AnimatorControllerBuilder("Play")
                         .Layer("Base")
                         .State("A", Clip("a", 1.0f, true))
                         .State("B", Clip("b", 1.0f, true))
                         .State("C", Clip("c", 1.0f, true))
                         .Build());
    Frames(3);
    // Only a request: A is still current until the next frame.
    a->Play("B");
    EXPECT_EQ(Current(*a), "A");
    Frames(1); // switched, then played for that step
    EXPECT_EQ(Current(*a), "B");
    EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.1f, 1e-4f);
    Frames(2);
    a->Play("B"); // already playing: carries on
    Frames(1);
    // One frame after the switch, two more and this one make 0.4. Had the second Play restarted
    // the state, this would read 0.1.
    EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.4f, 1e-4f);
    // The name may be a hash of the full path. The last argument is the normalised start time, so
    // one frame of the 1 s clip leads from 0.5 to 0.6.
    a->Play(Animator::StringToHash("Base.A"), 0, 0.5f);
    Frames(1);
    EXPECT_EQ(Current(*a), "A");
    EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.6f, 1e-4f);

    // The fade of 0.3 is still running after the first frame, with C as the next state. It is over
    // after three more, and C has become current.
    a->CrossFade("C", 0.3f);
    Frames(1);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextStateInfo(0).IsName("C"));
    Frames(3);
    EXPECT_EQ(Current(*a), "C");

    LogCapture log;
    // The unknown name is reported by the call itself, and the state that was playing goes on.
    a->Play("Missing");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Body': no state 'Missing'"));
    Frames(1);
    EXPECT_EQ(Current(*a), "C");
}

TEST_F(PlaybackTest, BlendStateMixesTheTwoClipsAroundItsParameter) {
    auto idle = Clip("idle", 1.0f, true);
    auto run = Clip("run", 0.5f, true);
    // Root motion is given per second and not per pass of the clip, which lasts only 0.5 s.
    run->SetRootMotion({0, 0, 4});
    // The clips are listed out of order on purpose of the check below: they are sorted by
    // threshold, so idle at 0 comes before run at 1.
    auto* a = Attach(AnimatorControllerBuilder("Blend")
                         .Float("Forward")
                         .Layer("Base")
                         .BlendState("Grounded", "Forward", {{1.0f, run}, {0.0f, idle}})
                         .Build());
    // A quarter of the way from idle to run gives weights of 0.75 and 0.25.
    a->SetFloat("Forward", 0.25f);
    auto clips = a->GetCurrentClipInfo(0);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].clip->name, "idle");
    EXPECT_FLOAT_EQ(clips[0].weight, 0.75f);
    EXPECT_FLOAT_EQ(clips[1].weight, 0.25f);
    // The lengths are mixed by the same weights: 0.75 * 1 + 0.25 * 0.5 = 0.875.
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(0).length, 0.875f);

    a->SetFloat("Forward", 2.0f); // beyond the last threshold: that clip alone
    clips = a->GetCurrentClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip->name, "run");
    // Run plays alone with its full motion, so 0.5 s at 4 units per second moves the body by 2.
    Frames(5);
    EXPECT_NEAR(body->transform().position().z, 2.0f, 1e-4f);
}

} // namespace
