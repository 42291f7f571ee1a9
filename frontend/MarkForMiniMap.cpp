/*
 * A mark's icon and arrow are separate sprites placed under the map's world space, so they must be
 * moved, hidden and destroyed explicitly. Init is tried from Awake, OnEnable and RotateIcon until
 * a map is found, and then draws the icon once. From there Update moves and scales the icon, while
 * a routine started in OnEnable runs CheckArrow, which lets DrawArrow swap icon and arrow. The
 * drawing flag stops both paths while the mark is hidden.
 */
#include "frontend/MarkForMiniMap.h"

#include "frontend/CircleHighlight.h"
#include "frontend/MarkButton.h"
#include "frontend/MiniMap.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"

using sky::Vector3;

void MarkButton::OnMarkClick() {
    if (MarkForMiniMap* owner = mark.Get()) owner->MarckOnClick();
}

void MarkForMiniMap::Awake() {
    if (!Init())
        sky::Log::Warning("MarkForMiniMap: no MiniMap in the scene to draw " + sceneObject()->name());
}

// A failed attempt changes nothing, so a later call can try again; after a success further calls
// return at once.
bool MarkForMiniMap::Init() {
    if (m_initialised) return true;
    MiniMap* map = MiniMap::Instance();
    sky::RectTransform* world = map ? map->WorldSpace.Get() : nullptr;
    if (!world) return false;
    miniMap = map;
    parent = world->sceneObject();
    // With a MiniMapOrthographicSize of 100 the visible radius is 87.
    visibleRange = map->MiniMapOrthographicSize - MarkVisibleOffset;
    // SortLayer becomes height above the map: a world space at y 500 and a layer of 2 put the
    // sprites at 503.
    iconY = SortLayer + world->transform().position().y + 1.0f;
    m_initialised = true;
    // Comes last because MakeSprite reads parent, iconY and miniMap.
    DrawIcon();
    return true;
}

// Only copies values. An icon already drawn keeps its image and height, so call this before Init
// succeeds; IconScale and ScaleCounterReduction are read again in each Update.
void MarkForMiniMap::Setup(const MarkMiniMapConfig& config) {
    IconImage = config.Icon();
    ArrowImage = config.ArrowIcon();
    RotateArrow = config.RotateArrow();
    FullMapArrow = config.FullMapArrow();
    NotFullMapVisibleRange = config.NotFullMapVisibleRange();
    Color = config.IconColor();
    IconScale = config.IconScale();
    ArrowScale = config.ArrowScale();
    SortLayer = config.SortLayer();
    highLight = config.HighLight();
    highLightScale = config.HighLightScale();
    ScaleCounterReduction = config.ScaleCounterReduction();
}

// Builds one flat sprite above the mark and hands its renderer back through the last parameter.
// The optional highlight ring is made under the sprite, so its scale multiplies: 1.5 on an icon of
// scale 20 comes to 30.
sky::SceneObject* MarkForMiniMap::MakeSprite(const char* name, const Vector3& euler, float scale,
                                             const std::string& sprite,
                                             sky::Ref<sky::SpriteRenderer>& renderer) {
    const Vector3 mark = transform().position();
    sky::SceneObject* o = sky::SceneObject::Create(name, parent.Get());
    o->SetLayer(MMLayer);
    o->transform().SetPositionAndRotation({mark.x, iconY, mark.z}, sky::Quat::Euler(euler));
    o->transform().SetLocalScale(Vector3(scale));
    auto* spriteRenderer = o->AddComponent<sky::SpriteRenderer>();
    spriteRenderer->sprite = sprite;
    spriteRenderer->color = Color;
    spriteRenderer->sortingOrder = 1;
    spriteRenderer->localBounds = sky::Bounds(Vector3(0.0f), Vector3(1.0f, 1.0f, 0.0f));
    renderer = spriteRenderer;
    if (highLight && miniMap) {
        sky::SceneObject* ring = sky::Instantiate(miniMap->m_HighLightPrefab, o->transform().position(),
                                                  o->transform().rotation(), o);
        if (ring) {
            ring->SetLayerRecursively(MMLayer);
            ring->transform().SetLocalScale(Vector3(highLightScale));
            if (auto* pulse = ring->GetComponentInChildren<CircleHighlight>(true))
                pulse->m_ControlSpriteRender = spriteRenderer;
        }
    }
    return o;
}

void MarkForMiniMap::DrawIcon() {
    // Without a parent Init has not succeeded yet, and an existing icon is never doubled.
    if (drawedIcon || !parent) return;
    drawedIcon = MakeSprite("MapIcon", {90.0f, 0.0f, 0.0f}, IconScale, IconImage, drawedIconSprite);
    drawing = true;
}

void MarkForMiniMap::MakeIconTappable() {
    sky::SceneObject* icon = drawedIcon.Get();
    if (!icon) return;
    icon->AddComponent<sky::BoxCollider>()->SetSize({2.0f, 2.0f, 0.01f});
    icon->AddComponent<MarkButton>()->Init(this);
}

void MarkForMiniMap::Update() {
    sky::SceneObject* icon = drawedIcon.Get();
    if (!drawing || !icon) return;
    const Vector3 mark = transform().position();
    icon->transform().SetPosition({mark.x, iconY, mark.z});
    float scale = IconScale;
    MiniMap* map = miniMap.Get();
    // On the full-screen map icons grow with the camera's view: size 400 and reduction 8 add 50 to
    // an IconScale of 20. A reduction of zero turns this off and also avoids dividing by zero.
    if (map && map->IsFullScreen && map->MiniMapCamera && ScaleCounterReduction != 0)
        scale += map->MiniMapCamera->orthographicSize / static_cast<float>(ScaleCounterReduction);
    icon->transform().SetLocalScale(Vector3(scale));
}

// Both points are put at iconY, so differences in height do not count. With a visible radius of
// 87, a mark 100 away gets its arrow 87 along the line from the followed object. When FullMapArrow
// is false, the mark must also be nearer than NotFullMapVisibleRange.
void MarkForMiniMap::CheckArrow() {
    MiniMap* map = miniMap.Get();
    sky::SceneObject* follow = map ? map->Target.Get() : nullptr;
    if (!follow) return;
    const Vector3 t = follow->transform().position();
    const Vector3 m = transform().position();
    const Vector3 from(t.x, iconY, t.z);
    const Vector3 to(m.x, iconY, m.z);
    const float sqrDistance = sky::Vec3::SqrMagnitude(to - from);
    bool show = sqrDistance > visibleRange * visibleRange && !map->IsFullScreen;
    if (!FullMapArrow) show = show && sqrDistance < NotFullMapVisibleRange * NotFullMapVisibleRange;
    if (show)
        DrawArrow(from + sky::Vec3::Normalized(to - from) * visibleRange, true);
    else
        DrawArrow(from, false);
}

// Never finishes by itself; OnDisable stops it.
sky::Routine MarkForMiniMap::CheckVisibility() {
    for (;;) {
        co_await sky::Wait::EndOfFrame();
        CheckArrow();
    }
}

void MarkForMiniMap::DrawArrow(const Vector3& position, bool draw) {
    if (!drawing) return;
    // The arrow is made on the first call, even one that asks for it to be hidden.
    if (!drawedArrow)
        drawedArrow =
            MakeSprite("ArrowIcon", {-90.0f, 0.0f, 0.0f}, ArrowScale, ArrowImage, drawedArrowSprite);
    sky::SceneObject* arrow = drawedArrow.Get();
    if (!arrow) return;
    if (draw) {
        arrow->transform().SetPosition({position.x, iconY, position.z});
        if (RotateArrow) {
            const Vector3 mark = transform().position();
            // LookAt supplies the heading towards the mark; the x angle is then forced to 90 so
            // the sprite lies flat.
            arrow->transform().LookAt(Vector3(mark.x, iconY, mark.z));
            Vector3 euler = arrow->transform().eulerAngles();
            euler.x = 90.0f;
            arrow->transform().SetEulerAngles(euler);
        }
    }
    if (arrow->activeSelf() != draw) arrow->SetActive(draw);
    // The icon is active exactly when the arrow is not, so an off-map mark shows only its arrow.
    if (sky::SceneObject* icon = drawedIcon.Get(); icon && icon->activeSelf() == draw) icon->SetActive(!draw);
}

// The colour channels come from Color, but its alpha is replaced by the argument.
void MarkForMiniMap::SetOpacity(float alpha) {
    for (auto* renderer : {drawedIconSprite.Get(), drawedArrowSprite.Get()})
        if (renderer) renderer->color = sky::Color(Color.r, Color.g, Color.b, alpha);
}

void MarkForMiniMap::ShowIcon() {
    drawing = true;
    SetOpacity(1.0f);
}

void MarkForMiniMap::HideIcon() {
    drawing = false;
    SetOpacity(0.0f);
}

// Only the y angle is used, applied as a turn about the icon's local z axis.
void MarkForMiniMap::RotateIcon(const Vector3& euler) {
    Init();
    if (sky::SceneObject* icon = drawedIcon.Get())
        icon->transform().SetLocalRotation(sky::Quat::Euler(0.0f, 180.0f, euler.y));
}

void MarkForMiniMap::OnEnable() {
    // Tried again here in case the map did not exist when Awake ran.
    Init();
    ShowIcon();
    if (!ArrowImage.empty()) m_visibility = StartRoutine(CheckVisibility());
}

void MarkForMiniMap::OnDisable() {
    HideIcon();
    if (m_visibility) StopRoutine(m_visibility);
    m_visibility = {};
}

void MarkForMiniMap::OnDestroy() {
    // The icon and the arrow live under the map, not under the mark.
    if (!sky::Engine::Current()) return;
    if (sky::SceneObject* icon = drawedIcon.Get()) sky::Destroy(icon);
    if (sky::SceneObject* arrow = drawedArrow.Get()) sky::Destroy(arrow);
}
