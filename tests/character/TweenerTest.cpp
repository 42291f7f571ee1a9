/*
 * Checks how tweens move and turn an object over fixed 0.02 s frames, with a fresh engine for each
 * test. A test queues tweens on the on-demand tweener, runs frames through Steps, then reads the
 * object's transform and a log that the callbacks append to. The log shows which callbacks ran and
 * how often, and RunningCount shows that ended or dropped tweens leave the list. Checks partway
 * through a move rely on linear progress, elapsed time over duration.
 */
#include "character/Tweener.h"
#include "camera/CameraInstance.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sky;

namespace {

class TweenerTest : public ::testing::Test {
protected:
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02f);
    }
    // Members initialise in declaration order, so the engine exists before the tweener and the box
    // are made.
    Engine engine;
    Tweener* tweener = Tweener::Instance();
    SceneObject* box = SceneObject::Create("Box");
    std::vector<std::string> log;
};

TEST_F(TweenerTest, MadeOnDemandUnderTheCameraRoot) {
    ASSERT_NE(tweener, nullptr);
    EXPECT_EQ(tweener->sceneObject()->name(), "Tweener");
    EXPECT_EQ(tweener->sceneObject()->parent(), CameraInstance::GetCameraRoot());
    EXPECT_EQ(Tweener::Instance(), tweener);
}

TEST_F(TweenerTest, ATweenAppliesItsFinalValueBeforeItsCallbackInTheLastPass) {
    // 0.09 s: five steps reach it, four do not.
    tweener->MoveTo(box->transform(), {10, 0, 0}, 0.09f, [&] {
        log.push_back("done at " + std::to_string(static_cast<int>(box->transform().position().x + 0.5f)));
    });
    Steps(1);
    // One frame of 0.02 s out of 0.09 s gives x = 2.22.
    EXPECT_NEAR(box->transform().position().x, 10.0f * 0.02f / 0.09f, 1e-4f);
    Steps(3);
    EXPECT_TRUE(log.empty());
    Steps(1);
    EXPECT_EQ(log, std::vector<std::string>{"done at 10"});
    EXPECT_EQ(tweener->RunningCount(), 0u);
    Steps(5);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TweenerTest, ZeroDurationEndsInTheFirstPass) {
    tweener->RotateTo(box->transform(), Quat::Euler(0, 90, 0), 0.0f, [&] { log.push_back("turned"); });
    Steps(1);
    EXPECT_NEAR(box->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(log, std::vector<std::string>{"turned"});
}

TEST_F(TweenerTest, TwoTweensOnOneObjectApplyInListOrder) {
    tweener->MoveTo(box->transform(), {10, 0, 0}, 0.2f);
    tweener->MoveTo(box->transform(), {0, 0, 10}, 0.2f);
    Steps(10);
    // Each starts where the object stood when it was made; the later one writes last.
    EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(box->transform().position().z, 10.0f, 1e-4f);
}

TEST_F(TweenerTest, ADestroyedObjectsTweenIsDroppedWithoutItsCallback) {
    SceneObject* doomed = SceneObject::Create("Doomed");
    tweener->MoveTo(doomed->transform(), {5, 0, 0}, 0.5f, [&] { log.push_back("doomed"); });
    tweener->MoveTo(box->transform(), {5, 0, 0}, 0.1f, [&] { log.push_back("box"); });
    Steps(1);
    // The doomed tween would have ended after 25 frames; the 31 run here pass that time.
    Destroy(doomed);
    Steps(30);
    EXPECT_EQ(log, std::vector<std::string>{"box"});
    EXPECT_EQ(tweener->RunningCount(), 0u);
}

TEST_F(TweenerTest, ATweenStartedByACallbackRunsFromTheNextPass) {
    tweener->MoveTo(box->transform(), {1, 0, 0}, 0.0f, [&] {
        tweener->MoveTo(box->transform(), {1, 0, 4}, 0.03f, [&] { log.push_back("second"); });
    });
    Steps(1);
    EXPECT_NEAR(box->transform().position().z, 0.0f, 1e-4f);
    // The new tween starts at z = 0 and reaches 2.67 in this pass; the next brings it to 0.04 s,
    // past its 0.03 s.
    Steps(1);
    EXPECT_NEAR(box->transform().position().z, 4.0f * 0.02f / 0.03f, 1e-4f);
    Steps(1);
    EXPECT_EQ(log, std::vector<std::string>{"second"});
}

} // namespace
