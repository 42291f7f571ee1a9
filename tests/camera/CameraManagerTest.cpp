/*
 * Checks the camera director: which mode is current, in what order that mode is called within a
 * frame, and how the camera travels from one mode's pose to the next. The fixture builds a
 * GameCamera root with two modes and a camera below it, and wakes the director last. The test
 * modes append their calls to a shared log and aim for a fixed pose, which lets a test tell a
 * blend still on its way from one that has arrived. Game time moves when a test calls Frame.
 */
#include "camera/CameraManager.h"
#include "camera/CameraInstance.h"
#include "camera/EmptyCameraMode.h"
#include "camera/ThirdPersonConfig.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sky;

namespace {

std::vector<std::string> g_calls;

// A mode that puts the camera at a fixed pose after the updates, and records the director's calls.
class PoseMode : public CameraMode {
public:
    PoseMode(Modes::Type type, Vector3 pos, Vector3 euler, float fov)
        : pose{pos}, rotation(Quat::Euler(euler)), fieldOfView(fov), m_type(type) {}
    Modes::Type Type() const override { return m_type; }
    // The config is looked up here, and Init runs when the mode is activated, not when it is
    // registered. A Config component therefore has to be on the object before SetMode.
    void Init() override {
        CameraMode::Init();
        config = GetComponent<Config>();
        Log("Init");
    }
    void OnActivate() override { Log("OnActivate"); }
    void OnDeactivate() override { Log("OnDeactivate"); }
    void SetCameraTarget(Transform* target) override {
        CameraMode::SetCameraTarget(target);
        Log("SetCameraTarget");
    }
    void Reset() override { Log("Reset"); }
    // The base call has to stay: the configuration test relies on the mode's updates to advance
    // its blend, and the other per-frame methods here do not call their base.
    void GameUpdate() override {
        CameraMode::GameUpdate();
        Log("GameUpdate");
    }
    void FixedStepUpdate() override { Log("FixedStepUpdate"); }
    void PostUpdate() override {
        Log("PostUpdate");
        ViewCamera->transform().SetPositionAndRotation(pose, rotation);
        ViewCamera->fieldOfView = fieldOfView;
    }
    void Log(const std::string& what) { g_calls.push_back(sceneObject()->name() + "." + what); }

    Vector3 pose;
    Quaternion rotation;
    float fieldOfView;

private:
    Modes::Type m_type;
};

// Records when an ordinary component runs relative to the director.
struct Probe : Component {
    void Update() override { g_calls.push_back("probe.Update"); }
    void LateUpdate() override { g_calls.push_back("probe.LateUpdate"); }
};

class CameraManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        Assets::SetText("Config/ThirdPersonConfigBIG", "");
        probe = SceneObject::Create("probe")->AddComponent<Probe>();
        target = SceneObject::Create("hero");
        target->transform().SetPosition({0, 0, 10});
        root = SceneObject::Create("GameCamera");
        walk = AddMode("Walk", Modes::Type::ThirdPerson, {0, 2, -5}, {10, 0, 0}, 60);
        drive = AddMode("Drive", Modes::Type::ThirdPersonVehicle, {20, 6, -10}, {25, 90, 0}, 75);
        cameraObject = SceneObject::Create("Camera", root);
        // Wake-up runs on activation and reads the start mode and the target, so the object stays
        // inactive until both are set. Activating it earlier would start the director without
        // them.
        cameraObject->SetActive(false);
        camera = cameraObject->AddComponent<Camera>();
        director = cameraObject->AddComponent<CameraManager>();
        director->ActivateModeOnStart = walk;
        director->CameraTarget = target;
        g_calls.clear();
        cameraObject->SetActive(true);
    }
    void TearDown() override { Assets::ClearTexts(); }

    // The mode becomes a child of GameCamera. Modes present there at wake-up are registered by the
    // director; one added later needs RegisterMode, or can be passed to SetMode by pointer.
    PoseMode* AddMode(const std::string& name, Modes::Type type, Vector3 pos, Vector3 euler, float fov) {
        auto* o = SceneObject::Create(name, root);
        return o->AddComponent<PoseMode>(type, pos, euler, fov);
    }

    bool AtPose(const PoseMode& m) const {
        auto& t = camera->transform();
        return Vec3::Distance(t.position(), m.pose) < 1e-3f && Quat::Angle(t.rotation(), m.rotation) < 0.1f &&
               std::fabs(camera->fieldOfView - m.fieldOfView) < 1e-3f;
    }

    // Frames of 1/60 s until the blend ends; the game time it took. The blend stops once it is within its
    // arrival tolerance; the frame after it the mode's own pose shows.
    float RunBlend(float limit = 3.0f) {
        float elapsed = 0.0f;
        // The limit ends the loop if a blend does not finish, so a test fails on its checks
        // instead of hanging. The frame after the loop is not part of the returned time.
        while (director->IsInTransition() && elapsed < limit) {
            engine.Frame(1.0f / 60.0f);
            elapsed += 1.0f / 60.0f;
        }
        engine.Frame(1.0f / 60.0f);
        return elapsed;
    }

    Engine engine;
    Probe* probe = nullptr;
    SceneObject* target = nullptr;
    SceneObject* root = nullptr;
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    CameraManager* director = nullptr;
    PoseMode* walk = nullptr;
    PoseMode* drive = nullptr;
};

} // namespace

TEST_F(CameraManagerTest, WakeUpRegistersTheModesAndStartsTheStartModeWithoutABlend) {
    EXPECT_EQ(CameraManager::Instance(), director);
    EXPECT_EQ(director->GetCurrentCameraMode(), walk);
    EXPECT_EQ(director->GetCameraModeByType(Modes::Type::ThirdPersonVehicle), drive);
    EXPECT_TRUE(walk->sceneObject()->activeSelf());
    EXPECT_FALSE(drive->sceneObject()->activeSelf());
    EXPECT_FALSE(director->IsInTransition());
    // The target comes first, so a mode has it in Init. Drive is registered too but logs nothing:
    // its calls wait until it is activated.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Walk.SetCameraTarget", "Walk.Init", "Walk.OnActivate",
                                                 "Walk.Reset"}));
    EXPECT_EQ(walk->Target.Get(), target);
    EXPECT_EQ(walk->ViewCamera.Get(), camera);
    EXPECT_FLOAT_EQ(walk->targetDistance, 10.0f); // camera at the origin until the first placement

    g_calls.clear();
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(AtPose(*walk));
}

TEST_F(CameraManagerTest, DirectorUpdatesFirstAndPlacesTheCameraLast) {
    g_calls.clear();
    engine.Frame(0.02f);
    // The probe was made before the director, yet the mode's update runs before it and its placement after.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Walk.FixedStepUpdate", "Walk.GameUpdate", "probe.Update",
                                                 "probe.LateUpdate", "Walk.PostUpdate"}));
}

TEST_F(CameraManagerTest, SwitchingToTheCurrentModeChangesNothing) {
    director->SetMode(drive, true);
    RunBlend();
    g_calls.clear();
    // Drive was entered with the fast flag. Asking for it again without the flag does nothing, so
    // FastTranslation stays true, whether the mode is given by pointer or by type.
    EXPECT_EQ(director->SetMode(drive, false), drive);
    EXPECT_EQ(director->SetMode(Modes::Type::ThirdPersonVehicle, false), drive);
    EXPECT_TRUE(director->FastTranslation);
    EXPECT_FALSE(director->IsInTransition());
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(CameraManagerTest, SwitchDeactivatesTheOldModeAndActivatesTheNewOne) {
    engine.Frame(1.0f / 60.0f);
    g_calls.clear();
    EXPECT_EQ(director->SetMode(Modes::Type::ThirdPersonVehicle), drive);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Walk.OnDeactivate", "Drive.SetCameraTarget", "Drive.Init",
                                                 "Drive.OnActivate", "Drive.Reset"}));
    EXPECT_FALSE(walk->sceneObject()->activeSelf());
    EXPECT_TRUE(drive->sceneObject()->activeSelf());
    EXPECT_TRUE(director->IsInTransition());
    EXPECT_FALSE(director->FastTranslation);
}

TEST_F(CameraManagerTest, BlendsEndWithinTheirMaximumTime) {
    struct Case {
        bool fast;
        float speed, timeMax;
    };
    for (auto [fast, speed, timeMax] : {Case{false, 0.5f, 1.0f}, Case{true, 0.2f, 0.5f}}) {
        SCOPED_TRACE(fast);
        // In the first round Walk is already current and this changes nothing; RunBlend then still
        // runs the one frame that places the camera. In the second round the camera blends back
        // from Drive.
        director->SetMode(walk);
        RunBlend();
        ASSERT_TRUE(AtPose(*walk));
        int finished = 0;
        auto id = director->RegisterTransitionCallback([&] { ++finished; });

        director->SetMode(drive, fast);
        EXPECT_FLOAT_EQ(director->TransitionSpeed(), speed);
        EXPECT_FLOAT_EQ(director->TransitionTimeMax(), timeMax);
        engine.Frame(1.0f / 60.0f);
        EXPECT_FALSE(AtPose(*walk)); // on the way, not jumped
        EXPECT_FALSE(AtPose(*drive));
        // The frame stepped by hand above belongs to the blend, so it is added to what RunBlend
        // measures. The margin of 1e-4 covers rounding in the sum.
        float elapsed = 1.0f / 60.0f + RunBlend();
        EXPECT_LE(elapsed, timeMax + 1e-4f);
        EXPECT_TRUE(AtPose(*drive));
        EXPECT_EQ(finished, 1);
        // The callback holds a reference to finished, which ends with this round. Left registered,
        // it would be called by the next round's blend back to Walk and write to a dead variable.
        director->UnregisterTransitionCallback(id);
    }
}

TEST_F(CameraManagerTest, PausedFramesHoldTheBlendedPose) {
    director->SetMode(drive);
    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0f / 60.0f);
    const Vector3 heldPos = camera->transform().position();
    const float heldFov = camera->fieldOfView;

    Time::SetTimeScale(0.0f);
    g_calls.clear();
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0f / 60.0f);
    // The comparison is exact because a paused frame must not move the camera at all. GameUpdate
    // still runs in each of the 30 frames, while PostUpdate is left out.
    EXPECT_EQ(camera->transform().position(), heldPos);
    EXPECT_EQ(camera->fieldOfView, heldFov);
    EXPECT_TRUE(director->IsInTransition());
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Drive.PostUpdate"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Drive.GameUpdate"), 30);

    Time::SetTimeScale(1.0f);
    engine.Frame(1.0f / 60.0f);
    EXPECT_LT(Vec3::Distance(camera->transform().position(), heldPos), 1.0f); // goes on from there
    EXPECT_FALSE(AtPose(*drive));
    RunBlend();
    EXPECT_TRUE(AtPose(*drive));
}

TEST_F(CameraManagerTest, SwitchingBackMidBlendRestartsFromTheCurrentPose) {
    engine.Frame(1.0f / 60.0f);
    director->SetMode(drive);
    for (int i = 0; i < 15; ++i)
        engine.Frame(1.0f / 60.0f);
    const Vector3 midway = camera->transform().position();
    // Makes sure that the blend is well away from Walk before it turns round. The two poses differ
    // by 20, 4 and 5, so they lie 21 apart.
    ASSERT_GT(Vec3::Distance(midway, walk->pose), 1.0f);

    director->SetMode(walk);
    engine.Frame(1.0f / 60.0f);
    // One frame after the switch the camera is still near where it was: the new blend begins at
    // the pose shown, not at Drive's.
    EXPECT_LT(Vec3::Distance(camera->transform().position(), midway), 1.0f);
    float elapsed = RunBlend();
    EXPECT_LE(elapsed, 1.0f + 1e-4f);
    EXPECT_TRUE(AtPose(*walk));
}

TEST_F(CameraManagerTest, UnregisteredTypesFailWithTheDirectorsMessage) {
    try {
        director->SetMode(Modes::Type::Fly);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Camera Manager not contains moode for 'Fly' mode type.");
    }
    EXPECT_THROW(director->SetDefaultConfiguration(Modes::Type::Dead, "Default"), std::out_of_range);
    EXPECT_EQ(director->GetCurrentCameraMode(), walk);

    // Twin has the type that Walk is registered under, and a type can hold one mode, so
    // registering it throws.
    auto* twin = AddMode("Twin", Modes::Type::ThirdPerson, {}, {}, 60);
    EXPECT_THROW(director->RegisterMode(twin), std::invalid_argument);

    director->SetDefaultConfiguration(Modes::Type::ThirdPersonVehicle, "Tank");
    EXPECT_EQ(drive->DefaultConfiguration, "Tank");
}

TEST_F(CameraManagerTest, FrustumTestAcceptsPointsWithinTheBoxTolerance) {
    camera->transform().SetPositionAndRotation(Vec3::zero, Quat::Identity());
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 100.0f;
    const auto planes = FrustumMath::CalculateFrustumPlanes(*camera);
    // The plane normals point into the view, so subtracting one moves a point outwards.
    const Plane& left = planes[0];
    // A point on the left side plane, halfway to the far plane, pushed outwards along the plane's normal.
    const Vector3 onLeft = left.ClosestPointOnPlane({-30, 0, 50});
    struct Case {
        const char* name;
        Vector3 point;
        bool visible;
    };
    // The far plane at 100 brackets the tolerance: 0.04 beyond it passes, 0.06 does not. With the
    // near plane at 0.3, a point at 0.26 is 0.04 out and passes, one at 0.2 is 0.1 out and fails.
    // Against a slanted side a box reaches further than its half size, so the failing point there
    // lies 0.5 out.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"just beyond the far plane", {0, 0, 100.04f}, true},
        {"beyond the far plane", {0, 0, 100.06f}, false},
        {"just before the near plane", {0, 0, 0.26f}, true},
        {"well before the near plane", {0, 0, 0.2f}, false},
        {"just outside the side", onLeft - left.normal * 0.04f, true},
        {"outside the side", onLeft - left.normal * 0.5f, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(director->IsInCameraFrustrum(c.point), c.visible) << c.name;
}

TEST_F(CameraManagerTest, TargetGoesToTheCurrentModeAndToModesActivatedLater) {
    auto* car = SceneObject::Create("car");
    director->SetCameraTarget(&car->transform());
    EXPECT_EQ(walk->Target.Get(), car);
    // An inactive mode is not told about a new target; the director keeps it and hands it over on
    // activation.
    EXPECT_EQ(drive->Target.Get(), nullptr);
    director->SetMode(drive);
    EXPECT_EQ(drive->Target.Get(), car);
    EXPECT_EQ(director->CameraTarget.Get(), car);
}

TEST_F(CameraManagerTest, CameraStatusShowsAndHidesTheCameraObject) {
    auto* other = SceneObject::Create("ViewOnly");
    auto* view = other->AddComponent<Camera>();
    // This camera sits on another object than the director, which shows that the status acts on
    // the object of ViewCamera.
    director->ViewCamera = view;
    director->SetCameraStatus(false);
    EXPECT_FALSE(other->activeSelf());
    director->SetCameraStatus(true);
    EXPECT_TRUE(other->activeSelf());
}

TEST_F(CameraManagerTest, UnregisteredPooledCopyCanBeCurrentAndOutliveNothing) {
    auto* elsewhere = SceneObject::Create("CutsceneMode");
    auto* copy =
        elsewhere->AddComponent<PoseMode>(Modes::Type::LookAt, Vector3(5, 5, 5), Vector3(0, 180, 0), 50);
    // SetMode by pointer takes a mode that was not registered, and does not register it either:
    // the lookup by its type still throws.
    EXPECT_EQ(director->SetMode(copy), copy);
    EXPECT_THROW(director->GetCameraModeByType(Modes::Type::LookAt), std::out_of_range);
    RunBlend();
    EXPECT_TRUE(AtPose(*copy));

    // The copy goes away while current: the director holds no mode and the frames go on.
    Destroy(elsewhere);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(director->GetCurrentCameraMode(), nullptr);
    engine.Frame(1.0f / 60.0f);
    director->ResetCameraMode();
    EXPECT_EQ(director->GetCurrentCameraMode(), walk);
}

TEST_F(CameraManagerTest, ModeUpdatesDriveItsConfigurationBlend) {
    auto* tuned = AddMode("Tuned", Modes::Type::ThirdPersonBig, {0, 1, 0}, {}, 60);
    auto* config = tuned->sceneObject()->AddComponent<ThirdPersonConfigBIG>();
    director->RegisterMode(tuned);
    director->SetMode(tuned);
    EXPECT_EQ(tuned->Configuration(), config);
    tuned->SetCameraConfigMode("Aim");
    tuned->SetCameraConfigMode("Nowhere"); // ignored
    engine.Frame(0.125f);
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 47.5f);
    EXPECT_EQ(config->GetCurrentMode(), "Aim");

    // A configuration asking for the orthographic view switches the camera to it.
    tuned->EnableLiveGUI = true;
    config->SetBool("Aim", "Orthographic", true);
    // The live flag was set on the mode and the orthographic flag on the configuration. Both take
    // effect through the mode's update, so a frame has to run before the checks.
    engine.Frame(0.125f);
    EXPECT_TRUE(config->LiveGUIEnabled());
    EXPECT_TRUE(tuned->IsOrthoCamera());
}

TEST_F(CameraManagerTest, OrthographicViewKeepsTheLookAtPoint) {
    engine.Frame(1.0f / 60.0f);
    camera->transform().SetPositionAndRotation({0, 0, 0}, Quat::Identity());
    // A point 8 in front of the camera gives an orthographic size of half that, 4, and a zoom
    // factor of 4 / (ln 4 + 1), about 1.68.
    walk->cameraTarget = {0, 0, 8};
    walk->EnableOrthoCamera(true);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.0f);
    EXPECT_FLOAT_EQ(walk->GetZoomFactor(), 4.0f / (std::log(4.0f) + 1.0f));
    // Changed in between, so the way back is seen to use the present size: 2 × 3 = 6 in front of
    // the point at z = 8 gives z = 2.
    camera->orthographicSize = 3.0f;
    walk->EnableOrthoCamera(false);
    EXPECT_FALSE(camera->orthographic);
    EXPECT_EQ(camera->transform().position(), Vector3(0, 0, 2)); // 2 × size in front of the point
}

TEST_F(CameraManagerTest, MissingTargetIsReplacedByADummy) {
    Engine::Get().Destroy(director);
    // Destroy takes effect with a frame; one of zero length lets that happen without moving game
    // time.
    engine.Frame(0.0f);
    // The capture has to exist before the new rig wakes, as the warning is logged during wake-up.
    // The rig has no modes below it, so there is none to start.
    LogCapture log;
    auto* rig = SceneObject::Create("Rig");
    auto* cam = SceneObject::Create("Cam", rig);
    cam->SetActive(false);
    auto* second = cam->AddComponent<CameraManager>();
    cam->SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Empty CameraTarget! Creating dummy one..."));
    ASSERT_TRUE(second->CameraTarget);
    EXPECT_EQ(second->CameraTarget->name(), "DummyTarget");
    EXPECT_EQ(second->GetCurrentCameraMode(), nullptr);
    EXPECT_EQ(CameraManager::Instance(), second);
    engine.Frame(1.0f / 60.0f); // nothing to run
}

TEST_F(CameraManagerTest, CameraRootAndOnDemandInstancesLiveUnderGameCamera) {
    EXPECT_EQ(CameraInstance::GetCameraRoot(), root);
    // The fixture's own Probe sits outside GameCamera and is not picked up, so a new one is made.
    // The later call finds this one, and its name argument has no effect.
    auto* made = CameraInstance::CreateInstance<Probe>("CameraInput");
    EXPECT_EQ(made->sceneObject()->parent(), root);
    EXPECT_EQ(made->sceneObject()->name(), "CameraInput");
    EXPECT_EQ(CameraInstance::CreateInstance<Probe>("Other"), made);
}

TEST_F(CameraManagerTest, EmptyModeTurnsToTheTargetOnceAndThenLeavesTheCameraAlone) {
    auto* o = SceneObject::Create("Empty", root);
    auto* empty = o->AddComponent<EmptyCameraMode>();
    o->AddComponent<EmptyConfig>();
    director->RegisterMode(empty);
    // Lets Walk place the camera at (0, 2, -5). The direction to the target at (0, 0, 10) is then
    // (0, -2, 15) before normalising, which differs from where Walk looks.
    engine.Frame(1.0f / 60.0f);
    director->SetMode(Modes::Type::None, true);
    const Vector3 toTarget = glm::normalize(target->transform().position() - camera->transform().position());
    // No frame has run since SetMode, so the turn must happen inside that call.
    EXPECT_NEAR(glm::length(camera->transform().forward() - toTarget), 0.0f, 1e-4f);
    EXPECT_EQ(empty->Configuration()->GetCurrentMode(), "Default");

    RunBlend();
    // A blend moves the camera while it lasts, so it must be over before the position is set by
    // hand. The next frame then has to leave that position exactly as it is.
    camera->transform().SetPosition({3, 3, 3});
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(camera->transform().position(), Vector3(3, 3, 3));
}
