/*
 * Builds the map's picture plane on waking, then each frame moves this object to the target or,
 * full screen, by the scroll axes. The map camera's orthographic size is the shared zoom:
 * ChangeMapSize resets it, MoveFullMap changes it, and the touch pad uses it to turn pixels into
 * metres. Taps arrive as metre offsets from the camera and become downward rays filtered by its
 * culling mask, so CreateMapPlane has to set that mask first. Without a target Update moves
 * nothing, even full screen.
 */
#include "frontend/MiniMap.h"

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "city/TrafficManager.h"
#include "foundation/SceneLookup.h"
#include "frontend/MarkButton.h"
#include "frontend/MarkForMiniMap.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shader.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <memory>

using sky::Vector3;

namespace {
// The plane is 10 x 10 units at scale 1.
constexpr float PlaneSide = 10.0f;

// Drops the height, so positions and distances are taken on the ground plane alone.
Vector3 Flat(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}
} // namespace

MiniMap* MiniMap::Instance() {
    return RegisteredOrFirstFound(instance);
}

void MiniMap::Awake() {
    // The number is static, so it is looked up only while still -1. It has to be known before
    // CreateMapPlane, which shifts by it to make the camera's mask.
    if (miniMapLayerNumber == -1) miniMapLayerNumber = sky::LayerMask::NameToLayer(MiniMapLayerName);
    instance.Register(this);
    if (sky::Camera* camera = MiniMapCamera.Get()) camera->orthographicSize = MiniMapOrthographicSize;
    if (PlayerMark) PlayerMark->SetActive(false);
    CreateMapPlane();
}

void MiniMap::OnDestroy() {
    instance.Unregister(this);
}

void MiniMap::CreateMapPlane() {
    // One bit for one layer: layer 8 would give 256. Both tap rays reuse this mask, so they hit
    // nothing outside the map's layer.
    if (sky::Camera* camera = MiniMapCamera.Get()) camera->cullingMask = 1 << miniMapLayerNumber;
    sky::RectTransform* world = WorldSpace.Get();
    if (!world) {
        sky::Log::Error("MiniMap: no world space for the map plane");
        return;
    }
    // The plane becomes a sibling of the world rectangle, so copying the rectangle's local
    // position puts both in the same place.
    sky::SceneObject* plane = sky::SceneObject::Create("MapPlane", world->sceneObject()->parent());
    plane->SetLayer(miniMapLayerNumber);
    const sky::Vector2 size = world->rect().size();
    sky::Transform& t = plane->transform();
    t.SetLocalPosition(world->transform().localPosition());
    t.SetLocalRotation(sky::Quat::Euler(0.0f, 180.0f, 0.0f));
    // A rectangle 3000 units wide gives a scale of 300, as the plane is 10 units wide at scale 1.
    t.SetLocalScale({size.x / PlaneSide, 0.1f, size.y / PlaneSide});

    auto mesh = std::make_shared<sky::Mesh>();
    mesh->name = "Plane";
    mesh->bounds = sky::Bounds(Vector3(0.0f), Vector3(PlaneSide, 0.0f, PlaneSide));
    plane->AddComponent<sky::MeshFilter>()->sharedMesh = mesh;
    auto* renderer = plane->AddComponent<sky::MeshRenderer>();
    renderer->localBounds = mesh->bounds;
    auto material = std::make_shared<sky::Material>(sky::Shader::Find(MapPlaneShader));
    if (!material->shader) sky::Log::ErrorFormat("MiniMap: no shader {0} for the map plane", MapPlaneShader);
    material->SetTexture("_MainTex", MapTexture);
    material->SetColor(tintColor);
    material->SetColor(ShaderSpecularColorPropertyName, specularColor);
    material->SetColor(ShaderEmissionPropertyName, emessiveColor);
    renderer->SetSharedMaterial(material);
    // Taps on the map are rays down onto this plane.
    plane->AddComponent<sky::BoxCollider>()->SetSize({PlaneSide, 0.01f, PlaneSide});
    m_plane = plane;
}

// With no hero the target becomes null, and Update then leaves the map where it stands.
void MiniMap::ResetTarget() {
    PlayerManager* players = PlayerManager::Find();
    HitEntity* hero = players ? players->Player() : nullptr;
    Target = hero ? hero->sceneObject() : nullptr;
}

void MiniMap::Update() {
    sky::SceneObject* target = Target.Get();
    if (!target) return;
    if (IsFullScreen)
        MoveFullMap();
    else
        FollowTarget(target->transform());
}

void MiniMap::FollowTarget(const sky::Transform& target) {
    transform().SetPosition(Flat(target.position()));
    // A turn about the vertical axis becomes a turn of the flat icon with the opposite sign: a
    // heading of 90 gives a z angle of -90.
    if (PlayerIcon)
        PlayerIcon->transform().SetLocalRotation(sky::Quat::Euler(0.0f, 0.0f, -target.eulerAngles().y));
    if (VisibleAreaImage && GameCamera)
        VisibleAreaImage->transform().SetLocalRotation(
            sky::Quat::Euler(0.0f, 0.0f, -GameCamera->transform().eulerAngles().y));
}

void MiniMap::MoveFullMap() {
    sky::Camera* camera = MiniMapCamera.Get();
    sky::RectTransform* world = WorldSpace.Get();
    if (!camera || !world) return;
    const float h = sky::VirtualInput::GetAxis(HorizontalScrollAxis);
    const float v = sky::VirtualInput::GetAxis(VerticalScrollAxis);
    const float zoom = sky::VirtualInput::GetAxis(ZoomAxis) * ZoomSpeed;
    const float size = camera->orthographicSize;

    const Vector3 current = transform().position();
    // The step grows with the zoom, so a swipe covers a like share of the view at each size: an
    // axis value of 0.01 at speed 2 and size 550 moves 11 metres. Subtracting moves the view
    // against the axis.
    Vector3 position(current.x - h * ScrollSpeed * size, 0.0f, current.z - v * ScrollSpeed * size);
    // The limit bounds both the size and the view's reach. A map 4000 wide gives 2000 + 1000 =
    // 3000, so at size 550 the view may stand up to 2450 from the centre. The border also keeps
    // the limit above the default minimum of 250, since std::clamp needs its bounds in order.
    const float limit = world->rect().width * 0.5f + static_cast<float>(AdditionalBorderSize);
    const float newSize = std::clamp(size + zoom, MinOrthographicSize, limit);
    const Vector3 centre = Flat(world->transform().position());
    if (sky::Vec3::Distance(Flat(position), centre) > limit - newSize) {
        // At the pan limit the map stays; zooming out slides it back toward the centre.
        position = current;
        // The zoom step doubles as the distance: growing the size by 50 takes 50 off the allowed
        // reach, and the view moves up to 50 toward the centre to match.
        if (zoom > 0.0f && size < limit) position = sky::Vec3::MoveTowards(Flat(current), centre, zoom);
    }
    transform().SetPosition(position);
    camera->orthographicSize = newSize;
}

// The size is reset on both switches, so a zoom made full screen is not kept. The player's mark is
// placed once, on opening, and does not follow the target afterwards.
void MiniMap::ChangeMapSize(bool fullScreen) {
    IsFullScreen = fullScreen;
    if (sky::Camera* camera = MiniMapCamera.Get())
        camera->orthographicSize = fullScreen ? FullMapOrthographicSize : MiniMapOrthographicSize;
    sky::SceneObject* mark = PlayerMark.Get();
    if (!mark) return;
    sky::SceneObject* target = Target.Get();
    if (fullScreen && target) {
        mark->transform().SetPosition(target->transform().position());
        if (auto* icon = mark->GetComponent<MarkForMiniMap>())
            icon->RotateIcon(target->transform().eulerAngles());
    }
    mark->SetActive(fullScreen);
}

// Squared lengths are enough to compare: a road point 3 metres away (9) beats a sidewalk point 4
// metres away (16). On a tie the sidewalk point is taken.
Vector3 MiniMap::FindClosestTrafficPoint(const Vector3& position) const {
    TrafficManager* traffic = TrafficManager::Find();
    if (!traffic || !traffic->Awaked()) return position;
    const RoadMapPoint* road = traffic->FindClosestRoadPointFullSearch(position);
    const RoadMapPoint* sidewalk = traffic->FindClosestPedestrianPointFullSearch(position);
    if (road && sidewalk)
        return sky::Vec3::SqrMagnitude(road->Point - position) <
                       sky::Vec3::SqrMagnitude(sidewalk->Point - position)
                   ? road->Point
                   : sidewalk->Point;
    if (road) return road->Point;
    if (sidewalk) return sidewalk->Point;
    return position;
}

void MiniMap::LocateUserMark(const Vector3& offset) {
    // In the metro a tap sets no way-point, while MarkOnClick still lets it reach an icon.
    if (PlayerInteractionsManager::IsPlayerInMetro()) return;
    sky::Camera* camera = MiniMapCamera.Get();
    sky::SceneObject* mark = UserMark.Get();
    if (!camera || !mark) return;
    const Vector3 point = FindClosestTrafficPoint(camera->transform().position() + offset);
    sky::RaycastHit hit;
    // The ray starts at the snapped point, not at the tap, so the mark lands on the map below the
    // road or sidewalk. A miss leaves the mark as it was.
    if (!sky::Physics::Raycast(point, sky::Vec3::down, hit, camera->farClipPlane, camera->cullingMask))
        return;
    // The limit is 64 metres squared. A hit 50 metres from the shown mark gives 2500 and hides it;
    // one 70 metres away gives 4900 and moves it there.
    if (mark->activeSelf() &&
        sky::Vec3::SqrMagnitude(hit.point - mark->transform().position()) < UserMarkRemoveSqrDistance) {
        mark->SetActive(false);
        return;
    }
    mark->transform().SetPosition(hit.point);
    mark->SetActive(true);
}

void MiniMap::MarkOnClick(const Vector3& offset) {
    sky::Camera* camera = MiniMapCamera.Get();
    if (!camera) return;
    sky::RaycastHit hit;
    if (!sky::Physics::Raycast(camera->transform().position() + offset, sky::Vec3::down, hit,
                               sky::Physics::kInfinity, camera->cullingMask))
        return;
    sky::SceneObject* hitObject = hit.collider ? hit.collider->sceneObject() : nullptr;
    // The button is looked for on the very object that was hit. The map plane gets none in
    // CreateMapPlane, so hitting it does nothing here.
    if (auto* button = hitObject ? hitObject->GetComponent<MarkButton>() : nullptr) button->OnMarkClick();
}
