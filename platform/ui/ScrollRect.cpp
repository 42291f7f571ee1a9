/*
 * Turns pointer drags into changes of a content rectangle's anchored position. StartDrag stores
 * the pressed point and the content's position, and DraggedPosition works out later positions from
 * that pair, so corrections made along the way don't add up. ScrollRect passes the result through
 * Offset to hold the edges and writes it with SetContentPosition; its LateUpdate measures velocity
 * during a drag and spends it after the release. ScrollSnap instead chooses a page on release, and
 * its LateUpdate closes the remaining distance.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <cmath>

namespace sky {

// ---------------------------------------------------------------- shared

namespace {
// Past the edge the content follows the finger less and less, never more than a view size.
float RubberDelta(float overStretch, float viewSize) {
    // A view without size would divide by zero below. For a stretch of 100 in a view of 100, f is
    // 1 - 1/1.55, about 0.35, so the content shows about 35 past the edge.
    if (viewSize <= 0.0f) return 0.0f;
    float f = 1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f);
    return f * viewSize * Mathf::Sign(overStretch);
}
} // namespace

RectTransform* ScrollContent::View() const {
    if (auto* v = viewport.Get()) return v;
    // ScrollContent is not a Component itself, so the cast crosses over to the Component side of
    // the derived object.
    auto* self = dynamic_cast<const Component*>(this);
    return self ? self->GetComponent<RectTransform>() : nullptr;
}

bool ScrollContent::ViewPoint(const Vector2& screen, Vector2& local) const {
    auto* v = View();
    return v && v->ScreenPointToLocalPoint(screen, local);
}

Rect ScrollContent::ContentBounds() const {
    auto* c = content.Get();
    auto* v = View();
    if (!c || !v) return {};
    // The viewport's Transform is read directly below, so it has to match the layout first.
    v->SyncChain();
    auto corners = c->GetWorldCorners();
    const Transform& vt = v->sceneObject()->transform();
    Vector2 mn(Mathf::Infinity), mx(-Mathf::Infinity);
    // Taking the extremes of all four corners gives an upright box even when the content is
    // rotated or scaled against the viewport.
    for (auto& p : corners) {
        Vector2 q(vt.InverseTransformPoint(p));
        mn = glm::min(mn, q);
        mx = glm::max(mx, q);
    }
    return Rect(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
}

// Dragging starts from the press, so the movement spent crossing the drag threshold is not lost.
bool ScrollContent::StartDrag(const PointerEventData& eventData) {
    auto* c = content.Get();
    if (!c || !ViewPoint(eventData.pressPosition, m_pointerStart)) return false;
    m_contentStart = c->anchoredPosition();
    m_dragging = true;
    return true;
}

// With the content at 20, a press at 50 and the pointer now at 80, the result is 20 + 30 = 50.
// Both points are in viewport space, so moving the content doesn't disturb the measurement.
bool ScrollContent::DraggedPosition(const PointerEventData& eventData, Vector2& position) const {
    Vector2 local;
    if (!m_dragging || !content || !ViewPoint(eventData.position, local)) return false;
    position = m_contentStart + (local - m_pointerStart);
    return true;
}

// ---------------------------------------------------------------- ScrollRect

Vector2 ScrollRect::Offset(const Vector2& delta) const {
    Vector2 offset(0.0f);
    if (movementType == MovementType::Unrestricted || !content || !View()) return offset;
    Rect view = View()->rect();
    Rect bounds = ContentBounds();
    Vector2 pivot = content->pivot();
    // Content smaller than the view is treated as view-sized, placed by its pivot.
    for (int i = 0; i < 2; ++i) {
        // For a view of 0..100 and content at 10..70 with pivot 0.5, the excess is 40 and the
        // bounds become -10..90. The correction is then +10, which centres the content at 20..80;
        // a pivot of 0 would align it to the left edge.
        float excess = view.size()[i] - bounds.size()[i];
        if (excess > 0.0f) {
            float pos = bounds.position()[i] - excess * pivot[i];
            if (i == 0)
                bounds = Rect(pos, bounds.y, view.width, bounds.height);
            else
                bounds = Rect(bounds.x, pos, bounds.width, view.height);
        }
    }
    Vector2 mn = bounds.position() + delta, mx = bounds.position() + bounds.size() + delta;
    Vector2 vmn = view.position(), vmx = view.position() + view.size();
    if (horizontal) {
        // A negative minOffset is a gap at the low edge, a positive maxOffset a gap at the high
        // edge. Content 0..300 moved by 20 in a view of 0..100 gives minOffset -20. The small
        // tolerance keeps rounding errors from counting as a gap.
        float minOffset = vmn.x - mn.x, maxOffset = vmx.x - mx.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = vmn.y - mn.y, maxOffset = vmx.y - mx.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    auto* c = content.Get();
    if (!c) return;
    Vector2 old = c->anchoredPosition();
    // An axis that doesn't scroll keeps its old coordinate, whatever the caller computed for it.
    if (!horizontal) position.x = old.x;
    if (!vertical) position.y = old.y;
    if (position == old) return;
    c->SetAnchoredPosition(position);
    // Listeners are called after the move, so they read the new position.
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 n(0.0f);
    if (!content || !View()) return n;
    Rect view = View()->rect(), bounds = ContentBounds();
    for (int i = 0; i < 2; ++i) {
        // With content of 300 in a view of 100 the range is 200; a content edge 50 below the
        // view's edge gives 50/200 = 0.25. The result isn't clamped, so it leaves 0..1 while the
        // content is overstretched.
        float range = bounds.size()[i] - view.size()[i];
        if (range > 0.0f) n[i] = (view.position()[i] - bounds.position()[i]) / range;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    auto* c = content.Get();
    if (!c || !View()) return;
    Rect view = View()->rect(), bounds = ContentBounds();
    Vector2 pos = c->anchoredPosition();
    for (int i = 0; i < 2; ++i) {
        float range = bounds.size()[i] - view.size()[i];
        if (range <= 0.0f) continue;
        // Reverses normalizedPosition: 0.25 of a range of 200 puts the content's low edge 50 below
        // the view's, and the content is shifted by the difference from where that edge is now.
        float wantedMin = view.position()[i] - p[i] * range;
        pos[i] += wantedMin - bounds.position()[i];
    }
    SetContentPosition(pos);
    // Otherwise leftover inertia would carry the content away from the requested position.
    m_velocity = Vector2(0.0f);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    m_velocity = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (isActiveAndEnabled()) StartDrag(eventData);
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    Vector2 position;
    if (!isActiveAndEnabled() || !DraggedPosition(eventData, position)) return;
    // Offset expects a move relative to the present position, not an absolute one.
    Vector2 offset = Offset(position - content->anchoredPosition());
    // This puts the content exactly at the edge. Elastic movement then gives part of the stretch
    // back: an offset of -100 in a view of 100 leaves the content about 35 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = View()->rect();
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0.0f) position[i] -= RubberDelta(offset[i], view.size()[i]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    m_dragging = false;
}

void ScrollRect::LateUpdate() {
    auto* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 position = c->anchoredPosition();
    // With no time elapsed there is nothing to animate, and the velocity measurement below would
    // divide by zero.
    if (!m_dragging && dt > 0.0f) {
        Vector2 offset = Offset(Vector2(0.0f));
        for (int i = 0; i < 2; ++i) {
            // The pull back to the edge takes precedence over inertia, and starts from the current
            // velocity so the glide runs smoothly into it.
            if (movementType == MovementType::Elastic && offset[i] != 0.0f) {
                float v = m_velocity[i];
                position[i] = Mathf::SmoothDamp(position[i], position[i] + offset[i], v, elasticity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                m_velocity[i] = v;
            } else if (inertia) {
                // Raising the rate to the power dt makes the slowdown independent of the frame
                // rate: at 0.135, a speed of 1000 falls to 135 after one second, however many
                // frames that takes.
                m_velocity[i] *= std::pow(decelerationRate, dt);
                if (std::fabs(m_velocity[i]) < 1.0f) m_velocity[i] = 0.0f;
                position[i] += m_velocity[i] * dt;
            } else {
                m_velocity[i] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The glide may have run past an edge in this step, so it is corrected before being
            // written, and the speed on that axis is dropped.
            Vector2 stop = Offset(position - c->anchoredPosition());
            position += stop;
            for (int i = 0; i < 2; ++i)
                if (stop[i] != 0.0f) m_velocity[i] = 0.0f;
        }
        SetContentPosition(position);
    }
    if (m_dragging && inertia && dt > 0.0f && m_hasPrev) {
        Vector2 current = (c->anchoredPosition() - m_prevPosition) / dt;
        // Blending evens out jerky pointer movement; at a dt of 0.02 the newest sample counts for
        // 0.2.
        m_velocity = glm::mix(m_velocity, current, Mathf::Clamp01(dt * 10.0f));
    }
    // Recorded outside drags too, so the first sample of a drag covers one frame's movement only.
    m_prevPosition = c->anchoredPosition();
    m_hasPrev = true;
}

// ---------------------------------------------------------------- ScrollSnap

int ScrollSnap::pageCount() const {
    auto* c = content.Get();
    if (!c) return 0;
    int n = 0;
    for (auto* child : c->sceneObject()->children())
        n += child->activeSelf() ? 1 : 0;
    return n;
}

SceneObject* ScrollSnap::GetPage(int index) const {
    auto* c = content.Get();
    if (!c || index < 0) return nullptr;
    // The index counts active children only: with the second of three children inactive, index 1
    // is the third. The short circuit keeps inactive ones from using up the count.
    for (auto* child : c->sceneObject()->children())
        if (child->activeSelf() && index-- == 0) return child;
    return nullptr;
}

float ScrollSnap::DistanceTo(int index) const {
    SceneObject* page = GetPage(index);
    auto* pageRect = page ? page->GetComponent<RectTransform>() : nullptr;
    auto* v = View();
    if (!pageRect || !v) return 0.0f;
    int a = horizontal ? 0 : 1;
    // The page centre goes through screen space because page and viewport have different local
    // spaces. A page centred at 300 in a view centred at 0 gives -300.
    Vector2 centre = pageRect->LocalPointToScreen(pageRect->rect().center());
    Vector2 local;
    if (!v->ScreenPointToLocalPoint(centre, local)) return 0.0f;
    return v->rect().center()[a] - local[a];
}

int ScrollSnap::NearestPage() const {
    int best = 0;
    float bestDistance = Mathf::Infinity;
    for (int i = 0, n = pageCount(); i < n; ++i) {
        float d = std::fabs(DistanceTo(i));
        // The strict comparison gives a tie to the lower index.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void ScrollSnap::MoveContent(float along) {
    auto* c = content.Get();
    if (!c || along == 0.0f) return;
    Vector2 p = c->anchoredPosition();
    p[horizontal ? 0 : 1] += along;
    c->SetAnchoredPosition(p);
}

void ScrollSnap::Target(int index) {
    int n = pageCount();
    if (n == 0) return;
    index = Mathf::Clamp(index, 0, n - 1);
    // Set even when the page stays the same, so a short drag slides back to it.
    m_snapping = true;
    if (index == m_page) return;
    m_page = index;
    onPageChanged.Invoke(index);
}

void ScrollSnap::GoToPage(int index, bool instant) {
    Target(index);
    if (instant && m_snapping) {
        // Uses m_page, which Target has clamped, not the raw index.
        MoveContent(DistanceTo(m_page));
        m_snapping = false;
    }
}

void ScrollSnap::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollSnap::OnBeginDrag(PointerEventData& eventData) {
    if (isActiveAndEnabled() && StartDrag(eventData)) m_snapping = false;
}

void ScrollSnap::OnDrag(PointerEventData& eventData) {
    Vector2 position;
    if (!DraggedPosition(eventData, position)) return;
    // Only along the pages.
    Vector2 p = content->anchoredPosition();
    int a = horizontal ? 0 : 1;
    p[a] = position[a];
    content->SetAnchoredPosition(p);
}

void ScrollSnap::OnEndDrag(PointerEventData&) {
    // A drag that never started must not trigger a snap.
    if (!m_dragging) return;
    m_dragging = false;
    Target(NearestPage());
}

void ScrollSnap::LateUpdate() {
    if (!m_snapping || m_dragging) return;
    float remaining = DistanceTo(m_page);
    // Each frame covers a share of what is left: at speed 10 and dt 0.02, 100 shrinks to 80, then
    // 64. The clamp prevents overshoot on a long frame, and the last half unit is closed at once
    // because the shares alone might never reach zero.
    float step = remaining * Mathf::Clamp01(snapSpeed * Time::unscaledDeltaTime());
    if (std::fabs(remaining - step) < 0.5f) {
        MoveContent(remaining);
        m_snapping = false;
    } else {
        MoveContent(step);
    }
}

} // namespace sky
