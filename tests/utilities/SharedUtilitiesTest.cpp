/*
 * Tests the small helpers in foundation: number formatting, pausing, screenshots, screen ratios,
 * geometry, object and transform utilities, lists and singletons. Much of what they touch is state
 * shared by the process, such as the time scale, the sound mute, the device profile and the wall
 * clock, so fixtures put it into a known state around each test. Tests that create scene objects
 * make an Engine first, and use Engine::Frame to carry out destruction that was only requested.
 */
#include "foundation/BaseListScriptable.h"
#include "foundation/ExtensionMethods.h"
#include "foundation/FastMath.h"
#include "foundation/GameManager.h"
#include "foundation/GameplayUtils.h"
#include "foundation/ScreenUtils.h"
#include "foundation/Singleton.h"
#include "foundation/SoundManager.h"
#include "foundation/StringsUtility.h"
#include "foundation/Utils.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/device/Application.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using sky::Vector3;

namespace {

// Numbers up to 9,999 and negative ones are printed in full. From 10,000 on the value is divided
// by a thousand or a million and keeps two decimals below 100 and one from there, without trailing
// zeros: 12,340 gives 12.34k and 123,456 gives 123.5k. The unit is chosen before rounding, so
// 999,999 becomes 1000k and not 1M. Millions are the largest unit, which is why INT64_MAX has so
// many digits.
TEST(StringsUtilityTest, FormatNumberTable) {
    struct Case {
        int64_t num;
        const char* text;
    } cases[] = {
        {0, "0"},
        {9'999, "9999"},
        {10'000, "10k"},
        {12'340, "12.34k"},
        {12'345, "12.35k"}, // half rounds away from zero
        {99'999, "100k"},
        {100'000, "100k"},
        {123'456, "123.5k"},
        {999'999, "1000k"},
        {1'000'000, "1M"},
        {1'234'567, "1.23M"},
        {1'005'000, "1.01M"},
        {99'999'999, "100M"},
        {123'456'789, "123.5M"},
        {-20'000, "-20000"},
        {INT64_MAX, "9223372036854.8M"},
    };
    for (auto& c : cases)
        EXPECT_EQ(StringsUtility::FormatNumber(c.num), c.text) << c.num;
}

class PauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The remembered scale and the mute flag are static or belong to a process-wide instance,
        // so a value left by an earlier test would otherwise decide the outcome here.
        GameplayUtils::_currentTimeScale = 1.0f;
        SoundManager::instance().SetGameSoundMuted(false);
    }
    void TearDown() override { SoundManager::instance().SetGameSoundMuted(false); }
    sky::Engine engine;
};

TEST_F(PauseTest, DoublePauseThenResumeRestoresTheScaleBeforeTheFirstPause) {
    sky::Time::SetTimeScale(0.5f);
    GameplayUtils::PauseGame();
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_TRUE(SoundManager::instance().GameSoundMuted());
    // The time scale is already 0 at this point. If the second pause remembered that 0, the resume
    // below would leave the game frozen instead of going back to 0.5.
    GameplayUtils::PauseGame();
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);

    GameplayUtils::ResumeGame();
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_FLOAT_EQ(sky::Time::timeScale(), 0.5f);
    EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
}

// The scale is set to 0 directly, without a pause, so resuming must not keep that 0. The expected
// 1 is also the value SetUp stored as the remembered scale.
TEST_F(PauseTest, ResumeWithoutPauseSetsScaleOne) {
    sky::Time::SetTimeScale(0.0f);
    GameplayUtils::ResumeGame();
    EXPECT_FLOAT_EQ(sky::Time::timeScale(), 1.0f);
}

TEST_F(PauseTest, PausedGameStopsPhysicsButFramesGoOn) {
    GameplayUtils::PauseGame();
    // The count is compared with this starting value, so steps made earlier do not matter. Half a
    // second of frames must add none while paused and at least one after resuming.
    int steps = engine.physicsStepCount();
    engine.Run(0.5f, 0.02f);
    EXPECT_EQ(engine.physicsStepCount(), steps);
    GameplayUtils::ResumeGame();
    engine.Run(0.5f, 0.02f);
    EXPECT_GT(engine.physicsStepCount(), steps);
}

// Gives each screenshot test an empty folder, a 160x90 screen and a fixed local time of 15:04:09
// on 5 March 2024, so whole file names can be compared.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(dir);
        sky::Device::profile().persistentDataPath = dir.string();
        sky::Screen::SetResolution(160, 90);
        SetClock(15, 4);
    }
    void TearDown() override {
        // The clock source and the device profile are global, so both are put back for whatever
        // test runs next in this process.
        sky::WallClock::SetSource({});
        sky::Device::Reset();
        sky::Device::profile().persistentDataPath.clear();
    }
    // Hour and minute are captured by copy because the source is called long after this function
    // has returned.
    static void SetClock(int hour, int minute) {
        sky::WallClock::SetSource([=] { return sky::WallClock::FromLocal(2024, 3, 5, hour, minute, 9); });
    }
    void AddMainCamera() {
        auto* o = sky::SceneObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->AddComponent<sky::Camera>();
    }
    std::string InDir(const std::string& file) const { return (dir / file).string(); }

    sky::Engine engine;
    // One folder per test: CTest runs the tests of this suite in parallel processes.
    std::filesystem::path dir = std::filesystem::path(SKYLINE_TEST_TMP) / "utilities-shots" /
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

// The factor multiplies the screen size, so 2 turns 160x90 into 320x180, and 0 counts as 1. The
// time part has no AM or PM mark: 15:04:09 becomes 030409 and 00:07:09 becomes 120709.
TEST_F(ScreenshotTest, FileNamedAfterSizeAndLocalTimeOnTheTwelveHourClock) {
    EXPECT_EQ(GameplayUtils::ScreenshotPath(2), InDir("screen-320x180-240305-030409.png"));
    EXPECT_EQ(GameplayUtils::ScreenshotPath(0), InDir("screen-160x90-240305-030409.png"));
    SetClock(0, 7);
    EXPECT_EQ(GameplayUtils::ScreenshotPath(1), InDir("screen-160x90-240305-120709.png"));
}

TEST_F(ScreenshotTest, CaptureLandsInTheDataFolderAndIsLogged) {
    // The capture needs a camera tagged MainCamera in the scene; the failing test below leaves it
    // out on purpose.
    AddMainCamera();
    sky::LogCapture log;
    GameplayUtils::PerformScreenshot(2);
    const std::string path = InDir("screen-320x180-240305-030409.png");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(log.Contains(sky::LogLevel::Info, "Screenshot saved to location: " + path));
    // Without an argument the picture has the size of the screen, so its name differs from the
    // first one although the clock stands still.
    GameplayUtils::PerformScreenshot();
    EXPECT_TRUE(std::filesystem::exists(InDir("screen-160x90-240305-030409.png")));
}

TEST_F(ScreenshotTest, FailedCaptureIsNotReportedAsSaved) {
    sky::LogCapture log; // no camera to capture from
    GameplayUtils::PerformScreenshot();
    EXPECT_FALSE(log.Contains(sky::LogLevel::Info,
                              "Screenshot saved to location: " + InDir("screen-160x90-240305-030409.png")));
    EXPECT_GE(log.Count(sky::LogLevel::Error), 1);
}

// The scale ratio compares width plus height: 1280 + 720 = 2000 against 1920 + 1080 = 3000. The
// density ratio is relative to 160 dpi, so 320 gives 2, and a reported dpi of 0 falls back to 1.
TEST(ScreenUtilsTest, RatiosAgainstTheReferenceScreen) {
    sky::Engine engine;
    sky::Screen::SetResolution(1920, 1080);
    EXPECT_FLOAT_EQ(ScreenUtils::ScaleRatio(), 1.0f);
    sky::Screen::SetResolution(1280, 720);
    EXPECT_FLOAT_EQ(ScreenUtils::ScaleRatio(), 2000.0f / 3000.0f);
    sky::Screen::SetDpi(320.0f);
    EXPECT_FLOAT_EQ(ScreenUtils::DpxRatio(), 2.0f);
    sky::Screen::SetDpi(0.0f);
    EXPECT_FLOAT_EQ(ScreenUtils::DpxRatio(), 1.0f);
}

// The start value of 9 is none of the expected results, so each check depends on the call having
// written to it. In the last case the lines x = y and x + y = 3 meet at (1.5, 1.5), past the first
// segment's end at (1, 1).
TEST(FastMathTest, SegmentIntersection) {
    Vector3 hit(9.0f);
    // Crossing in x, y; z follows the first segment.
    EXPECT_TRUE(FastMath::Intersects({0, 0, 0}, {2, 2, 4}, {0, 2, 0}, {2, 0, 0}, hit));
    // The crossing lies halfway along the first segment, whose z runs from 0 to 4, hence 2. The
    // second segment's z of 0 plays no part.
    EXPECT_EQ(hit, Vector3(1, 1, 2));
    // Touching at an end point.
    EXPECT_TRUE(FastMath::Intersects({0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, hit));
    EXPECT_EQ(hit, Vector3(1, 1, 0));
    // Collinear and parallel segments; the result is reset to zero.
    EXPECT_FALSE(FastMath::Intersects({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, hit));
    EXPECT_EQ(hit, Vector3(0.0f));
    EXPECT_FALSE(FastMath::Intersects({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, hit));
    // Lines cross, but beyond the end of one segment.
    EXPECT_FALSE(FastMath::Intersects({0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {0, 3, 0}, hit));
}

TEST(FastMathTest, RectHelpers) {
    sky::Rect rect(0, 0, 1, 1);
    EXPECT_EQ(FastMath::LineIntersectionRect({0.5f, 0.5f, 0}, {2.0f, 0.5f, 0}, rect), Vector3(1, 0.5f, 0));
    EXPECT_EQ(FastMath::LineIntersectionRect({0.5f, 0.5f, 0}, {0.5f, -3.0f, 0}, rect), Vector3(0.5f, 0, 0));
    // A line leaving through the corner meets x = xMax first.
    EXPECT_EQ(FastMath::LineIntersectionRect({0.5f, 0.5f, 0}, {1.5f, 1.5f, 0}, rect), Vector3(1, 1, 0));
    // Both ends are inside, so no edge is crossed and the result is the zero vector. That is also
    // a corner of this rectangle, so the value alone does not tell the two apart.
    EXPECT_EQ(FastMath::LineIntersectionRect({0.2f, 0.2f, 0}, {0.8f, 0.8f, 0}, rect), Vector3(0.0f));

    // Points on the edge count as inside; 1.01 is just beyond it.
    EXPECT_TRUE(FastMath::PointInRect({1, 1, 0}, rect));
    EXPECT_TRUE(FastMath::PointInRect({0, 0.5f, 0}, rect));
    EXPECT_FALSE(FastMath::PointInRect({1.01f, 0.5f, 0}, rect));

    // (3, 4, 0) has length 5, so a length of 10 doubles it.
    EXPECT_EQ(FastMath::SetVectorLength({3, 4, 0}, 10), Vector3(6, 8, 0));
    EXPECT_EQ(FastMath::SetVectorLength({0, 0, 0}, 10), Vector3(0.0f));
    // A length of 0.000005 is treated as zero, which avoids dividing by a tiny number; the result
    // is the zero vector and not one of length 10.
    EXPECT_EQ(FastMath::SetVectorLength({0.000005f, 0, 0}, 10), Vector3(0.0f));
}

// Only the low five bits of the layer count: 33 becomes 1, which is set in the mask, and 32
// becomes 0, which is not. Layer 31 uses the sign bit, and -5 becomes 27, which the all-ones mask
// contains.
TEST(ExtensionMethodsTest, LayerInMaskWrapsLayersModulo32) {
    EXPECT_TRUE(ExtensionMethods::LayerInMask(1 << 1, 33));
    EXPECT_FALSE(ExtensionMethods::LayerInMask(1 << 1, 32));
    EXPECT_TRUE(ExtensionMethods::LayerInMask(1 << 31, 31));
    EXPECT_TRUE(ExtensionMethods::LayerInMask(-1, -5));
}

TEST(ExtensionMethodsTest, DestroyChildrensDetachesAtOnceAndDestroysAtEndOfFrame) {
    sky::Engine engine;
    auto* root = sky::SceneObject::Create("root");
    sky::Ref<sky::SceneObject> a = sky::SceneObject::Create("a", root);
    sky::Ref<sky::SceneObject> b = sky::SceneObject::Create("b", root);
    sky::SceneObject::Create("grandchild", a.Get());
    // The children leave the parent during this call, so the count is 0 straight away, but the
    // objects live until the frame ends. The grandchild goes with its parent.
    ExtensionMethods::DestroyChildrens(root->transform());
    EXPECT_EQ(root->transform().childCount(), 0);
    engine.Frame(0.02f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(engine.FindObjectByName("grandchild"), nullptr);
}

struct Marker : sky::Component {};

TEST(ExtensionMethodsTest, MyGetComponentIsNothingForMissingObjectsAndComponents) {
    sky::Engine engine;
    auto* o = sky::SceneObject::Create("o");
    EXPECT_EQ(ExtensionMethods::MyGetComponent<Marker>(nullptr), nullptr);
    EXPECT_EQ(ExtensionMethods::MyGetComponent<Marker>(o), nullptr);
    auto* m = o->AddComponent<Marker>();
    EXPECT_EQ(ExtensionMethods::MyGetComponent<Marker>(o), m);
    // Destruction is only requested here and no frame follows, yet the lookup must already treat
    // the component as gone.
    sky::Destroy(m);
    EXPECT_EQ(ExtensionMethods::MyGetComponent<Marker>(o), nullptr);
}

// The car's children are wheel, door, spoiler and the robot's are door, wheel, so equal indices
// hold different names and the pairs have to be found by name. The handle sits at index 0 under
// both doors, which shows that the copying goes down through the levels.
TEST(UtilsTest, CopyTransformsPairsChildrenByIndexOrName) {
    sky::Engine engine;
    auto* car = sky::SceneObject::Create("car");
    auto* wheel = sky::SceneObject::Create("wheel", car);
    auto* door = sky::SceneObject::Create("door", car);
    auto* handle = sky::SceneObject::Create("handle", door);
    sky::SceneObject::Create("spoiler", car); // no partner: skipped
    car->transform().SetLocalPosition({1, 2, 3});
    wheel->transform().SetLocalScale({2, 2, 2});
    door->transform().SetLocalEulerAngles({0, 90, 0});
    handle->transform().SetLocalPosition({0, 0, 5});

    auto* robot = sky::SceneObject::Create("robot");
    auto* rDoor = sky::SceneObject::Create("door", robot); // other order than the car's
    auto* rWheel = sky::SceneObject::Create("wheel", robot);
    auto* rHandle = sky::SceneObject::Create("handle", rDoor);

    Utils::CopyTransforms(car->transform(), robot->transform());
    EXPECT_EQ(robot->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(rWheel->transform().localScale(), Vector3(2, 2, 2));
    // The door is at index 0, where the car has its wheel. A scale still at 1 proves that the
    // wheel's values were not copied by position alone.
    EXPECT_EQ(rDoor->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(rDoor->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(rHandle->transform().localPosition(), Vector3(0, 0, 5));
    // Still two children: the spoiler without a partner was not added to the robot.
    EXPECT_EQ(robot->transform().childCount(), 2);
}

TEST(BaseListScriptableTest, ListOperationsAndOutOfRangeIndex) {
    BaseListScriptable<int> list;
    list.Add(4);
    list.Add(7);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1), 7);
    EXPECT_THROW(list.Item(2), std::out_of_range);
    EXPECT_THROW(list.Item(-1), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);

    BaseListScriptable<int> noList;
    // With no storage behind the list, Add and Clear do nothing, Count is 0 and reading an index
    // throws as it does for an empty list.
    noList.m_Details.reset();
    noList.Add(1);
    noList.Clear();
    EXPECT_EQ(noList.Count(), 0);
    EXPECT_THROW(noList.Item(0), std::out_of_range);
}

TEST(GameManagerTest, InstanceIsTheRegisteredOrFirstFoundManager) {
    sky::Engine engine;
    EXPECT_EQ(GameManager::Instance(), nullptr);
    auto* first = sky::SceneObject::Create("gm1")->AddComponent<GameManager>();
    auto* second = sky::SceneObject::Create("gm2")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), first);
    // After the first manager has been destroyed, the next call has to find the remaining one
    // instead of returning a stale pointer.
    sky::Destroy(first->sceneObject());
    engine.Frame(0.02f);
    EXPECT_EQ(GameManager::Instance(), second);
}

// Counts every Awake, including that of a copy which is about to destroy itself, and then passes
// on to the base, whose Awake deals with registration.
struct AudioHub : Singleton<AudioHub> {
    static int created;
    void Awake() override {
        ++created;
        Singleton<AudioHub>::Awake();
    }
};
int AudioHub::created = 0;

// The default gain of 0 differs from the template's 0.25, so the value tells which way the object
// was made.
struct Radio : Singleton<Radio> {
    float gain = 0;
};

TEST(SingletonTest, MadeOnFirstAskKeptAcrossLoadsAndGoneAfterDestruction) {
    sky::Engine::RegisterScene("SingletonTestEmpty", [] {});
    // The counter is static and would carry over if the test were repeated in the same process.
    AudioHub::created = 0;
    sky::Engine engine;
    AudioHub* hub = AudioHub::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->sceneObject()->name(), "(singleton) AudioHub");
    EXPECT_EQ(AudioHub::Instance(), hub);

    // A later copy destroys itself without ending the registered one.
    sky::Ref<sky::SceneObject> copy =
        sky::SceneObject::Create("copy")->AddComponent<AudioHub>()->sceneObject();
    engine.Frame(0.02f);
    EXPECT_FALSE(copy);
    EXPECT_EQ(AudioHub::Instance(), hub);

    engine.LoadScene("SingletonTestEmpty");
    EXPECT_EQ(AudioHub::Instance(), hub);
    // One for the hub and one for the copy; the scene load and the repeated Instance calls made no
    // further object.
    EXPECT_EQ(AudioHub::created, 2);

    sky::Destroy(hub->sceneObject());
    engine.Frame(0.02f);
    // Once the registered instance has been destroyed, asking again gives null and does not create
    // a replacement.
    EXPECT_EQ(AudioHub::Instance(), nullptr);
    EXPECT_FALSE(AudioHub::InstanceExists());
}

// Instance uses the template registered under the type's name when there is one, and the object
// still gets the usual "(singleton)" name.
TEST(SingletonTest, MadeFromTheTemplateNamedAfterTheType) {
    sky::Engine::RegisterTemplate("Radio",
                                  [](sky::SceneObject& o) { o.AddComponent<Radio>()->gain = 0.25f; });
    sky::Engine engine;
    Radio* radio = Radio::Instance();
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->gain, 0.25f);
    EXPECT_EQ(radio->sceneObject()->name(), "(singleton) Radio");
}

} // namespace
