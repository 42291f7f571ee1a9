/*
 * Fills the HUD panel that the game interface opens first, and builds the mini-map's objects as a
 * separate scene root. BuildHud switches the HUD off, lets one helper after another add its part,
 * then wakes the map root and restores the HUD, so components find their fields set when they
 * wake. The map component made by BuildMapWorld is shared by the small map and the full-screen
 * panel, which both send their taps to it. AddWorldStatBar stands apart and hangs a bar in the
 * world above an owner. Views created while the game runs come from the two templates registered
 * at the end.
 */
#include "content/ui/Hud.h"

#include "camera/CameraManager.h"
#include "character/HitEntity.h"
#include "city/FactionsManager.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "content/scenes/SceneKit.h"
#include "controls/TouchPad.h"
#include "frontend/CircleHighlight.h"
#include "frontend/CurrentRelationsView.h"
#include "frontend/DangerIndicator.h"
#include "frontend/LevelUpedButton.h"
#include "frontend/MarkForMiniMap.h"
#include "frontend/MenuPanelManager.h"
#include "frontend/MiniMap.h"
#include "frontend/MiniMapAuthoring.h"
#include "frontend/MiniMapInput.h"
#include "frontend/PlayerInfoDisplay.h"
#include "frontend/SimpleCountView.h"
#include "frontend/UIGame.h"
#include "frontend/UIMarkManager.h"
#include "frontend/WorldStatBar.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shader.h"
#include "platform/ui/CanvasGroup.h"
#include "quests/DialogManager.h"

#include <memory>
#include <string>

namespace content {

namespace {

using sky::SceneObject;
using sky::Vector2;

constexpr const char* MapPlaneShaderName = "MiniMap/Plane";
// The star positions in AddWantedStars assume five: their 2.0 is the middle index, so the two
// change together.
constexpr int WantedStarCount = 5;
const sky::Color StarColor{1.0f, 0.85f, 0.1f, 1.0f};
const sky::Color DimStarColor{1.0f, 1.0f, 1.0f, 0.25f};

// A rectangle anchored at a point of its parent, centred on `position` from there.
sky::RectTransform* Place(sky::RectTransform* rt, Vector2 anchor, Vector2 position, Vector2 size) {
    // With both anchors at one point the size delta is the plain size, whatever the parent's size.
    // For example, anchor {1, 1}, position {-200, -50} and size {360, 56} cover 380 to 20 units
    // left of the right edge and 22 to 78 below the top.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Touches are switched off here because most pictures are decoration over something that needs
// them; a caller that wants taps turns raycastTarget on again, as AddSmallMap does.
sky::Image* Picture(const std::string& name, SceneObject* parent, const std::string& sprite, Vector2 anchor,
                    Vector2 position, Vector2 size) {
    auto* rt = Place(sky::RectTransform::Create(name, parent), anchor, position, size);
    auto* image = rt->sceneObject()->AddComponent<sky::Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    return image;
}

// Place overrides whatever position Label gave the text. Right alignment keeps the last digit
// still while a growing number extends to the left.
sky::Text* Readout(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position) {
    sky::Text* text = Label(name, parent, "");
    Place(text->rectTransform(), anchor, position, {360.0f, 56.0f});
    text->fontSize = 36;
    text->alignment = sky::TextAnchor::MiddleRight;
    return text;
}

// Money, gems, level and experience in the top right corner; the level-up sign below them.
void AddCounters(SceneObject* hud) {
    const Vector2 corner{1.0f, 1.0f};
    // Capturing by reference is enough, since the lambda is called only inside this function.
    auto counter = [&](const char* name, PlayerInfoType type, const char* prefix, float y) {
        sky::Text* text = Readout(name, hud, corner, {-200.0f, y});
        auto* display = text->sceneObject()->AddComponent<PlayerIntInfoDisplay>();
        display->InfoType = type;
        display->m_Prefix = prefix;
        display->TextLink = text;
    };
    // The rows are 60 apart and 56 high, which leaves a gap of 4 between them; a larger read-out
    // needs a larger step.
    counter("Money", PlayerInfoType::Money, "$ ", -50.0f);
    counter("Gems", PlayerInfoType::Gems, "", -110.0f);
    counter("Level", PlayerInfoType::LvL, "LVL ", -170.0f);

    auto* expObject =
        Place(sky::RectTransform::Create("Experience", hud), corner, {-200.0f, -220.0f}, {360.0f, 24.0f})
            ->sceneObject();
    auto* bar = expObject->AddComponent<sky::Slider>();
    // The slider serves as a progress bar, so the player must not be able to drag it.
    bar->SetInteractable(false);
    auto* fill = sky::RectTransform::Create("Fill", expObject);
    fill->sceneObject()->AddComponent<sky::Image>()->raycastTarget = false;
    bar->fillRect = fill;
    auto* experience = expObject->AddComponent<PlayerExperienceDisplay>();
    experience->SliderLink = bar;
    experience->TextLink = Label("Text", expObject, "");

    Picture("LevelUpedButton", hud, "HUD_LevelUp", corner, {-60.0f, -280.0f}, {64.0f, 64.0f})
        ->sceneObject()
        ->AddComponent<LevelUpedButton>();
}

// The unspent points as a badge over the pause button, which leads to the screens where they are spent.
void AddUpgradeBadge(SceneObject* hud) {
    // The badge hangs on the button made by BuildGameInterface, so that has to run first. If the
    // HUD has no such button, the badge is left out and the rest is still built.
    SceneObject* pause = hud->FindDeep("PauseButton");
    if (!pause) return;
    auto* badge =
        Place(sky::RectTransform::Create("UpgradeBadge", pause), {1.0f, 1.0f}, {0.0f, 0.0f}, {56.0f, 56.0f})
            ->sceneObject();
    auto* group = badge->AddComponent<sky::CanvasGroup>();
    // The badge covers a corner of the pause button; without this, taps there would stop at the
    // badge.
    group->blocksRaycasts = false;
    // The visible parts sit in a child of their own, so switching the holder off leaves the
    // SimpleCountView on the badge active.
    auto* holder = sky::RectTransform::Create("View", badge)->sceneObject();
    Picture("Background", holder, "HUD_Badge", {0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
    auto* view = badge->AddComponent<SimpleCountView>();
    auto counter = std::make_shared<UpgradeCount>();
    counter->updateDelay = 0.5f;
    view->m_Counter = counter;
    view->m_CountLabel = Label("Count", holder, "");
    view->m_CanvasGroup = group;
    view->m_ViewHolder = holder;
    view->m_AnimationSpeed = 4.0f;
}

// Five stars over the police standing: one more lights up at each wanted star.
void AddWantedStars(SceneObject* hud) {
    auto* row =
        Place(sky::RectTransform::Create("WantedStars", hud), {0.5f, 1.0f}, {0.0f, -50.0f}, {320.0f, 56.0f})
            ->sceneObject();
    auto* view = row->AddComponent<CurrentRelationsView>();
    view->m_NormalColor = DimStarColor;
    for (int i = 0; i < WantedStarCount; ++i) {
        // Gives -120, -60, 0, 60 and 120, centred on the row. Stars 52 wide leave gaps of 8 and
        // span 292 of the row's 320.
        const float x = (static_cast<float>(i) - 2.0f) * 60.0f;
        sky::Image* star =
            Picture("Star" + std::to_string(i + 1), row, "HUD_Star", {0.5f, 0.5f}, {x, 0.0f}, {52.0f, 52.0f});
        // A standing at or below -2 per star lights it (stars are |standing| / 2, truncated).
        const float threshold = -PlayerRelations::OneStarWeight * static_cast<float>(i + 1) + 1e-4f;
        // With a weight of 2 the thresholds are about -1.9999, -3.9999 and so on to -9.9999. The
        // small addition puts each just above its exact value, so a standing of exactly -4 lights
        // the second star even under a strict comparison.
        view->m_RelationViews.push_back({star, threshold, StarColor});
    }
    // In a scene without a factions manager the stars are still built, but nothing feeds them a
    // standing.
    if (auto* factions = sky::FindObjectOfType<FactionsManager>(true)) {
        view->m_RelationManager = factions->m_RelationManager;
        // The handler is assigned, not added, so a row built later takes the event over. It holds
        // a Ref and tests it, because the manager may report a change after the row is gone.
        factions->m_RelationChangeEvent = [stars = sky::Ref<CurrentRelationsView>(view)] {
            if (stars) stars->UpdateValues();
        };
    }
}

// The component lives on its own object and the red panel is a child, so the panel can be switched
// off without stopping the component that switches it.
void AddDangerIndicator(SceneObject* hud) {
    auto* indicator =
        sky::RectTransform::Create("DangerIndicator", hud)->sceneObject()->AddComponent<DangerIndicator>();
    SceneObject* panel = Panel("DangerPanel", indicator->sceneObject(), false);
    auto* image = panel->GetComponent<sky::Image>();
    image->color = {1.0f, 0.0f, 0.0f, 0.35f};
    // The overlay lies over the controls, so it must let touches through while it shows.
    image->raycastTarget = false;
    indicator->Panel = panel;
    indicator->Duration = 0.5f;
    indicator->MinAlpha = 0.2f;
}

// Rows are looked up by their first string, and AddScreenMarks asks for "Quest" to set up the
// arrow, so that row has to stay.
std::shared_ptr<MarkListBase> ScreenMarkTypes() {
    auto list = std::make_shared<MarkListBase>();
    list->Add({"Quest", "Mark_Quest", {1.0f, 0.85f, 0.1f, 1.0f}, sky::Vector3(1.0f), {0.0f, 2.0f}, 10.0f});
    list->Add({"Target", "Mark_Target", {1.0f, 0.2f, 0.2f, 1.0f}, sky::Vector3(0.8f), {0.0f, 2.2f}, 3.0f});
    list->Add({"Vehicle", "Mark_Vehicle", {0.3f, 0.7f, 1.0f, 1.0f}, sky::Vector3(0.8f), {0.0f, 2.0f}, 5.0f});
    list->Add({"Item", "Mark_Item", {0.4f, 1.0f, 0.4f, 1.0f}, sky::Vector3(0.6f), {0.0f, 1.0f}, 2.0f});
    list->Add({"Enemy", "Mark_Enemy", {1.0f, 0.1f, 0.1f, 1.0f}, sky::Vector3(0.6f), {0.0f, 2.2f}, 0.0f});
    // The types quest tasks name for their target searches.
    list->Add({"Pickup", "Mark_Item", {0.4f, 1.0f, 0.4f, 1.0f}, sky::Vector3(0.6f), {0.0f, 1.0f}, 2.0f});
    // Pickup, Kill and Enter repeat Item, Enemy and Vehicle under another name, and Exit differs
    // from Vehicle only in colour. A change to the look of one usually belongs in its twin too.
    list->Add({"Kill", "Mark_Enemy", {1.0f, 0.1f, 0.1f, 1.0f}, sky::Vector3(0.6f), {0.0f, 2.2f}, 0.0f});
    list->Add({"Enter", "Mark_Vehicle", {0.3f, 0.7f, 1.0f, 1.0f}, sky::Vector3(0.8f), {0.0f, 2.0f}, 5.0f});
    list->Add({"Exit", "Mark_Vehicle", {1.0f, 0.6f, 0.2f, 1.0f}, sky::Vector3(0.8f), {0.0f, 2.0f}, 5.0f});
    list->Add({"Use", "Mark_Target", {1.0f, 0.85f, 0.1f, 1.0f}, sky::Vector3(0.8f), {0.0f, 2.0f}, 3.0f});
    return list;
}

// The marker layer over the whole screen with the quest arrow; markers never take touches.
void AddScreenMarks(Game::UI::UIGame* ui, SceneObject* hud) {
    auto* layer = sky::RectTransform::Create("ScreenMarks", hud);
    layer->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    layer->SetSizeDelta({0.0f, 0.0f});
    auto* marks = layer->sceneObject()->AddComponent<UIMarkManager>();
    // Without a camera manager the marker layer is still built, with no camera set.
    if (CameraManager* director = CameraManager::Instance()) marks->m_Camera = director->ViewCamera;
    marks->m_MarksData = ScreenMarkTypes();
    marks->m_MarkParent = layer->sceneObject();
    marks->m_UIMarkSimplePrefab = ScreenMarkTemplate;
    // The search covers the interface root's children, inactive ones included, which is why the
    // dialog panel has to be built earlier. If none is found, the markers have no window to hide
    // for.
    if (auto* dialogs = ui->sceneObject()->GetComponentInChildren<Game::DialogSystem::DialogManager>(true))
        marks->m_DialogWindow = dialogs->DialogPanel;

    // Anchored at the lower left corner like the marker template, so the positions of both are
    // measured from the same point.
    sky::Image* arrowImage =
        Picture("QuestArrow", layer->sceneObject(), "", {0.0f, 0.0f}, {0.0f, 0.0f}, {72.0f, 72.0f});
    SceneObject* arrow = arrowImage->sceneObject();
    auto* group = arrow->AddComponent<sky::CanvasGroup>();
    group->blocksRaycasts = false;
    // Starts invisible, so no arrow flashes up at the corner before it has something to point at.
    group->SetAlpha(0.0f);
    auto* view = arrow->AddComponent<UIMarkView>();
    view->m_Image = arrowImage;
    view->m_CanvasGroup = group;
    view->m_DistanceLabel = Label("Distance", arrow, "");
    // The label hangs from the arrow's lower edge: centred 24 below it and 40 high, it covers 4 to
    // 44 below.
    Place(view->m_DistanceLabel->rectTransform(), {0.5f, 0.0f}, {0.0f, -24.0f}, {160.0f, 40.0f});
    view->m_ColorA = {1.0f, 0.85f, 0.1f, 1.0f};
    view->m_ColorB = {1.0f, 1.0f, 1.0f, 1.0f};
    view->m_Curve = sky::AnimationCurve::EaseInOut(0.0f, 0.0f, 0.6f, 1.0f);
    // The curve rises from 0 to 1 over 0.6 and PingPong runs it back, so a full pulse takes 1.2;
    // at 0.9 it has the same value as at 0.3.
    view->m_Curve.wrapMode = sky::AnimationCurve::WrapMode::PingPong;
    // Needs m_MarksData from above. The null means that the arrow starts without a target.
    marks->m_StaticMark =
        std::make_shared<MarkContainer>(view, nullptr, marks->m_MarksData->GetMarkByType("Quest"));
}

// The world side of the map: the map object with its camera, the world rectangle with the plane below the
// city, the way-point and the hero's mark for the full map.
MiniMap* BuildMapWorld(SceneObject* follow) {
    // The root stays inactive until BuildHud wakes it, so the map does not start before its
    // camera, marks and target are set. It is not a child of the HUD, so hiding the HUD does not
    // switch it off.
    SceneObject* root = InactiveRoot("MiniMap");
    auto* world = sky::RectTransform::Create("WorldSpace", root);
    // The size comes from the city plan, so the map's rectangle follows when the city's size
    // changes.
    world->SetSizeDelta({CityPlan::Size, CityPlan::Size});
    world->transform().SetPosition({0.0f, MiniMapDepth, 0.0f});
    world->sceneObject()->AddComponent<WorldSpaceForMiniMap>();
    world->sceneObject()->AddComponent<SnapShotForMiniMap>();

    SceneObject* mapObject = SceneObject::Create("Map", root);
    auto* map = mapObject->AddComponent<MiniMap>();
    SceneObject* cameraObject = SceneObject::Create("MiniMapCamera", mapObject);
    cameraObject->transform().SetLocalPosition({0.0f, 100.0f, 0.0f});
    cameraObject->transform().SetLocalRotation(sky::Quat::Euler(90.0f, 0.0f, 0.0f));
    auto* camera = cameraObject->AddComponent<sky::Camera>();
    camera->orthographic = true;
    // With the map object at height 0 the camera is at 100 and the plane at MiniMapDepth, -100.
    // The distance of 200 must stay below this clip distance, or the plane disappears from the
    // map.
    camera->farClipPlane = 300.0f;
    camera->depth = 1.0f;
    camera->clearFlags = sky::CameraClearFlags::SolidColor;
    // Matches the square 320 by 320 view in AddSmallMap, so the picture is not stretched there.
    camera->SetAspect(1.0f);

    sky::Shader::Register(MapPlaneShaderName);
    map->Target = follow;
    // The game camera is optional: with no manager, or no view camera yet, GameCamera is left
    // unset.
    if (CameraManager* director = CameraManager::Instance())
        if (sky::Camera* view = director->ViewCamera.Get()) map->GameCamera = view->sceneObject();
    map->MiniMapCamera = camera;
    map->WorldSpace = world;
    map->MapPlaneShader = MapPlaneShaderName;
    map->MapTexture = "MiniMap/City";
    map->m_HighLightPrefab = MapHighlightTemplate;

    SceneObject* userMark = SceneObject::Create("UserMark", root);
    auto* waypoint = userMark->AddComponent<MarkForMiniMap>();
    waypoint->IconImage = "Map_Waypoint";
    waypoint->ArrowImage = "Map_WaypointArrow";
    waypoint->Color = {0.2f, 1.0f, 0.4f, 1.0f};
    waypoint->SortLayer = 2.0f;
    waypoint->highLight = true;
    // Asleep at first, because no way-point has been chosen yet.
    userMark->SetActive(false);
    map->UserMark = userMark;

    SceneObject* playerMark = SceneObject::Create("PlayerMark", root);
    auto* hero = playerMark->AddComponent<MarkForMiniMap>();
    hero->IconImage = "Map_Player";
    hero->IconScale = 24.0f;
    hero->SortLayer = 3.0f;
    map->PlayerMark = playerMark;
    return map;
}

// The small map in the top left corner: the map's picture with the hero's arrow and the camera's view cone
// at its centre; a tap on it sets the way-point or taps an icon.
void AddSmallMap(SceneObject* hud, MiniMap* map) {
    // Centred 190 from the left and top edges with a half size of 160, so the view keeps a margin
    // of 30 to both.
    sky::Image* view =
        Picture("MiniMapView", hud, "MiniMap/Render", {0.0f, 1.0f}, {190.0f, -190.0f}, {320.0f, 320.0f});
    // Picture turned touches off; the pad below needs them. The cone and the arrow keep them off,
    // so taps on them still reach this view.
    view->raycastTarget = true;
    map->VisibleAreaImage = Picture("VisibleArea", view->sceneObject(), "Map_ViewCone", {0.5f, 0.5f},
                                    {0.0f, 0.0f}, {120.0f, 120.0f});
    // Created after the cone, so as a later sibling the arrow is drawn on top of it.
    map->PlayerIcon = Picture("PlayerIcon", view->sceneObject(), "Map_PlayerArrow", {0.5f, 0.5f},
                              {0.0f, 0.0f}, {40.0f, 40.0f});
    auto* taps = view->sceneObject()->AddComponent<TouchPadForUserMark>();
    taps->MainRect = view->rectTransform();
    taps->miniMap = map;
}

// The full-screen map the metro opens: drag to pan, pinch to zoom, tap for the way-point or a station.
void AddFullMap(SceneObject* hud, MiniMap* map) {
    SceneObject* panel = Panel("FullMapPanel", hud, false);
    // The same picture as the small map's, so the one map camera serves both views.
    panel->GetComponent<sky::Image>()->sprite = "MiniMap/Render";
    auto* pan = panel->AddComponent<TouchPad>();
    pan->ControlType = ControlStyle::Look;
    // The pads and the map meet through these axis names; taking them from MiniMap keeps the
    // writing and the reading side in step.
    pan->HorizontalAxisName = MiniMap::HorizontalScrollAxis;
    pan->VerticalAxisName = MiniMap::VerticalScrollAxis;
    panel->AddComponent<ZoomPinch>()->AxisName = MiniMap::ZoomAxis;
    auto* taps = panel->AddComponent<TouchPadForUserMark>();
    taps->MainRect = panel->GetComponent<sky::RectTransform>();
    taps->miniMap = map;
    Picture("Legend", panel, "Map_Legend", {1.0f, 0.0f}, {-160.0f, 160.0f}, {280.0f, 280.0f})
        ->sceneObject()
        ->AddComponent<MapLegendManager>();
}

} // namespace

void BuildHud(Game::UI::UIGame* ui, SceneObject* follow) {
    // With no interface, panel manager or first-open panel, nothing is built at all, the map's
    // world objects included.
    SceneObject* hud = ui && ui->PanelManager ? ui->PanelManager->FirstOpen.Get() : nullptr;
    if (!hud) return;
    // Built asleep, so every component wakes with its authored values.
    const bool wasActive = hud->activeSelf();
    hud->SetActive(false);
    AddScreenMarks(ui, hud);
    AddCounters(hud);
    AddUpgradeBadge(hud);
    AddWantedStars(hud);
    MiniMap* map = BuildMapWorld(follow);
    AddSmallMap(hud, map);
    AddFullMap(hud, map);
    AddDangerIndicator(hud);
    // Done after the small and full maps have set their images on the map, and before the HUD
    // wakes, so the map is awake when the pads that refer to it start.
    map->sceneObject()->root()->SetActive(true);
    // Restores the earlier state instead of forcing it on, so a HUD that was hidden stays hidden.
    hud->SetActive(wasActive);
}

void AddWorldStatBar(SceneObject* owner, HitEntity* entity, float height) {
    SceneObject* barObject = SceneObject::Create("HealthBar", owner);
    barObject->transform().SetLocalPosition({0.0f, height, 0.0f});
    // Makes one flat strip of the bar, 0.12 high in scale and switched off, so nothing shows over
    // a healthy owner.
    auto sprite = [&](const char* name, const char* picture, const sky::Color& color) {
        SceneObject* o = SceneObject::Create(name, barObject);
        o->transform().SetLocalScale({1.0f, 0.12f, 1.0f});
        auto* renderer = o->AddComponent<sky::SpriteRenderer>();
        renderer->sprite = picture;
        renderer->color = color;
        o->SetActive(false);
        return o;
    };
    sprite("Back", "Bar_Back", {0.1f, 0.1f, 0.1f, 0.8f});
    SceneObject* front = sprite("Front", "Bar_Front", {0.9f, 0.15f, 0.15f, 1.0f});
    SceneObject* label = SceneObject::Create("Label", barObject);
    label->transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    label->AddComponent<sky::TextMesh>()->characterSize = 0.1f;
    label->SetActive(false);
    auto* bar = barObject->AddComponent<WorldStatBar>();
    bar->SpriteFrontTrf = front;
    // Hidden until the stat first reports a damaged, living owner.
    bar->isSetActive = false;
    // The stat drives the bar through this link, so the entity's Health must already be set. With
    // a null entity the bar is built but stays unlinked and hidden.
    if (entity) entity->Health->StatDisplay = bar;
}

} // namespace content

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(content::ScreenMarkTemplate, [](sky::SceneObject& o) {
        auto* rt = o.AddComponent<sky::RectTransform>();
        rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt->SetSizeDelta({56.0f, 56.0f});
        auto* image = o.AddComponent<sky::Image>();
        image->raycastTarget = false;
        auto* group = o.AddComponent<sky::CanvasGroup>();
        group->blocksRaycasts = false;
        // A new marker starts transparent, so it is not seen before it has been placed.
        group->SetAlpha(0.0f);
        auto* view = o.AddComponent<UIMarkViewBase>();
        view->m_Image = image;
        view->m_CanvasGroup = group;
    });
    sky::Engine::RegisterTemplate(content::MapHighlightTemplate, [](sky::SceneObject& o) {
        auto* ring = o.AddComponent<sky::SpriteRenderer>();
        ring->sprite = "Map_HighlightRing";
        ring->sortingOrder = 0;
        // A flat box from -1 to 1 in x and y, given by hand as the ring's extent.
        ring->localBounds = sky::Bounds(sky::Vector3(0.0f), sky::Vector3(2.0f, 2.0f, 0.0f));
        auto* pulse = o.AddComponent<CircleHighlight>();
        pulse->m_Renderer = ring;
    });
}
