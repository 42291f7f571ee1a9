/*
 * Checks where screen markers stand and when they show, using the real HUD, a camera and a hero.
 * Each test places targets in the world, attaches markers to them through the mark manager and
 * runs frames, during which the markers are moved and faded. Positions are read back from screen
 * to viewport units and compared with a border 0.1 inside the screen. Visibility is read from the
 * alpha of the marker's canvas group and depends on distance, on the target being active and on an
 * open dialog.
 */
#include "FrontendFixture.h"

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "content/ui/GameInterface.h"
#include "content/ui/Hud.h"
#include "frontend/UIGame.h"
#include "frontend/UIMarkManager.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"

using sky::SceneObject;
using sky::Vector3;

namespace {

// The HUD's screen markers seen through a camera at the origin looking along +Z, with the hero at the
// origin too.
class ScreenMarksTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        auto* cameraObject = SceneObject::Create("GameCamera");
        camera = cameraObject->AddComponent<sky::Camera>();
        hero = SceneObject::Create("Hero")->AddComponent<HitEntity>();
        interactions = SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
        interactions->SetPlayer(hero);
        // Building the HUD brings the mark manager into the scene, so Instance is read after it.
        // The manager is then given this test's camera before the first frames run.
        content::BuildHud(content::BuildGameInterface(canvasObject), SceneObject::Create("Follow"));
        marks = UIMarkManager::Instance();
        marks->m_Camera = camera;
        Frames();
    }
    SceneObject* Target(const Vector3& at) {
        SceneObject* o = SceneObject::Create("Target");
        o->transform().SetPosition(at);
        return o;
    }
    // Where a marker stands, in viewport units.
    sky::Vector2 Viewport(const MarkContainer& mark) const {
        const Vector3 v = camera->ScreenToViewportPoint(mark.mark->transform().position());
        return {v.x, v.y};
    }
    static float Alpha(const MarkContainer& mark) { return mark.mark->m_CanvasGroup->alpha(); }

    sky::Camera* camera = nullptr;
    HitEntity* hero = nullptr;
    PlayerInteractionsManager* interactions = nullptr;
    UIMarkManager* marks = nullptr;
};

TEST_F(ScreenMarksTest, MarkersStandAtTheirTargetOrOnTheMarginTowardIt) {
    struct Case {
        const char* name;
        Vector3 target; // viewport x, y and depth in front; a negative depth places the target behind
        sky::Vector2 expected;
    };
    // Outside the border a marker slides along the line from the screen centre to its target
    // instead of being clamped on each axis. For the last case the offset from the centre is (0.8,
    // 0.4); cutting x to 0.4 halves both, giving (0.9, 0.7), where a clamp would give (0.9, 0.9).
    const Case cases[] = {
        {"inside", {0.3f, 0.7f, 20.0f}, {0.3f, 0.7f}},
        {"margin edge", {0.9f, 0.5f, 20.0f}, {0.9f, 0.5f}},
        {"right", {0.95f, 0.5f, 20.0f}, {0.9f, 0.5f}},
        {"left", {0.02f, 0.5f, 20.0f}, {0.1f, 0.5f}},
        {"top", {0.5f, 0.97f, 20.0f}, {0.5f, 0.9f}},
        {"bottom", {0.5f, 0.03f, 20.0f}, {0.5f, 0.1f}},
        {"far up and right", {0.95f, 0.95f, 20.0f}, {0.9f, 0.9f}},
        {"right, on the line from the centre", {1.3f, 0.9f, 20.0f}, {0.9f, 0.7f}},
    };
    for (const Case& c : cases) {
        // The viewport point is turned into a world position first, so the marker has to project
        // it back to the same place.
        auto mark = marks->AddDinamicMark(Target(camera->ViewportToWorldPoint(c.target)), "Enemy");
        mark->offset = Vector3(0.0f); // the target's own point
        Frames();
        EXPECT_EQ(Alpha(*mark), 1.0f) << c.name;
        EXPECT_NEAR(Viewport(*mark).x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(Viewport(*mark).y, c.expected.y, 1e-3f) << c.name;
        // Removed before the next case, so that one marker is under test at a time.
        marks->RemoveDinamicMarks(mark);
    }
}

TEST_F(ScreenMarksTest, TheTypeOffsetIsAddedBeforeProjection) {
    // "Target" marks stand 2.2 m above their target.
    auto mark = marks->AddDinamicMark(Target({1.0f, 0.0f, 15.0f}), "Target");
    Frames();
    // The expected point is the raised position projected as a whole. An offset applied on the
    // screen after projection would not shrink with depth and would miss it.
    const Vector3 expected = camera->WorldToViewportPoint({1.0f, 2.2f, 15.0f});
    EXPECT_NEAR(Viewport(*mark).x, expected.x, 1e-4f);
    EXPECT_NEAR(Viewport(*mark).y, expected.y, 1e-4f);
    EXPECT_EQ(mark->offset, Vector3(0.0f, 2.2f, 0.0f));
}

TEST_F(ScreenMarksTest, TargetsBehindTheCameraArePushedToTheBorderOnTheirSide) {
    struct Case {
        const char* name;
        Vector3 target;
        sky::Vector2 expected;
    };
    // A perspective divide by a negative depth mirrors the point, so a target on the left would
    // land on the right; the markers must keep the side the target is really on. A target straight
    // behind has no side and goes to the middle of the bottom border.
    const Case cases[] = {
        {"behind and left", {-10.0f, 0.0f, -10.0f}, {0.1f, 0.5f}},
        {"behind and right", {10.0f, 0.0f, -10.0f}, {0.9f, 0.5f}},
        {"behind and above", {0.0f, 10.0f, -10.0f}, {0.5f, 0.9f}},
        {"straight behind", {0.0f, 0.0f, -10.0f}, {0.5f, 0.1f}},
    };
    for (const Case& c : cases) {
        auto mark = marks->AddDinamicMark(Target(c.target), "Enemy");
        mark->offset = Vector3(0.0f);
        Frames();
        EXPECT_NEAR(Viewport(*mark).x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(Viewport(*mark).y, c.expected.y, 1e-3f) << c.name;
        marks->RemoveDinamicMarks(mark);
    }
}

TEST_F(ScreenMarksTest, TheQuestArrowHidesNearItsTargetAndReadsWholeMetres) {
    MarkContainer& arrow = *marks->m_StaticMark;
    // The distances below, 5, 25.7 and 5.7, lie on either side of this limit and need changing
    // along with it.
    ASSERT_EQ(arrow.MinDistanceView, 10.0f);
    marks->SetTargetStaticMark(Target({0.0f, 0.0f, 5.0f}));
    Frames();
    EXPECT_EQ(Alpha(arrow), 0.0f) << "closer than 10 m";
    // The label cuts the fraction off: 25.7 reads as 25, where rounding would give 26.
    arrow.Target()->transform().SetPosition({0.0f, 0.0f, 25.7f});
    Frames();
    EXPECT_EQ(Alpha(arrow), 1.0f);
    auto* view = dynamic_cast<UIMarkView*>(arrow.mark.Get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_DistanceLabel->text, "25 M");
    // The hero's distance counts: he walks up to it.
    hero->transform().SetPosition({0.0f, 0.0f, 20.0f});
    // From the hero at 20 to the target at 25.7 there are 5.7 m left, below the limit, although
    // the camera has not moved and is still 25.7 m away.
    Frames();
    EXPECT_EQ(Alpha(arrow), 0.0f);
    marks->SetTargetStaticMark(nullptr);
    Frames();
    EXPECT_EQ(Alpha(arrow), 0.0f) << "no target counts as distance 0";
}

TEST_F(ScreenMarksTest, HideDistancesOfDynamicMarkers) {
    auto near = marks->AddDinamicMark(Target({0.0f, 0.0f, 2.0f}), "Target"); // hides within 3 m
    auto never = marks->AddDinamicMark(Target({0.0f, 0.0f, 1.0f}), "Enemy"); // hide distance 0
    auto untargeted = marks->AddDinamicMark(nullptr, "Item");
    auto asleep = marks->AddDinamicMark(Target({0.0f, 0.0f, 30.0f}), "Vehicle");
    // An inactive target hides its marker even at 30 m, and the marker returns once the target is
    // active again.
    asleep->Target()->SetActive(false);
    Frames();
    EXPECT_EQ(Alpha(*near), 0.0f);
    EXPECT_EQ(Alpha(*never), 1.0f);
    EXPECT_EQ(Alpha(*untargeted), 0.0f);
    EXPECT_EQ(Alpha(*asleep), 0.0f);
    // At 4 m the target is past the 3 m limit of its type. The other two markers get a target and
    // an active target, so all the reasons for hiding are lifted before the same frames.
    near->Target()->transform().SetPosition({0.0f, 0.0f, 4.0f});
    untargeted->SetTarget(Target({0.0f, 0.0f, 30.0f}));
    asleep->Target()->SetActive(true);
    Frames();
    EXPECT_EQ(Alpha(*near), 1.0f);
    EXPECT_EQ(Alpha(*untargeted), 1.0f);
    EXPECT_EQ(Alpha(*asleep), 1.0f);
}

TEST_F(ScreenMarksTest, AnOpenDialogHidesEveryMarker) {
    // A new scene object is active, so the dialog counts as open from the first frame. Both
    // targets are far enough away to show, which leaves the dialog as the reason for the zero
    // alpha.
    SceneObject* dialog = SceneObject::Create("Dialog");
    marks->m_DialogWindow = dialog;
    marks->SetTargetStaticMark(Target({0.0f, 0.0f, 40.0f}));
    auto mark = marks->AddDinamicMark(Target({0.0f, 0.0f, 30.0f}), "Enemy");
    Frames();
    EXPECT_EQ(Alpha(*mark), 0.0f);
    EXPECT_EQ(Alpha(*marks->m_StaticMark), 0.0f);
    dialog->SetActive(false);
    Frames();
    EXPECT_EQ(Alpha(*mark), 1.0f);
    EXPECT_EQ(Alpha(*marks->m_StaticMark), 1.0f);
}

TEST_F(ScreenMarksTest, RemovingTwiceAndUnknownTypesChangeNothing) {
    auto mark = marks->AddDinamicMark(Target({0.0f, 0.0f, 30.0f}), "Enemy");
    // The reference follows the view's lifetime and turns false once the view is destroyed, which
    // is checked after the frame.
    sky::Ref<SceneObject> view = mark->mark->sceneObject();
    ASSERT_EQ(marks->m_DinamicMarks.size(), 1u);
    marks->RemoveDinamicMarks(mark);
    // The first call clears the target, while the list entry stays until a frame runs; the second
    // call therefore meets a container that is already emptied.
    marks->RemoveDinamicMarks(mark);
    EXPECT_EQ(mark->Target(), nullptr);
    Frames();
    EXPECT_TRUE(marks->m_DinamicMarks.empty()) << "the empty entry is dropped within the frame";
    EXPECT_FALSE(view);

    // Capturing starts here, so the search covers just the messages of the failed request.
    sky::LogCapture capture;
    EXPECT_EQ(marks->AddDinamicMark(Target({0.0f, 0.0f, 30.0f}), "NoSuchType"), nullptr);
    EXPECT_TRUE(
        capture.Contains(sky::LogLevel::Error, "UIMarkManager: no mark type NoSuchType in the mark list"));
    EXPECT_TRUE(marks->m_DinamicMarks.empty());
    // The two lookups fail differently: the index lookup returns -1, which a caller has to test
    // for, and the mark lookup throws.
    EXPECT_EQ(marks->m_MarksData->GetIndexByType("NoSuchType"), -1);
    EXPECT_THROW(marks->m_MarksData->GetMarkByType("NoSuchType"), std::invalid_argument);
}

TEST_F(ScreenMarksTest, WithoutTheInteractionsManagerDistancesStartAtTheViewCentre) {
    // With the manager gone the hero's position can't be asked for, and the distance falls back to
    // a point in front of the camera.
    sky::Destroy(interactions->sceneObject());
    Frames();
    camera->transform().SetPosition({0.0f, 0.0f, -40.0f});
    MarkContainer probe;
    probe.SetTarget(Target({0.0f, 0.0f, 0.0f}));
    // The camera is 40 m from the target and the starting point lies 0.5 m in front of it, which
    // leaves 39.5.
    EXPECT_NEAR(marks->GetDistance(probe), 39.5f, 1e-4f);
    probe.SetTarget(nullptr);
    EXPECT_EQ(marks->GetDistance(probe), 0.0f);
}

} // namespace
