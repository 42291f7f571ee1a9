/*
 * Checks the smoothing filters on their own, then how InputManager takes values from a preset and
 * hands them to readers. The filter tests need no engine; the manager tests put presets beside the
 * manager, step the engine a frame at a time and read slots back with a default. ScriptedPreset
 * decides in which frame a slot is written, so a fresh value can be told from a missing one.
 * Wanted presets, group switches and virtual axes are set before the frame that should see them.
 */
#include "controls/InputFilter.h"
#include "controls/InputManager.h"
#include "controls/ThirdPersonInput.h"
#include "platform/core/Engine.h"
#include "platform/input/VirtualInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace sky;

namespace {

// Adds the powers c^0 to c^(n-1), the divisor that normalises the filter weights. For c = 0.6 and
// n = 9 it is about 2.475, so a single newest sample of 1 among zeros gives 1 / 2.475 = 0.404.
float WeightSum(float c, int n) {
    float sum = 0.0f, w = 1.0f;
    for (int i = 0; i < n; ++i, w *= c)
        sum += w;
    return sum;
}

TEST(InputFilterTest, NewestSamplesWeighMostAndTheOldestSlotOnlyHoldsTheShiftedOne) {
    InputFilter filter(10, 0.6f);
    filter.AddSample(Vector2(1, 0));
    EXPECT_NEAR(filter.GetValue().x, 1.0f / WeightSum(0.6f, 9), 1e-6f);
    EXPECT_NEAR(filter.GetValue().x, 0.40f, 0.005f);
    // Eight more make nine equal samples, so the weights cancel to 1. The tenth slot still holds a
    // starting zero and would pull the value below 1 if it carried weight.
    for (int i = 0; i < 8; ++i)
        filter.AddSample(Vector2(1, 0));
    EXPECT_NEAR(filter.GetValue().x, 1.0f, 1e-6f) << "nine equal samples fill every weighted slot";
    EXPECT_FLOAT_EQ(filter.GetValue().y, 0.0f);
    EXPECT_EQ(filter.GetSamples()[9], Vector2(0, 0)) << "the tenth slot holds the sample shifted out";

    // A newer sample moves the value by its weight share alone.
    filter.AddSample(Vector2(0, 0));
    EXPECT_NEAR(filter.GetValue().x, 1.0f - 1.0f / WeightSum(0.6f, 9), 1e-6f);
}

TEST(InputFilterTest, ResetFillsEverySlotButOnlyThePositionFilterTakesTheValue) {
    InputFilter input(10, 0.6f);
    input.AddSample(Vector2(1, 0));
    const Vector2 before = input.GetValue();
    input.Reset(Vector2(3, 4));
    for (auto& s : input.GetSamples())
        EXPECT_EQ(s, Vector2(3, 4));
    // The slots now hold (3, 4), yet the value is still about (0.404, 0): resetting this filter
    // replaces its history without recomputing the result. The position filter below jumps to the
    // new value at once.
    EXPECT_EQ(input.GetValue(), before);

    PositionFilter position(10, 0.5f);
    position.AddSample(Vector3(9, 9, 9));
    position.Reset(Vector3(1, 2, 3));
    for (auto& s : position.GetSamples())
        EXPECT_EQ(s, Vector3(1, 2, 3));
    EXPECT_NEAR(glm::length(position.GetValue() - Vector3(1, 2, 3)), 0.0f, 1e-5f);
}

TEST(InputFilterTest, FewerThanTwoSamplesAreRefused) {
    EXPECT_THROW(InputFilter(1, 0.5f), std::invalid_argument);
    EXPECT_THROW(PositionFilter(0, 0.5f), std::invalid_argument);
}

// Writes Fire and WaypointPos only in frames it was asked to.
struct ScriptedPreset : GameInput {
    // A one-shot request: UpdateInput clears it after writing, so the following frame leaves both
    // slots unwritten unless it is set again.
    bool writeFire = false;
    ::InputPreset PresetType() const override { return ::InputPreset::Custom; }
    void UpdateInput(InputArray& inputs) override {
        if (!writeFire) return;
        SetInput(inputs, InputType::Fire, true);
        SetInput(inputs, InputType::WaypointPos, Vector3(1, 2, 3));
        writeFire = false;
    }
};

class InputManagerTest : public ::testing::Test {
protected:
    // Built inactive, so the manager finds both presets when it wakes.
    void SetUp() override {
        auto* object = SceneObject::Create("CameraInput");
        object->SetActive(false);
        manager = object->AddComponent<InputManager>();
        thirdPerson = object->AddComponent<ThirdPersonInput>();
        scripted = object->AddComponent<ScriptedPreset>();
        object->SetActive(true);
    }
    void Frame() { engine.Frame(0.02f); }

    Engine engine;
    InputManager* manager = nullptr;
    ThirdPersonInput* thirdPerson = nullptr;
    ScriptedPreset* scripted = nullptr;
};

TEST_F(InputManagerTest, ASlotReadsItsDefaultOnceAFrameWentByWithoutAWrite) {
    manager->InputPreset = ::InputPreset::Custom;
    scripted->writeFire = true;
    // One frame both adopts the wanted preset and runs it, so its writes can already be read
    // below.
    Frame();
    ASSERT_EQ(manager->GetInputPresetCurrent(), scripted) << "the wanted preset is taken at the update";
    EXPECT_TRUE(manager->GetInput<bool>(InputType::Fire, false));
    EXPECT_EQ(manager->GetInput<Vector3>(InputType::WaypointPos, Vector3(0)), Vector3(1, 2, 3));
    EXPECT_EQ(manager->GetInput<Vector2>(InputType::Fire, Vector2(7, 7)), Vector2(7, 7))
        << "a value of another kind reads as the default";

    // The request is used up, so this frame writes nothing. Reading Fire with both defaults shows
    // that no value is stored: a leftover true would fail the first check and a stored false the
    // second.
    Frame();
    EXPECT_FALSE(manager->GetInput<bool>(InputType::Fire, false));
    EXPECT_TRUE(manager->GetInput<bool>(InputType::Fire, true));
    EXPECT_FALSE(manager->GetInput(InputType::Fire).Valid);
    EXPECT_EQ(manager->GetInput(InputType::Fire).Type, InputType::Fire);
}

TEST_F(InputManagerTest, DisabledGroupsTakeNoWritesAndBadSlotsThrow) {
    manager->InputPreset = ::InputPreset::Custom;
    manager->EnableInputGroup(InputGroup::Character, false);
    // The group is already off when the preset writes Fire, so the write is dropped and the read
    // falls back to its default.
    scripted->writeFire = true;
    Frame();
    EXPECT_FALSE(manager->GetInput<bool>(InputType::Fire, false));
    EXPECT_TRUE(manager->GetInput(InputType::Aim).Enabled) << "Aim belongs to the camera group";
    EXPECT_TRUE(manager->GetInput(InputType::InputLast).Enabled);
    manager->EnableInputGroup(InputGroup::All, false);
    EXPECT_FALSE(manager->GetInput(InputType::InputLast).Enabled) << "All includes the last slot";

    // Valid slots run from 0 to InputSlotCount - 1, so these two values probe just outside both
    // ends.
    EXPECT_THROW(manager->GetInput(static_cast<InputType>(InputSlotCount)), std::out_of_range);
    EXPECT_THROW(manager->GetInput(static_cast<InputType>(-1)), std::out_of_range);
}

TEST_F(InputManagerTest, AnAbsentPresetLeavesTheCurrentOne) {
    ASSERT_EQ(manager->GetInputPresetCurrent(), thirdPerson);
    // The object carries no RTS preset. The request leaves both the current preset and the field
    // naming the wanted one at third person, so the two can't drift apart.
    manager->SetInputPreset(::InputPreset::RTS);
    EXPECT_EQ(manager->GetInputPresetCurrent(), thirdPerson);
    EXPECT_EQ(manager->InputPreset, ::InputPreset::ThirdPerson);
}

TEST_F(InputManagerTest, ThirdPersonPresetWritesEveryFrameFromTheVirtualInput) {
    // No axis is set yet, so this frame writes zeros and also feeds a zero sample to the move
    // filter. The non-zero default for Rotate tells a written zero from an unwritten slot.
    Frame();
    EXPECT_TRUE(manager->GetInput(InputType::Rotate).Valid) << "a resting right stick still writes Rotate";
    EXPECT_EQ(manager->GetInput<Vector2>(InputType::Rotate, Vector2(5, 5)), Vector2(0, 0));
    EXPECT_EQ(manager->GetInput<bool>(InputType::Pan, true), true) << "never written by this preset";

    VirtualInput::SetAxis("Horizontal_R", 0.5f);
    VirtualInput::SetAxis("Vertical_R", -0.25f);
    VirtualInput::SetAxis("Horizontal", 1.0f);
    VirtualInput::SetButtonDown("Jab");
    VirtualInput::SetButtonDown("Sprint");
    // The axes and buttons keep their state between frames, so the loop feeds three equal samples
    // to the move filter. Jump is read with a true default: getting false proves that a released
    // button is written too.
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_TRUE(manager->GetInput<bool>(InputType::MeleeArm, false)) << "held in frame " << frame;
        EXPECT_TRUE(manager->GetInput<bool>(InputType::Sprint, false));
        EXPECT_FALSE(manager->GetInput<bool>(InputType::Jump, true));
    }
    EXPECT_EQ(manager->GetInput<Vector2>(InputType::Rotate, Vector2(0)), Vector2(0.5f, -0.25f));
    // (1 + 0.6 + 0.36) / 2.475 is about 0.79: three full-right samples in the newest slots with
    // zeros behind them. Rotate skips this smoothing and equals the stick values exactly.
    EXPECT_NEAR(manager->GetInput<Vector2>(InputType::Move, Vector2(0)).x,
                WeightSum(0.6f, 3) / WeightSum(0.6f, 9), 1e-5f)
        << "the move stick is smoothed by the pad filter";

    CursorLocking::IsLocked = true;
    VirtualInput::SetAxis("Horizontal_R", 0.0f);
    VirtualInput::SetAxis("Vertical_R", 0.0f);
    VirtualInput::SetAxis("Mouse X", 0.3f);
    Frame();
    // The lock flag is shared state outside the fixture, so it is cleared as soon as the frame has
    // used it; otherwise later tests would run with a locked cursor.
    CursorLocking::IsLocked = false;
    EXPECT_EQ(manager->GetInput<Vector2>(InputType::Rotate, Vector2(0)), Vector2(0.3f, 0.0f))
        << "the locked mouse turns the camera while the right stick rests";
}

TEST(InputManagerInstanceTest, MadeUnderTheCameraRootWhenNoneExists) {
    Engine engine;
    InputManager* made = InputManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject()->name(), "CameraInput");
    ASSERT_NE(made->sceneObject()->parent(), nullptr);
    EXPECT_EQ(made->sceneObject()->parent()->name(), "GameCamera");
    EXPECT_EQ(InputManager::Instance(), made);
    // Without a preset the frame has nothing to write, and it must still run through.
    engine.Frame(0.02f);
    EXPECT_FALSE(made->GetInput<bool>(InputType::Fire, false)) << "no preset: every read is the default";
}

} // namespace
