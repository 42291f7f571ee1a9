/*
 * Builds the game interface with its HUD and checks the mini-map: camera and plane, following a
 * target, marks as icons or edge arrows, full-screen zoom and pan, touches, snapshots and the
 * way-point. Most tests change the scene or inject input and then run frames, because the map, its
 * marks and the touches are updated per frame. The followed object stays at the origin unless a
 * test moves it, so a mark's position also gives its distance from the map's centre. The way-point
 * tests add a traffic manager with a small hand-made road network.
 */
#include "FrontendFixture.h"

#include "character/HitEntity.h"
#include "character/PlayerManager.h"
#include "city/RoadMap.h"
#include "city/TrafficManager.h"
#include "content/ui/GameInterface.h"
#include "content/ui/Hud.h"
#include "foundation/SectorManager.h"
#include "frontend/MarkButton.h"
#include "frontend/MarkForMiniMap.h"
#include "frontend/MiniMap.h"
#include "frontend/MiniMapAuthoring.h"
#include "frontend/MiniMapInput.h"
#include "frontend/UIGame.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ImageFile.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "quests/MetroManager.h"

#include <filesystem>
#include <regex>

using sky::SceneObject;
using sky::Vector3;

namespace {

// A mark whose icon can be tapped, counting the taps.
class TappableMark : public MarkForMiniMap {
public:
    int clicks = 0;
    // The base call comes first because it draws the icon that MakeIconTappable then works on.
    void DrawIcon() override {
        MarkForMiniMap::DrawIcon();
        MakeIconTappable();
    }
    void MarckOnClick() override { ++clicks; }
};

// The HUD's mini-map over a 1 km city, following a stand-in for the hero.
class MiniMapTest : public FrontendTest {
protected:
    // The order matters: the HUD is given the object to follow, and MiniMap::Instance() and
    // FirstOpen are read after the HUD is built. The two frames let the new objects settle before
    // a test looks at them.
    void SetUp() override {
        FrontendTest::SetUp();
        follow = SceneObject::Create("Hero");
        ui = content::BuildGameInterface(canvasObject);
        content::BuildHud(ui, follow);
        map = MiniMap::Instance();
        hud = ui->PanelManager->FirstOpen.Get();
        Frames(2);
    }
    // The object is inactive while it is filled in, so the mark first becomes active with its
    // position and images already set. With arrow false, ArrowImage keeps its default.
    template <class Mark = MarkForMiniMap> Mark* Marked(const Vector3& at, bool arrow = true) {
        SceneObject* o = SceneObject::Create("Marked");
        o->SetActive(false);
        o->transform().SetPosition(at);
        auto* mark = o->AddComponent<Mark>();
        mark->IconImage = "Icon";
        if (arrow) mark->ArrowImage = "Arrow";
        o->SetActive(true);
        return mark;
    }
    // Drops the height, since the map follows its target on the ground plane and stays at y = 0.
    static Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }
    sky::Camera* MapCamera() const { return map->MiniMapCamera.Get(); }

    SceneObject* follow = nullptr;
    Game::UI::UIGame* ui = nullptr;
    MiniMap* map = nullptr;
    SceneObject* hud = nullptr;
};

TEST_F(MiniMapTest, SetUpLooksDownOnAPlaneOfTheCityOnItsOwnLayer) {
    ASSERT_NE(map, nullptr);
    // The layer is looked up by name and compared with both constants, because marks and camera
    // must agree on it: the camera's mask has this single bit set, so an icon on another layer
    // would not be drawn.
    const int layer = sky::LayerMask::NameToLayer("MiniMap");
    EXPECT_EQ(layer, MarkForMiniMap::MMLayer);
    EXPECT_EQ(MiniMap::miniMapLayerNumber, layer);
    EXPECT_EQ(MapCamera()->cullingMask, 1 << layer);
    EXPECT_TRUE(MapCamera()->orthographic);
    EXPECT_EQ(MapCamera()->orthographicSize, 120.0f);
    EXPECT_FALSE(map->PlayerMark->activeSelf());

    SceneObject* plane = map->MapPlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->layer(), layer);
    EXPECT_EQ(plane->transform().position(), Vector3(0.0f, content::MiniMapDepth, 0.0f));
    EXPECT_EQ(plane->transform().localScale(), Vector3(100.0f, 0.1f, 100.0f));
    EXPECT_NEAR(plane->transform().eulerAngles().y, 180.0f, 1e-3f);
    auto material = plane->GetComponent<sky::Renderer>()->sharedMaterial();
    EXPECT_EQ(material->GetTexture("_MainTex"), map->MapTexture);
    EXPECT_EQ(material->color(), sky::Color(1.0f, 1.0f, 1.0f, 0.9f));
    EXPECT_EQ(material->GetColor("_SpecColor"), sky::Color(1.0f, 1.0f, 1.0f, 0.9f));
    EXPECT_EQ(material->GetColor("_Emission"), sky::Color(0.0f, 0.0f, 0.0f, 0.9f));
}

TEST_F(MiniMapTest, TheSmallMapFollowsItsTargetAndTurnsTheHeroArrowAndViewCone) {
    SceneObject* gameCamera = SceneObject::Create("GameCamera");
    gameCamera->transform().SetRotation(sky::Quat::Euler(15.0f, 45.0f, 0.0f));
    map->GameCamera = gameCamera;
    follow->transform().SetPositionAndRotation({30.0f, 5.0f, -40.0f}, sky::Quat::Euler(0.0f, 90.0f, 0.0f));
    Frames();
    EXPECT_EQ(map->transform().position(), Vector3(30.0f, 0.0f, -40.0f));
    // A turn to the right is a negative rotation about z on the screen: the hero's yaw of 90 gives
    // 360 - 90 = 270, and the camera's yaw of 45 gives 315 for the view cone. The camera's pitch
    // of 15 plays no part.
    EXPECT_NEAR(map->PlayerIcon->transform().localEulerAngles().z, 270.0f, 1e-3f);
    EXPECT_NEAR(map->VisibleAreaImage->transform().localEulerAngles().z, 315.0f, 1e-3f);

    // The vehicle while he drives, and back to the hero's body.
    SceneObject* car = SceneObject::Create("Car");
    car->transform().SetPosition({-200.0f, 0.0f, 10.0f});
    map->SetTarget(car);
    Frames();
    EXPECT_EQ(map->transform().position(), Vector3(-200.0f, 0.0f, 10.0f));
    // ResetTarget() finds the hero through the player manager, so the scene needs one whose player
    // sits on the followed object.
    auto* players = SceneObject::Create("Players")->AddComponent<PlayerManager>();
    players->SetPlayer(follow->AddComponent<HitEntity>());
    map->ResetTarget();
    EXPECT_EQ(map->Target.Get(), follow);
    // No frame has run since ResetTarget(), so the map is still at the car's position. Clearing
    // the target now means the hero's move to (1, 0, 1) must not pull it away.
    map->SetTarget(nullptr);
    follow->transform().SetPosition({1.0f, 0.0f, 1.0f});
    Frames();
    EXPECT_EQ(map->transform().position(), Vector3(-200.0f, 0.0f, 10.0f)) << "no target: the map stays";
}

// Beyond the visible circle (view size 120 - 13 = 107 m) a mark shows an arrow at the circle's edge
// instead of its icon.
TEST_F(MiniMapTest, MarksOutsideTheVisibleCircleShowAnEdgeArrow) {
    auto* mark = Marked({150.0f, 0.0f, 0.0f});
    Frames();
    ASSERT_TRUE(mark->drawedIcon && mark->drawedArrow);
    SceneObject* icon = mark->drawedIcon.Get();
    SceneObject* arrow = mark->drawedArrow.Get();
    EXPECT_EQ(mark->visibleRange, 107.0f);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_FALSE(icon->activeSelf());
    // The mark lies 150 m east, so the arrow sits on the same line from the centre, cut to 107 m.
    // The 90 degrees about x lay it flat for a camera looking down, and the 90 about y turn it
    // east.
    const Vector3 at = arrow->transform().position();
    EXPECT_NEAR(at.x, 107.0f, 1e-3f);
    EXPECT_NEAR(at.z, 0.0f, 1e-3f);
    EXPECT_EQ(at.y, mark->iconY);
    EXPECT_NEAR(arrow->transform().eulerAngles().x, 90.0f, 1e-2f);
    EXPECT_NEAR(arrow->transform().eulerAngles().y, 90.0f, 1e-2f) << "it points at the mark";
    EXPECT_EQ(icon->layer(), MarkForMiniMap::MMLayer);
    EXPECT_EQ(arrow->layer(), MarkForMiniMap::MMLayer);

    // 100 m is inside the 107 m circle, so the same two objects swap roles: the arrow hides and
    // the icon shows at the mark's own position.
    mark->transform().SetPosition({100.0f, 0.0f, 0.0f});
    Frames();
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(icon->transform().position(), Vector3(100.0f, mark->iconY, 0.0f));
    EXPECT_EQ(mark->iconY, 0.0f + content::MiniMapDepth + 1.0f);
}

TEST_F(MiniMapTest, AnArrowLimitedToARangeShowsOnlyWithinIt) {
    auto* mark = Marked({0.0f, 0.0f, 0.0f});
    mark->FullMapArrow = false;
    mark->NotFullMapVisibleRange = 300.0f;
    // 100 m is inside the circle, so the icon is used; 200 and 299 m lie between the circle and
    // the 300 m range and give an arrow; 350 m is past both and gives none.
    for (const auto& [distance, shown] :
         {std::pair{100.0f, false}, {200.0f, true}, {299.0f, true}, {350.0f, false}}) {
        mark->transform().SetPosition({0.0f, 0.0f, distance});
        Frames();
        // The pointer is tested first, so a mark whose arrow has not been drawn counts as showing
        // none.
        EXPECT_EQ(mark->drawedArrow && mark->drawedArrow->activeSelf(), shown) << distance;
    }
}

TEST_F(MiniMapTest, FullScreenIconsGrowWithTheViewAndShowNoArrows) {
    auto* mark = Marked({400.0f, 0.0f, 0.0f});
    Frames();
    ASSERT_TRUE(mark->drawedArrow->activeSelf());
    // The camera's size and the hero's mark change within this call, while the icons catch up on
    // the next frame. There the scale becomes 20 + 550 / 8 = 88.75.
    map->ChangeMapSize(true);
    EXPECT_TRUE(map->PlayerMark->activeSelf());
    EXPECT_EQ(MapCamera()->orthographicSize, 550.0f);
    Frames();
    EXPECT_FALSE(mark->drawedArrow->activeSelf());
    EXPECT_TRUE(mark->drawedIcon->activeSelf());
    EXPECT_NEAR(mark->drawedIcon->transform().localScale().x, 20.0f + 550.0f / 8.0f, 1e-3f);
    map->ChangeMapSize(false);
    Frames();
    EXPECT_FALSE(map->PlayerMark->activeSelf());
    EXPECT_EQ(mark->drawedIcon->transform().localScale().x, 20.0f);
}

TEST_F(MiniMapTest, AHiddenOrDestroyedMarkTakesItsIconsAlong) {
    auto* mark = Marked({150.0f, 0.0f, 0.0f});
    Frames();
    // Ref handles are held instead of raw pointers because they turn empty once the object is
    // destroyed, which is what the last two checks read.
    sky::Ref<SceneObject> icon = mark->drawedIcon.Get();
    sky::Ref<SceneObject> arrow = mark->drawedArrow.Get();
    mark->sceneObject()->SetActive(false);
    // Hiding takes effect on the sprite's alpha inside SetActive itself, so no frame is needed
    // before these checks.
    EXPECT_EQ(mark->drawedArrowSprite->color.a, 0.0f);
    mark->sceneObject()->SetActive(true);
    EXPECT_EQ(mark->drawedArrowSprite->color.a, 1.0f);
    sky::Destroy(mark->sceneObject());
    Frames(2);
    EXPECT_FALSE(icon);
    EXPECT_FALSE(arrow);
}

// Full screen, the zoom axis changes the view size within its limits and panning stops at the border;
// zooming out there slides the map back toward the centre.
TEST_F(MiniMapTest, TheFullMapZoomsWithinItsLimitsAndPansUpToItsBorder) {
    map->ChangeMapSize(true);
    // One unit of the zoom axis is 10 m of view size a frame, so -100 asks for 550 - 1000 and is
    // held at 250, and 500 asks for 250 + 5000 and is held at 1500.
    sky::VirtualInput::SetAxis(MiniMap::ZoomAxis, -100.0f);
    Frames();
    EXPECT_EQ(MapCamera()->orthographicSize, 250.0f) << "the closest view";
    sky::VirtualInput::SetAxis(MiniMap::ZoomAxis, 500.0f);
    Frames();
    EXPECT_EQ(MapCamera()->orthographicSize, 1500.0f) << "half the map's width plus 1000 m";
    sky::VirtualInput::SetAxis(MiniMap::ZoomAxis, 0.0f);

    // Size 1500 at the limit: no room to pan at all.
    sky::VirtualInput::SetAxis(MiniMap::HorizontalScrollAxis, -0.1f);
    Frames();
    EXPECT_EQ(map->transform().position(), Flat(follow->transform().position()));

    sky::VirtualInput::SetAxis(MiniMap::ZoomAxis, -100.0f);
    // Two frames are needed: the first takes 1500 down to 500, the second reaches the limit of
    // 250.
    Frames(2);
    sky::VirtualInput::SetAxis(MiniMap::ZoomAxis, 0.0f);
    ASSERT_EQ(MapCamera()->orthographicSize, 250.0f);
    // 0.1 x 2 x 250 = 50 m a frame to the east, until 1250 m from the centre.
    Frames(30);
    const Vector3 stopped = map->transform().position();
    // The border is 1500 - 250 = 1250 m, and 30 steps of 50 m would go 1500 m, so the map surely
    // gets there. The tolerance of one step allows for a stop just short of the border.
    EXPECT_NEAR(stopped.x, 1250.0f, 50.0f);
    EXPECT_LE(stopped.x, 1250.0f);
    sky::VirtualInput::SetAxis(MiniMap::HorizontalScrollAxis, 0.0f);
    sky::VirtualInput::SetAxis(MiniMap::VerticalScrollAxis, 0.0f);
    Frames();
    sky::VirtualInput::SetAxis(MiniMap::HorizontalScrollAxis, -0.1f);
    // The view grows from 250 to 280, so the border moves in from 1250 to 1220 m. The pan axis
    // still pushes east in the same frame, but the border wins and the map ends up 30 m closer to
    // the centre.
    sky::VirtualInput::SetAxis(MiniMap::ZoomAxis, 3.0f); // 30 m of zoom out
    Frames();
    EXPECT_NEAR(map->transform().position().x, stopped.x - 30.0f, 1e-3f) << "slid toward the centre";
    EXPECT_EQ(MapCamera()->orthographicSize, 280.0f);
}

TEST_F(MiniMapTest, TwoFingersPinchTheFullMapWithinItsZoomLimits) {
    SceneObject* panel = hud->FindDeep("FullMapPanel");
    // The zoom axis exists while this panel is active, so the panel comes on before the touches;
    // the last check sees the axis gone once it is off again.
    panel->SetActive(true);
    map->ChangeMapSize(true);
    Frames();
    const sky::Vector2 centre = panel->GetComponent<sky::RectTransform>()->screenRect().center();
    sky::Input::InjectTouchDown(0, centre - sky::Vector2(100.0f, 0.0f));
    sky::Input::InjectTouchDown(1, centre + sky::Vector2(100.0f, 0.0f));
    Frames(2);
    // Fingers closing in by 20 px a frame: 20 x 10 = 200 m of zoom out each frame, up to 1500.
    for (int i = 1; i <= 8; ++i) {
        // From 550 the view grows to 750, 950, 1150 and 1350 and meets the limit in the fifth
        // frame; the remaining frames show that it holds. The fingers end 20 px either side of the
        // centre, where the next loop picks them up.
        sky::Input::InjectTouchMove(0, centre - sky::Vector2(100.0f - 10.0f * static_cast<float>(i), 0.0f));
        sky::Input::InjectTouchMove(1, centre + sky::Vector2(100.0f - 10.0f * static_cast<float>(i), 0.0f));
        Frames();
    }
    EXPECT_EQ(MapCamera()->orthographicSize, 1500.0f);
    // Spreading them zooms back in, down to 250.
    for (int i = 1; i <= 10; ++i) {
        // Each step parts the fingers by 60 px, so 600 m of zoom in a frame: 1500, 900, 300, then
        // the limit of 250.
        sky::Input::InjectTouchMove(0, centre - sky::Vector2(20.0f + 30.0f * static_cast<float>(i), 0.0f));
        sky::Input::InjectTouchMove(1, centre + sky::Vector2(20.0f + 30.0f * static_cast<float>(i), 0.0f));
        Frames();
    }
    EXPECT_EQ(MapCamera()->orthographicSize, 250.0f);
    sky::Input::InjectTouchUp(1);
    // The finger left on the panel must not keep the last pinch value alive, or the map would go
    // on zooming by itself.
    Frames(2);
    EXPECT_EQ(sky::VirtualInput::GetAxis(MiniMap::ZoomAxis), 0.0f) << "one finger does not pinch";
    sky::Input::InjectTouchUp(0);
    panel->SetActive(false);
    EXPECT_FALSE(sky::VirtualInput::AxisExists(MiniMap::ZoomAxis));
}

// A tap on an icon with a collider reaches its mark; elsewhere it reaches nothing.
TEST_F(MiniMapTest, ATapOnATappableIconReachesItsHandler) {
    auto* mark = Marked<TappableMark>({50.0f, 0.0f, 60.0f}, false);
    Frames();
    ASSERT_NE(mark->drawedIcon->GetComponent<MarkButton>(), nullptr);
    EXPECT_EQ(mark->drawedIcon->GetComponent<sky::BoxCollider>()->size(), Vector3(2.0f, 2.0f, 0.01f));
    // An icon scale of 20 makes the 2-unit collider about 40 m wide, so a tap 2 m off in each
    // direction still hits, while the second tap, 100 m to the west, misses.
    map->MarkOnClick({52.0f, 0.0f, 58.0f});
    EXPECT_EQ(mark->clicks, 1);
    map->MarkOnClick({-50.0f, 0.0f, 60.0f});
    EXPECT_EQ(mark->clicks, 1);
}

// The small map's touch pad: the tap's offset from the map centre in metres, a drag that places no way-point
// but still taps the icon under the finger.
TEST_F(MiniMapTest, TheMapTouchPadTurnsTapsIntoOffsetsAndDragsPlaceNothing) {
    auto* pad = hud->FindDeep("MiniMapView")->GetComponent<TouchPadForUserMark>();
    const sky::Rect rect = pad->MainRect->screenRect();
    // The 320-unit map spans 240 m; a pixel is 1920 / screen width reference units across, 1080 / height up.
    const Vector3 offset = pad->TapOffset(rect.center() + sky::Vector2(40.0f, -20.0f));
    // The factors turn screen pixels into reference units, so the expected values hold at other
    // resolutions. At 1920 x 1080 both are 1 and the offset is 40 x 0.75 = 30 m east and 20 x 0.75
    // = 15 m south; screen height becomes world z.
    const float across = 1920.0f / static_cast<float>(sky::Screen::width());
    const float up = 1080.0f / static_cast<float>(sky::Screen::height());
    EXPECT_NEAR(offset.x, 40.0f * 240.0f / 320.0f * across, 1e-3f);
    EXPECT_NEAR(offset.z, -20.0f * 240.0f / 320.0f * up, 1e-3f);
    EXPECT_EQ(offset.y, 0.0f);

    auto* mark = Marked<TappableMark>({0.0f, 0.0f, 0.0f}, false);
    Frames();
    // The finger starts beside the icon and is lifted on the map's centre, where the mark stands,
    // so the click shows that the end of the drag counts and not its start.
    sky::Input::InjectTouchDown(0, rect.center() + sky::Vector2(-40.0f, 0.0f));
    Frames();
    sky::Input::InjectTouchMove(0, rect.center());
    Frames();
    sky::Input::InjectTouchUp(0);
    Frames(2);
    EXPECT_EQ(mark->clicks, 1);
    EXPECT_FALSE(map->UserMark->activeSelf()) << "a drag places no way-point";

    // 60 px is 45 m at 1920 x 1080, clear of the icon at the centre, so this tap places the
    // way-point and leaves the click count at 1.
    sky::Input::InjectTouchDown(0, rect.center() + sky::Vector2(60.0f, 60.0f));
    sky::Input::InjectTouchUp(0);
    Frames(3);
    EXPECT_TRUE(map->UserMark->activeSelf()) << "without traffic the tap point itself is used";
    EXPECT_EQ(mark->clicks, 1);
}

TEST_F(MiniMapTest, TheSnapshotToolPhotographsTheWorldRectangleIntoTheMapPicture) {
    const auto dir = std::filesystem::path(SKYLINE_TEST_TMP) / "frontend-map-snapshot";
    // Clears what an earlier run may have left, so the file found later comes from this one.
    std::filesystem::remove_all(dir);
    // Redirects the data path, so the picture is written to the test's own folder.
    sky::Device::Override("data-path", dir.string());
    auto* tool = map->WorldSpace->sceneObject()->GetComponent<SnapShotForMiniMap>();
    ASSERT_NE(tool, nullptr);
    tool->Width = 64;
    tool->Height = 32;
    const std::filesystem::path path = tool->CreateNewMinimapSnapshot();
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string name = path.stem().string();
    // The pattern pins the size, date and time parts of the name and leaves the middle part open.
    EXPECT_TRUE(
        std::regex_match(name, std::regex(R"(MapSnapshot_.*_64x32_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2})")))
        << name;
    EXPECT_EQ(map->MapTexture, name) << "the picture becomes the map's";
    auto image = sky::ImageFile::ReadPng(path.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 64);
    EXPECT_EQ(image->height(), 32);
    std::filesystem::remove_all(dir);

    // The tool sits on this object and goes with it, so the second half has to add a new tool
    // elsewhere.
    sky::Destroy(map->WorldSpace->sceneObject());
    Frames();
    try {
        tool = SceneObject::Create("Tool")->AddComponent<SnapShotForMiniMap>();
        tool->CreateNewMinimapSnapshot();
        // Reached if no exception comes; the handler below then has nothing to check, so the
        // failure is recorded here.
        ADD_FAILURE() << "a scene without a world rectangle has nothing to photograph";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not find world space!");
    }
}

// A small road network: the way-point snaps to the nearest road or sidewalk point.
class WaypointTest : public MiniMapTest {
protected:
    void SetUp() override {
        MiniMapTest::SetUp();
        SceneObject::Create("Sectors")->AddComponent<SectorManager>();
        SceneObject* trafficObject = SceneObject::Create("Traffic");
        // Kept inactive until both road maps are assigned, so the traffic manager finds them when
        // it starts.
        trafficObject->SetActive(false);
        traffic = trafficObject->AddComponent<TrafficManager>();
        traffic->m_RoadMapCars = Map({{30.0f, 0.5f, 0.0f}, {30.0f, 0.5f, 40.0f}});
        traffic->m_RoadMapPedestrian = Map({{-60.0f, 0.0f, 10.0f}});
        trafficObject->SetActive(true);
        // 32 frames of a third of a second are about 10.7 s of game time. If the assertion after
        // them fails, GoogleTest skips the test body, so no test runs on half-ready traffic.
        Frames(32, 1.0f / 3.0f); // the traffic's deferred set-up
        ASSERT_TRUE(traffic->Awaked());
    }
    // Inside this function map is the road map being filled and hides the fixture's mini-map of
    // the same name.
    static std::shared_ptr<RoadMap> Map(std::initializer_list<Vector3> points) {
        auto map = std::make_shared<RoadMap>();
        for (const Vector3& p : points) {
            RoadMapPoint point;
            point.Point = p;
            map->Add(point);
        }
        return map;
    }
    // LocateUserMark takes an offset from the map camera, so the camera's position is subtracted
    // from the world point. The returned position means something only while the way-point is
    // active; a tap that takes it away leaves nothing to read.
    Vector3 Tap(const Vector3& at) {
        map->LocateUserMark(at - MapCamera()->transform().position());
        return map->UserMark->transform().position();
    }
    TrafficManager* traffic = nullptr;
};

TEST_F(WaypointTest, TapsPlaceMoveAndTakeAwayTheWaypointOnTheNearestLanePoint) {
    SceneObject* mark = map->UserMark.Get();
    // The tap is 5 m from the road point (30, 0), its nearest, so the way-point lands there and
    // not under the finger.
    Vector3 at = Tap({26.0f, 0.0f, 3.0f});
    ASSERT_TRUE(mark->activeSelf());
    EXPECT_NEAR(at.x, 30.0f, 1e-3f);
    EXPECT_NEAR(at.z, 0.0f, 1e-3f);
    EXPECT_NEAR(at.y, content::MiniMapDepth, 0.01f) << "on the map's plane";

    Tap({33.0f, 0.0f, 38.0f}); // the road point 40 m away: within 64 m it takes the way-point away
    EXPECT_FALSE(mark->activeSelf());
    // The same tap again, now with no way-point on the map, so it places one at (30, 40).
    at = Tap({33.0f, 0.0f, 38.0f});
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_NEAR(at.z, 40.0f, 1e-3f);
    at = Tap({-40.0f, 0.0f, 10.0f}); // the sidewalk point, 95 m away: it moves
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_NEAR(at.x, -60.0f, 1e-3f);
    EXPECT_NEAR(at.z, 10.0f, 1e-3f);
    ASSERT_NE(mark->GetComponent<MarkForMiniMap>()->drawedIcon, nullptr) << "the way-point has its map icon";

    // 700 m is outside the 1 km city, but the nearest point is the road's (30, 0). That is about
    // 91 m from the way-point at (-60, 10), far enough to move it instead of taking it away.
    at = Tap({700.0f, 0.0f, 0.0f}); // snapped to the road point, so still on the map
    EXPECT_NEAR(at.x, 30.0f, 1e-3f);

    // Riding the metro, taps leave the way-point where it is.
    SceneObject::Create("Metro")->AddComponent<MetroManager>()->InMetro = true;
    // Outside the metro this tap would move the way-point to the sidewalk point at x = -60, so x =
    // 30 shows that it was ignored.
    at = Tap({-40.0f, 0.0f, 10.0f});
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_NEAR(at.x, 30.0f, 1e-3f);
}

TEST_F(WaypointTest, TheNearestOfTheRoadAndSidewalkPointsWinsAndATieGoesToTheSidewalk) {
    struct Case {
        Vector3 from, expected;
    };
    // A second sidewalk point exactly as far from (30, 0.5, -10) as the road point (30, 0.5, 0).
    traffic->m_RoadMapPedestrian = Map({{-60.0f, 0.0f, 10.0f}, {30.0f, 0.5f, -20.0f}});
    for (const Case& c :
         {Case{{0.0f, 0.5f, 0.0f}, {30.0f, 0.5f, 0.0f}}, Case{{-50.0f, 0.0f, 0.0f}, {-60.0f, 0.0f, 10.0f}},
          Case{{30.0f, 0.5f, -10.0f}, {30.0f, 0.5f, -20.0f}}}) {
        EXPECT_EQ(map->FindClosestTrafficPoint(c.from), c.expected);
    }
    // A missing map is skipped: the sidewalk point 14 m away no longer counts, and the road point
    // 80 m away is chosen.
    traffic->m_RoadMapPedestrian.reset();
    EXPECT_EQ(map->FindClosestTrafficPoint({-50.0f, 0.0f, 0.0f}), Vector3(30.0f, 0.5f, 0.0f));
    // With no traffic manager the search hands its input back unchanged.
    sky::Destroy(traffic->sceneObject());
    Frames();
    EXPECT_EQ(map->FindClosestTrafficPoint({-50.0f, 0.0f, 0.0f}), Vector3(-50.0f, 0.0f, 0.0f));
}

} // namespace
