/*
 * Checks how an animator stores float, integer, bool and trigger parameters and answers reads and
 * writes by name or by hash. Values written are visible to the next read without a frame. Writes
 * that do not fit the controller are ignored and logged, and the tests count those warnings to see
 * that repeats stay silent.
 */
#include "AnimatorFixture.h"

#include "platform/core/Log.h"

using namespace animtest;

namespace {

// Each default differs from zero or false where its kind allows, so a default that got lost would
// show up.
std::shared_ptr<AnimatorController> WithParameters() {
    return AnimatorControllerBuilder("Params")
        .Float("Forward", 0.25f)
        .Int("Melee", -2)
        .Bool("Crouch", true)
        .Trigger("Jump")
        .Layer("Base")
        .State("A")
        .Build();
}

using ParametersTest = AnimatorTest;

TEST_F(ParametersTest, EachKindStartsAtItsDefaultAndReadsBackByNameAndId) {
    auto* a = Attach(WithParameters());
    ASSERT_TRUE(a->isInitialized());
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.25f);
    EXPECT_EQ(a->GetInteger("Melee"), -2);
    EXPECT_TRUE(a->GetBool("Crouch"));
    EXPECT_FALSE(a->GetBool("Jump"));

    // The hash stands for the name in each accessor, so writing by one and reading by the other
    // must meet the same value.
    const int forward = Animator::StringToHash("Forward");
    a->SetFloat(forward, 0.8f);
    a->SetInteger("Melee", 3);
    a->SetBool(Animator::StringToHash("Crouch"), false);
    a->SetTrigger("Jump");
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.8f);
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("Melee")), 3);
    EXPECT_FALSE(a->GetBool("Crouch"));
    EXPECT_TRUE(a->GetBool("Jump"));
    a->ResetTrigger(Animator::StringToHash("Jump"));
    EXPECT_FALSE(a->GetBool("Jump"));
    EXPECT_TRUE(a->HasParameter(forward));
    EXPECT_FALSE(a->HasParameter(Animator::StringToHash("Turn")));
}

TEST_F(ParametersTest, DampedFloatSettlesOnTheTargetWithoutJumping) {
    auto* a = Attach(WithParameters());
    a->SetFloat("Forward", 0.0f);
    // The last two arguments are the damping time and the time step. The call advances the value
    // itself, so no frames are needed.
    a->SetFloat("Forward", 1.0f, 0.1f, 0.02f);
    float first = a->GetFloat("Forward");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.5f);
    // One hundred steps of 0.02 s are 2 s, twenty times the damping time, which is enough to
    // settle within 0.001.
    for (int i = 0; i < 100; ++i)
        a->SetFloat("Forward", 1.0f, 0.1f, 0.02f);
    EXPECT_NEAR(a->GetFloat("Forward"), 1.0f, 1e-3f);
    a->SetFloat("Forward", 1.0f, 0.1f, 0.0f); // a zero step changes nothing
    EXPECT_NEAR(a->GetFloat("Forward"), 1.0f, 1e-3f);
    a->SetFloat("Forward", -1.0f, 0.0f, 0.02f); // no damping: at once
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), -1.0f);
}

TEST_F(ParametersTest, UnknownOrMistypedParameterWarnsOnceAndChangesNothing) {
    auto* a = Attach(WithParameters());
    LogCapture log;
    a->SetFloat("Turn", 1.0f);
    a->SetFloat("Turn", 2.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("Turn"), 0.0f);
    a->SetInteger("Forward", 4); // a float
    a->SetBool("Jump", true);    // a trigger is set with SetTrigger
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.25f);
    EXPECT_FALSE(a->GetBool("Jump"));
    // One warning for Turn, however often it is used, one for Forward and one for Jump.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Body': parameter 'Turn' does not exist"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Animator on 'Body': parameter 'Forward' is a float, not an integer"));
}

TEST_F(ParametersTest, AnimatorWithoutControllerIsNotInitialisedAndIgnoresWrites) {
    auto* a = Attach(nullptr);
    LogCapture log;
    EXPECT_FALSE(a->isInitialized());
    a->SetBool("Open", true);
    a->SetBool("Open", true);
    EXPECT_FALSE(a->GetBool("Open"));
    // Two writes and a read of the same name share one warning, even without a controller.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    Frames(2); // stepping an empty animator is harmless
    a->SetController(WithParameters());
    EXPECT_TRUE(a->isInitialized());
}

} // namespace
