/*
 * Checks named virtual axes and buttons, and the injected touches, keys and mouse state. Virtual
 * values can be read as soon as they are written, while button edges and injected device events
 * become visible through engine frames. Tests therefore inject or write first, run a frame, and
 * then read. Components that sample during their update show what game code would see inside a
 * frame.
 */
#include "platform/input/Input.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/VirtualInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace sky;

namespace {

// Samples a reading in every frame update.
struct Sampler : Component {
    // Must be set before the first frame, because the update calls it unconditionally and an empty
    // std::function throws.
    std::function<std::string()> read;
    std::vector<std::string> seen;
    void Update() override { seen.push_back(read()); }
};

class VirtualInputTest : public ::testing::Test {
protected:
    Sampler* Sample(std::function<std::string()> read) {
        auto* s = SceneObject::Create("sampler")->AddComponent<Sampler>();
        s->read = std::move(read);
        return s;
    }
    Engine engine;
};

TEST_F(VirtualInputTest, SecondAxisOfATakenNameIsRefusedWithTheExactError) {
    LogCapture log;
    auto first = VirtualInput::CreateAxis("Horizontal");
    ASSERT_NE(first, nullptr);
    // The second axis is constructed directly so that its registration is a separate step whose
    // refusal can be checked.
    auto second = std::make_shared<VirtualAxis>("Horizontal");
    EXPECT_FALSE(VirtualInput::RegisterVirtualAxis(second));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.entries()[0].text, "There is already a virtual axis named Horizontal registered.");

    first->Update(0.5f);
    second->Update(-1.0f); // the refused axis writes nowhere
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.5f);
    // Removal has to go by the axis object and not by its name, or the refused axis would take the
    // registered one out with it.
    second->Remove(); // and removing it leaves the registered one alone
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));

    first->Remove();
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
    EXPECT_TRUE(VirtualInput::RegisterVirtualAxis(second)) << "the name is free again";
    VirtualInput::UnRegisterVirtualAxis("Horizontal");
    // After it is unregistered, the name reads 0 like any unknown name.
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
}

// Reading must not create an entry, or AxisExists and ButtonExists would become true merely
// because someone asked. Writing does create one, so a control can write to a name that was not
// registered first.
TEST_F(VirtualInputTest, UnknownNamesReadZeroWithoutBeingRegisteredAndWritersCreateThem) {
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Lean"), 0.0f);
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
    EXPECT_FALSE(VirtualInput::GetButtonDown("Fire"));
    EXPECT_FALSE(VirtualInput::GetButtonUp("Fire"));
    EXPECT_FALSE(VirtualInput::AxisExists("Lean"));
    EXPECT_FALSE(VirtualInput::ButtonExists("Fire"));

    VirtualInput::SetButtonDown("Fire");
    VirtualInput::SetAxisNegative("Lean");
    EXPECT_TRUE(VirtualInput::ButtonExists("Fire"));
    // The held state is visible straight after the write, with no frame in between; only the down
    // and up edges are tied to frames.
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Lean"), -1.0f);
    EXPECT_EQ(VirtualInput::VirtualAxisReference("Lean")->name(), "Lean");
}

// Each of the seven frames adds one entry to the sampler's list. The press shows as an edge in the
// second frame and the release in the fifth. The repeated press and the repeated release leave the
// fourth and seventh entries without an edge.
TEST_F(VirtualInputTest, ButtonDownAndUpAreTrueForExactlyOneFrame) {
    auto* s = Sample([] {
        return std::string(VirtualInput::GetButton("Jump") ? "held" : "-") +
               (VirtualInput::GetButtonDown("Jump") ? " down" : "") +
               (VirtualInput::GetButtonUp("Jump") ? " up" : "");
    });
    engine.Frame(0.02f);
    VirtualInput::SetButtonDown("Jump"); // between frames
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    VirtualInput::SetButtonDown("Jump"); // again while held: no new edge
    engine.Frame(0.02f);
    VirtualInput::SetButtonUp("Jump");
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    VirtualInput::SetButtonUp("Jump"); // released while up: no edge either
    engine.Frame(0.02f);
    EXPECT_EQ(s->seen, (std::vector<std::string>{"-", "held down", "held", "held", "- up", "-", "-"}));
}

// Samplers are created on both sides of the presser, so one that updates earlier and one that
// updates later are both covered. If the edge showed at once, what a reader saw would depend on
// its place in the update order.
TEST_F(VirtualInputTest, AnEdgeSetInsideAFrameShowsInTheNextFrameForEveryReader) {
    struct Presser : Component {
        void Update() override {
            // The press happens in the second frame, so both samplers report it in their third
            // entry and it is gone in the fourth.
            if (Engine::Get().time().frameCount == 2) VirtualInput::SetButtonDown("SuperKick");
        }
    };
    auto* before =
        Sample([] { return std::string(VirtualInput::GetButtonDown("SuperKick") ? "down" : "-"); });
    SceneObject::Create("presser")->AddComponent<Presser>();
    auto* after = Sample([] { return std::string(VirtualInput::GetButtonDown("SuperKick") ? "down" : "-"); });
    for (int i = 0; i < 4; ++i)
        engine.Frame(0.02f);
    const std::vector<std::string> expected{"-", "-", "down", "-"};
    EXPECT_EQ(before->seen, expected);
    EXPECT_EQ(after->seen, expected);
}

class DeviceInputTest : public ::testing::Test {
protected:
    Engine engine;
};

// All four events are queued before the first frame, so a quick tap is not lost: the phases are
// spread over three frames, and only moves next to each other are merged. The merged delta runs
// from (10, 10) to (20, 12), which gives (10, 2).
TEST_F(DeviceInputTest, QueuedTouchEventsShowOnePhaseChangePerFrame) {
    Input::InjectTouchDown(3, Vector2(10, 10));
    Input::InjectTouchMove(3, Vector2(15, 10));
    Input::InjectTouchMove(3, Vector2(20, 12));
    Input::InjectTouchUp(3);
    struct Step {
        TouchPhase phase;
        Vector2 position, delta;
    };
    const Step steps[] = {
        {TouchPhase::Began, {10, 10}, {0, 0}},
        {TouchPhase::Moved, {20, 12}, {10, 2}}, // both moves merge
        {TouchPhase::Ended, {20, 12}, {0, 0}},
    };
    for (auto& s : steps) {
        engine.Frame(0.02f);
        ASSERT_EQ(Input::touchCount(), 1);
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.position, s.position);
        EXPECT_EQ(t.deltaPosition, s.delta);
    }
    // The ended touch is still listed in its last frame and disappears one frame later, after
    // which index 0 is out of range.
    engine.Frame(0.02f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(DeviceInputTest, HeldTouchIsStationaryAndBadInjectionsAreRefused) {
    LogCapture log;
    Input::InjectTouchDown(0, Vector2(1, 1));
    Input::InjectTouchDown(0, Vector2(2, 2));
    Input::InjectTouchUp(7);
    Input::InjectTouchMove(7, Vector2(3, 3));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Touch 0 is already down"));
    // The three errors are the second press of finger 0, and the release and the move of finger 7,
    // which is not down.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    engine.Frame(0.02f);
    // The first frame reports the touch as begun; it takes a second frame without movement to
    // become stationary.
    engine.Frame(0.02f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The refused second press must not have moved the touch to (2, 2).
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));
}

TEST_F(DeviceInputTest, BackKeyAndMouseButtonsHaveFrameEdges) {
    Input::InjectKey(KeyCode::Escape, true);
    Input::InjectKey(KeyCode::Escape, false); // a press and release before one frame: seen in two
    Input::InjectMouseButton(0, true);
    Input::InjectMousePosition(Vector2(5, 6));
    engine.Frame(0.02f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(5, 6, 0));
    // The key's queued release arrives in this frame, while the mouse button has no release and so
    // stays held without its down edge.
    engine.Frame(0.02f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    engine.Frame(0.02f);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    // A button index outside the range throws, whereas a key that was not pressed just reads
    // false.
    EXPECT_THROW(Input::GetMouseButton(3), std::out_of_range);
}

} // namespace
