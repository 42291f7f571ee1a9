/*
 * Places screen markers over world objects once per frame. Update handles the static marker, then
 * the dynamic ones, then drops emptied list entries. Visibility and distance are settled before
 * position: a blocked or too-near marker is faded out and keeps its last position, while the
 * others are projected through the camera and clamped to m_RectView. Containers tie a view to a
 * target through references that may become empty, so the steps check them again. Callers of
 * AddDinamicMark share the container and hand the same pointer back to remove it.
 */
#include "frontend/UIMarkManager.h"

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "foundation/FastMath.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using sky::Vector3;

namespace {
// Length of the mirrored direction of a target behind the camera, in viewport units: far past any border.
constexpr float BehindDirectionLength = 20.0f;

// Where the ray from `centre` through `end` leaves the rectangle. Needed when rounding lets a line through a
// corner pass between its two edges, where the edge test finds no crossing at all.
Vector3 BorderAlong(const Vector3& centre, const Vector3& end, const sky::Rect& rect) {
    // Each axis gives the fraction of d at which the ray meets the edge it heads for, and the
    // smaller one is hit first. From (0.5, 0.5) toward (1.5, 1.0) with edges at 0.1 and 0.9, x
    // gives 0.4 and y 0.8, so the result is (0.9, 0.7). A zero d leaves the scale infinite and
    // returns the centre.
    const Vector3 d = end - centre;
    float scale = std::numeric_limits<float>::infinity();
    if (d.x > 0.0f) scale = std::min(scale, (rect.xMax() - centre.x) / d.x);
    if (d.x < 0.0f) scale = std::min(scale, (rect.xMin() - centre.x) / d.x);
    if (d.y > 0.0f) scale = std::min(scale, (rect.yMax() - centre.y) / d.y);
    if (d.y < 0.0f) scale = std::min(scale, (rect.yMin() - centre.y) / d.y);
    return std::isfinite(scale) ? centre + d * scale : centre;
}
} // namespace

int MarkListBase::GetIndexByType(const std::string& type) const {
    for (int i = 0; i < Count(); ++i)
        if (Item(i).markType == type) return i;
    return -1;
}

const MarkDetails& MarkListBase::GetMarkByType(const std::string& type) const {
    const int index = GetIndexByType(type);
    if (index < 0) throw std::invalid_argument("No mark of type \"" + type + "\" in the mark list");
    return Item(index);
}

MarkContainer::MarkContainer(UIMarkViewBase* view, sky::SceneObject* t, const MarkDetails& details)
    : mark(view), target(t) {
    SetupMark(details);
}

void MarkContainer::SetupMark(const MarkDetails& details) {
    UIMarkViewBase* view = mark.Get();
    // Without a view this also leaves MinDistanceView and offset untouched, so a fresh container
    // keeps its 3 and zero.
    if (!view) return;
    view->SetIconSprite(details.icon);
    view->SetIconColor(details.color);
    view->transform().SetLocalScale(details.scale);
    MinDistanceView = details.hideDistance;
    offset = Vector3(details.offset.x, details.offset.y, 0.0f);
}

void MarkContainer::FreeResources() {
    target.Reset();
    if (UIMarkViewBase* view = mark.Get()) sky::Destroy(view->sceneObject());
    mark.Reset();
}

void UIMarkManager::Awake() {
    instance.Register(this);
}

void UIMarkManager::OnDestroy() {
    instance.Unregister(this);
}

bool UIMarkManager::IsCanViewMark() const {
    sky::SceneObject* dialog = m_DialogWindow.Get();
    return !(dialog && dialog->activeInHierarchy());
}

sky::SceneObject* UIMarkManager::TargetStaticMark() const {
    return m_StaticMark ? m_StaticMark->Target() : nullptr;
}

void UIMarkManager::SetTargetStaticMark(sky::SceneObject* target) {
    if (m_StaticMark) m_StaticMark->SetTarget(target);
}

void UIMarkManager::ActivateStaticMark(bool active) {
    UIMarkViewBase* view = m_StaticMark ? m_StaticMark->mark.Get() : nullptr;
    // Works on the object's active flag, apart from the opacity that HideMark drives, and skips
    // the call when the state already matches.
    if (view && view->sceneObject()->activeSelf() != active) view->sceneObject()->SetActive(active);
}

std::shared_ptr<MarkContainer> UIMarkManager::AddDinamicMark(sky::SceneObject* target,
                                                             const std::string& typeMark) {
    // Looked up before anything is instantiated, so an unknown type or an absent list leaves no
    // object behind.
    const int index = m_MarksData ? m_MarksData->GetIndexByType(typeMark) : -1;
    if (index < 0) {
        sky::Log::ErrorFormat("UIMarkManager: no mark type {0} in the mark list", typeMark);
        return nullptr;
    }
    sky::SceneObject* copy =
        sky::Instantiate(m_UIMarkSimplePrefab, Vector3(0.0f), sky::Quat::Identity(), m_MarkParent.Get());
    UIMarkViewBase* view = copy ? copy->GetComponent<UIMarkViewBase>() : nullptr;
    if (!view) {
        sky::Log::ErrorFormat("UIMarkManager: the mark template {0} has no mark view", m_UIMarkSimplePrefab);
        if (copy) sky::Destroy(copy);
        return nullptr;
    }
    auto container = std::make_shared<MarkContainer>(view, target, m_MarksData->Item(index));
    m_DinamicMarks.push_back(container);
    return container;
}

void UIMarkManager::RemoveDinamicMarks(const std::shared_ptr<MarkContainer>& container) {
    if (!container) return;
    auto it = std::find(m_DinamicMarks.begin(), m_DinamicMarks.end(), container);
    if (it == m_DinamicMarks.end()) return;
    container->FreeResources();
    // Emptied, not erased, so the vector's other entries and any iterators over it stay valid
    // until RemoveNullMarks.
    it->reset();
}

void UIMarkManager::HideMark(MarkContainer& container, bool hide) {
    if (UIMarkViewBase* view = container.mark.Get()) view->Hide(hide);
}

float UIMarkManager::GetDistance(const MarkContainer& container) const {
    sky::SceneObject* target = container.Target();
    // Zero counts as nearer than any positive MinDistanceView, so a static marker without a target
    // is then hidden.
    if (!target) return 0.0f;
    Vector3 from(0.0f);
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    if (interactions && interactions->Player())
        from = interactions->GetPlayerPosition();
    else if (sky::Camera* camera = m_Camera.Get())
        from = camera->ViewportToWorldPoint({0.5f, 0.5f, 0.5f});
    return sky::Vec3::Distance(from, target->transform().position());
}

void UIMarkManager::UpdateMarkPosition(MarkContainer& container) {
    sky::SceneObject* target = container.Target();
    sky::Camera* camera = m_Camera.Get();
    UIMarkViewBase* view = container.mark.Get();
    if (!target || !camera || !view) return;
    const Vector3 targetPosition = target->transform().position();
    const Vector3 v = camera->WorldToViewportPoint(targetPosition + container.offset);
    viewportPos = v;
    // In view and in front, the projection is used as it is; otherwise x and y are replaced by a
    // border point. viewportPos is shared, so it holds the marker placed last.
    if (!(FastMath::PointInRect(v, m_RectView) && v.z >= 0.0f)) {
        Vector3 end = v;
        if (v.z < 0.0f) {
            // Behind the camera the projection comes out mirrored through the centre; flip it back.
            const Vector3 w = camera->WorldToViewportPoint(targetPosition);
            // A target behind that projects to (0.7, 0.5) gives the direction (-0.2, 0, 0),
            // stretched to (-20, 0, 0); the end is then (-19.5, 0.5) and the marker lands on the
            // left border at (0.1, 0.5).
            Vector3 direction(CenterViewPort.x - w.x, CenterViewPort.y - w.y, CenterViewPort.z);
            Vector3 length = FastMath::SetVectorLength(direction, BehindDirectionLength);
            // Straight behind there is no direction at all: such a target is shown at the bottom.
            if (length == Vector3(0.0f)) length = Vector3(0.0f, -BehindDirectionLength, 0.0f);
            end = CenterViewPort + length;
        }
        Vector3 border = FastMath::LineIntersectionRect(CenterViewPort, end, m_RectView);
        // A zero vector is read as no crossing; with the default rectangle, which starts at 0.1, a
        // real border point can't be the origin.
        if (border == Vector3(0.0f)) border = BorderAlong(CenterViewPort, end, m_RectView);
        viewportPos.x = border.x;
        viewportPos.y = border.y;
    }
    viewportPos.z = 0.0f;
    view->Rect(); // the rectangle moves with the object's transform
    view->transform().SetPosition(camera->ViewportToScreenPoint(viewportPos));
}

void UIMarkManager::UpdateMarkDistanceLabel(MarkContainer& container, float distance) {
    if (auto* view = dynamic_cast<UIMarkView*>(container.mark.Get())) view->UpdateDistanceLabel(distance);
}

void UIMarkManager::UpdateStaticMark() {
    if (!m_StaticMark) return;
    MarkContainer& mark = *m_StaticMark;
    if (!IsCanViewMark()) {
        HideMark(mark, true);
        return;
    }
    const float distance = GetDistance(mark);
    // The comparison is strict: with MinDistanceView 3, a target at exactly 3 still shows its
    // marker, and one at 2.9 doesn't.
    if (distance < mark.MinDistanceView && mark.MinDistanceView > 0.0f) {
        HideMark(mark, true);
        return;
    }
    HideMark(mark, false);
    UpdateMarkPosition(mark);
    UpdateMarkDistanceLabel(mark, distance);
}

void UIMarkManager::UpdateDinamicMarks() {
    const bool canView = IsCanViewMark();
    for (auto& entry : m_DinamicMarks) {
        if (!entry) continue;
        MarkContainer& mark = *entry;
        sky::SceneObject* target = mark.Target();
        // A missing or inactive target hides the marker but keeps its entry, so it can come back
        // once the target is set or activated again.
        if (!canView || !target || !target->activeInHierarchy()) {
            HideMark(mark, true);
            continue;
        }
        const float distance = GetDistance(mark);
        if (distance < mark.MinDistanceView && mark.MinDistanceView > 0.0f) {
            HideMark(mark, true);
        } else {
            HideMark(mark, false);
            UpdateMarkPosition(mark);
        }
    }
}

void UIMarkManager::RemoveNullMarks() {
    std::erase(m_DinamicMarks, nullptr);
}

void UIMarkManager::Update() {
    UpdateStaticMark();
    UpdateDinamicMarks();
    // Runs last, since the loop above walks the same vector and erasing shifts its entries.
    RemoveNullMarks();
}
