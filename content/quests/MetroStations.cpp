/*
 * Builds the metro: its cutscene and map panels, its buttons, and a station for each place in the
 * city plan with a boarding and an arrival cutscene. AddMetro needs the game UI's panel manager
 * and puts the metro manager and stations under an inactive root, which it switches on once all is
 * wired. A cutscene is a list of frames, and a frame is a list of steps made by the small helpers.
 * The buttons reach the metro manager by method name.
 */
#include "content/quests/MetroStations.h"

#include "camera/LookAtCameraMode.h"
#include "character/PlayerInteractionsManager.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "content/scenes/SceneKit.h"
#include "frontend/MenuPanelManager.h"
#include "frontend/MetroMarkForMiniMap.h"
#include "frontend/UIGame.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "quests/Cutscene.h"
#include "quests/CutsceneSteps.h"
#include "quests/Metro.h"
#include "quests/MetroManager.h"
#include "quests/MetroPanel.h"

#include <string>

using sky::SceneObject;
using sky::Vector3;
using namespace Game::GlobalComponent;

namespace content {

namespace {

// Differs from Black in alpha only, so a fade between the two changes the opacity and never the
// tint.
constexpr sky::Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr sky::Color Black{0.0f, 0.0f, 0.0f, 1.0f};

// Both points are in world space. They must differ, since the rotation comes from the direction
// between them.
SceneObject* Spot(const std::string& name, SceneObject* parent, const Vector3& at, const Vector3& lookAt) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetPosition(at);
    o->transform().SetRotation(sky::Quat::LookRotation(lookAt - at));
    return o;
}

// Each step is a child object of its cutscene. Walks and fades are marked as main actions; the
// camera hold that accompanies them is not.
template <class Step> Step* AddStep(SceneObject* cutscene, const std::string& name, bool main) {
    auto* step = SceneObject::Create(name, cutscene)->AddComponent<Step>();
    step->Name = name;
    step->IsMainAction = main;
    return step;
}

AnimatePanel* Fade(SceneObject* cutscene, const std::string& name, const sky::Color& from,
                   const sky::Color& to) {
    auto* fade = AddStep<AnimatePanel>(cutscene, name, true);
    fade->StartColor = from;
    fade->EndColor = to;
    fade->TimeOut = 1.0f;
    return fade;
}

// The camera mode is given by template name, the one registered at the end of the file, and the
// spot supplies the position.
CustscenCameraControl* HoldCamera(SceneObject* cutscene, const std::string& name, SceneObject* spot) {
    auto* camera = AddStep<CustscenCameraControl>(cutscene, name, false);
    camera->CameraMode = CutsceneCameraTemplate;
    camera->CameraPosition = spot;
    return camera;
}

CutscenePlayerMoveToPoint* Walk(SceneObject* cutscene, const std::string& name, SceneObject* to) {
    auto* walk = AddStep<CutscenePlayerMoveToPoint>(cutscene, name, true);
    walk->EndPosition = to;
    return walk;
}

// Boarding: the camera watches the hero walk down the ramp to the landing, then the screen fades to black.
// Arrival: the screen clears with the camera on the hero at the exit, then he steps away from the pit.
Metro* AddStation(SceneObject* parent, int index) {
    const Vector3 at = CityPlan::MetroStation(index);
    const float depth = CityPlan::MetroPitDepth;
    SceneObject* o = SceneObject::Create(std::string("Metro_") + MetroStationNames[index], parent);
    o->transform().SetPosition(at);
    // The landing's volume boards whoever reaches it from above; the hall around the pit offers the button.
    // On a layer the ground rays pass through; the hero's reach looks for it.
    const int layer = sky::LayerMask::NameToLayer("Ignore Raycast");
    o->SetLayer(layer);
    auto* landing = o->AddComponent<sky::BoxCollider>();
    // The slab is 0.4 high and centred 0.2 above the pit's floor, so it reaches from the floor to
    // 0.4 above it. Someone standing at street level does not touch it.
    landing->SetCenter({0, -depth + 0.2f, 0});
    landing->SetSize(
        {2 * CityPlan::MetroPitHalfWidth, 0.4f, CityPlan::MetroPitEnd - CityPlan::MetroRampBottom});
    landing->SetTrigger(true);
    SceneObject* hall = SceneObject::Create("Hall", o);
    hall->SetLayer(layer);
    hall->transform().SetLocalPosition({0, -1.0f, -4.0f});
    auto* hallVolume = hall->AddComponent<sky::BoxCollider>();
    // Around its centre at (0, -1, -4) the hall covers x from -3 to 3, y from -3 to 1 and z from
    // -10 to 2, relative to the station. It therefore takes in both the street's edge and the
    // upper part of the pit.
    hallVolume->SetSize({6.0f, 4.0f, 12.0f});
    hallVolume->SetTrigger(true);

    auto* metro = o->AddComponent<Metro>();
    // At x 3.5 and z -12 the exit lies outside the hall's volume, and it faces -z, away from the
    // pit.
    SceneObject* exit =
        Spot("EnterPoint", o, at + Vector3(3.5f, 0.0f, -12.0f), at + Vector3(3.5f, 0.0f, -30.0f));
    metro->EnterPoint = exit;
    SceneObject* mark = SceneObject::Create("MetroMark", o);
    auto* icon = mark->AddComponent<MetroMarkForMiniMap>();
    icon->IconImage = "Map_Metro";
    icon->SortLayer = 2.0f;
    icon->MainMetro = metro;
    metro->MetroMark = icon;

    SceneObject* watch =
        Spot("CameraSpot", o, at + Vector3(6.0f, 5.0f, -16.0f), at + Vector3(0, -1.5f, -3.0f));
    // On the pit's floor in the middle of the landing's trigger, so the boarding walk ends inside
    // it.
    SceneObject* landingPoint =
        Spot("LandingPoint", o, at + Vector3(0, -depth, 0), at + Vector3(0, -depth, 5));
    // Eight units straight ahead of the exit, from z -12 to z -20, so the hero walks on without
    // turning.
    SceneObject* away =
        Spot("WalkAwayPoint", o, at + Vector3(3.5f, 0.0f, -20.0f), at + Vector3(3.5f, 0, -30));

    SceneObject* enter = SceneObject::Create("EnterCutscene", o);
    auto* boarding = enter->AddComponent<CutsceneManager>();
    CutsceneManager::Frame down{"WalkDown", {}, 20.0f, true};
    down.Scenes = {HoldCamera(enter, "Camera", watch), Walk(enter, "WalkToLanding", landingPoint)};
    CutsceneManager::Frame dark{"FadeOut", {}, 10.0f, false};
    dark.Scenes = {Fade(enter, "Fade", Clear, Black)};
    // The frames are copied into the list, so their steps have to be filled in before this line.
    boarding->Scenes = {down, dark};

    SceneObject* leave = SceneObject::Create("ExitCutscene", o);
    auto* arrival = leave->AddComponent<CutsceneManager>();
    CutsceneManager::Frame light{"FadeIn", {}, 10.0f, true};
    light.Scenes = {HoldCamera(leave, "Camera", watch), Fade(leave, "Fade", Black, Clear)};
    CutsceneManager::Frame out{"WalkAway", {}, 15.0f, true};
    // The second frame brings its own camera step on the same spot, so the view stays put while
    // the hero walks away.
    out.Scenes = {HoldCamera(leave, "CameraAway", watch), Walk(leave, "WalkAway", away)};
    arrival->Scenes = {light, out};

    metro->MainEnterCutsceneManager = boarding;
    metro->MainExitCutsceneManager = arrival;
    return metro;
}

} // namespace

// Without a UI or its panel manager there is no metro at all. The HUD and the controls are
// optional: without them the map or the get-in button is left out.
void AddMetro(Game::UI::UIGame* ui, SceneObject* controls) {
    MenuPanelManager* panels = ui ? ui->PanelManager.Get() : nullptr;
    if (!panels) return;
    SceneObject* panelsObject = panels->sceneObject();
    SceneObject* hud = panels->FirstOpen.Get();

    // Nothing created under this root wakes until it is switched on at the end, when the panel,
    // the button and the stations are in place.
    SceneObject* root = InactiveRoot("Metro");
    auto* manager = SceneObject::Create("MetroManager", root)->AddComponent<MetroManager>();

    // The cutscene panel: a full-screen image the fades colour, over everything while a cutscene plays.
    SceneObject* cutscenePanel = Panel("CutscenePanel", panelsObject, false);
    // Transparent until a fade colours it, so the panel does not hide the game during the walks.
    cutscenePanel->GetComponent<sky::Image>()->color = Clear;
    auto* cutscenes = SceneObject::Create("Cutscenes", ui->sceneObject())->AddComponent<CutscenePanel>();
    cutscenes->CutsceneAnimator = cutscenePanel;
    cutscenes->mainAnimator = hud;
    cutscenes->MenuManager = panels;

    // The metro map: the HUD's full-screen map, with the travel and close buttons.
    SceneObject* mapPanel = Panel("MetroPanel", panelsObject, false);
    mapPanel->GetComponent<sky::Image>()->color = Clear;
    if (SceneObject* fullMap = hud ? hud->FindDeep("FullMapPanel") : nullptr) {
        // The map is moved out of the HUD, not copied, so code that looks for it under the HUD
        // after this will not find it.
        fullMap->SetParent(mapPanel, false);
        fullMap->SetActive(true);
    }
    // The method is bound by its name as text. Renaming TakeTheSubway, ExitMetro or GetInMetro in
    // the manager means changing these strings as well.
    auto* travel = BoundButton("TravelButton", mapPanel, "TRAVEL", manager->sceneObject(), "TakeTheSubway");
    travel->GetComponent<sky::RectTransform>()->SetAnchors({1, 0}, {1, 0});
    // Anchored to the bottom right corner, so the negative x and positive y move the button
    // inwards. The close button hangs from the top right corner and needs both offsets negative.
    travel->GetComponent<sky::RectTransform>()->SetAnchoredPosition({-260, 100});
    auto* close = BoundButton("CloseButton", mapPanel, "X", manager->sceneObject(), "ExitMetro");
    close->GetComponent<sky::RectTransform>()->SetAnchors({1, 1}, {1, 1});
    close->GetComponent<sky::RectTransform>()->SetAnchoredPosition({-100, -80});
    close->GetComponent<sky::RectTransform>()->SetSizeDelta({120, 120});
    auto* map = mapPanel->AddComponent<MetroPanel>();
    map->MetroPaneleAnimator = mapPanel;
    map->MenuManager = panels;
    map->MetroMapMarkDefaultScale = 20.0f;
    map->MetroMapMarkScale = 40.0f;
    map->AnimationSettings.StartColor = sky::Color::Green();
    map->AnimationSettings.EndColor = sky::Color::White();
    manager->MetroPanel = map;

    // The get-in button beside the vehicles' one, shown by the hero's sensor at a station.
    if (SceneObject* ground = controls ? controls->FindPath("Character/OnGroundControls") : nullptr) {
        auto* getIn = BoundButton("GetInMetroButton", ground, "METRO", manager->sceneObject(), "GetInMetro");
        auto* rt = getIn->GetComponent<sky::RectTransform>();
        rt->SetAnchors({1, 1}, {1, 1});
        rt->SetAnchoredPosition({-480, -120});
        rt->SetSizeDelta({150, 150});
        // Hidden from the start. The manager and the hero's interactions share this one button,
        // and the interactions are skipped if there is no such component yet.
        getIn->sceneObject()->SetActive(false);
        manager->getInButton = getIn->sceneObject();
        if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find())
            interactions->GetInMetroButton = getIn->sceneObject();
    }

    SceneObject* stations = SceneObject::Create("Stations", root);
    // The index picks both the place and the name, so MetroStationNames needs an entry for each
    // station in the plan.
    for (int i = 0; i < CityPlan::MetroStations; ++i)
        AddStation(stations, i);
    // Last, so that the manager and the stations wake with their references set.
    root->SetActive(true);
}

} // namespace content

// The camera template that HoldCamera refers to by name; it has to be registered before a cutscene
// asks for it.
CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(content::CutsceneCameraTemplate, [](sky::SceneObject& o) {
        o.AddComponent<LookAtConfig>();
        o.AddComponent<LookAtCameraMode>();
    });
}
