/*
 * Converts points between world, viewport and screen space, builds the view frustum and runs a
 * camera's image effects. World points pass through the camera's local frame and are scaled by
 * HalfExtents to viewport units, then by pixelRect to pixels; the way back reverses these steps,
 * and rays and frustum planes are built on it. Enabled cameras stand in a list in GraphicsState,
 * joined in OnEnable and left in OnDisable, and its order settles which camera main falls back to.
 */
#include "platform/graphics/Camera.h"

#include "platform/core/SceneObject.h"
#include "platform/graphics/GraphicsState.h"
#include "platform/graphics/ImageEffect.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Screen.h"

#include <algorithm>

namespace sky {

// A rect of {0.5, 0, 0.5, 1} on a 1920 by 1080 target gives {960, 0, 960, 1080}.
Rect Camera::pixelRect() const {
    float w = targetTexture ? float(targetTexture->width()) : float(Screen::width());
    float h = targetTexture ? float(targetTexture->height()) : float(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// At least one pixel, so a tiny or empty rect still gives Render a usable frame size.
int Camera::pixelWidth() const {
    return std::max(1, Mathf::RoundToInt(pixelRect().width));
}

int Camera::pixelHeight() const {
    return std::max(1, Mathf::RoundToInt(pixelRect().height));
}

// A value set by hand wins; a rect without height counts as square to avoid dividing by zero.
float Camera::aspect() const {
    if (m_aspect) return *m_aspect;
    Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtents() const {
    // A 60 degree view gives tan(30°), about 0.577, at distance 1; the perspective conversions
    // multiply this by the point's distance.
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfH * aspect(), halfH};
}

// Only rotation and position are undone. The object's scale plays no part, so z stays a distance
// in world units.
Vector3 Camera::ToViewLocal(const Vector3& world) const {
    return glm::inverse(transform().rotation()) * (world - transform().position());
}

Vector3 Camera::FromViewLocal(const Vector3& local) const {
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 l = ToViewLocal(world);
    Vector2 half = HalfExtents();
    // With a 60 degree view, a point 5.77 up and 10 ahead gives 5.77 / (0.577 * 10) = 1, the top
    // edge. Behind the camera z is negative and both axes flip, so callers should check the sign
    // of the returned z.
    Vector2 ndc = orthographic ? Vector2(l.x, l.y) / half : Vector2(l.x, l.y) / (half * l.z);
    // A point level with the camera has no projection; it is placed at the viewport's centre with
    // z 0.
    if (!orthographic && l.z == 0.0f) ndc = Vector2(0.0f);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, l.z};
}

// In perspective z must be the wanted distance: with z 0 every viewport point lands on the
// camera's own position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    Vector2 ndc(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f);
    Vector2 half = HalfExtents();
    Vector2 xy = orthographic ? ndc * half : ndc * half * v.z;
    return FromViewLocal({xy.x, xy.y, v.z});
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Orthographic rays run parallel to the view; perspective rays spread from the camera's position
// through the near point.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform().forward());
    return Ray(nearPoint, nearPoint - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

std::array<Plane, 6> Camera::FrustumPlanes() const {
    // Corners of the near and far rectangles: bottom-left, bottom-right, top-left, top-right.
    auto corner = [&](float vx, float vy, float d) { return ViewportToWorldPoint({vx, vy, d}); };
    Vector3 nbl = corner(0, 0, nearClipPlane), ntl = corner(0, 1, nearClipPlane);
    Vector3 nbr = corner(1, 0, nearClipPlane), ntr = corner(1, 1, nearClipPlane);
    Vector3 fbl = corner(0, 0, farClipPlane), ftl = corner(0, 1, farClipPlane);
    Vector3 fbr = corner(1, 0, farClipPlane);
    Vector3 fwd = transform().forward();
    Vector3 centre = FromViewLocal({0, 0, (nearClipPlane + farClipPlane) * 0.5f});
    // Each side plane through three corners, its normal turned towards the frustum's centre.
    auto side = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
        // The corner order does not fix which way the cross product points, so the sign of the
        // centre's distance decides whether to flip it.
        Plane p(Vec3::Cross(b - a, c - a), a);
        if (p.GetDistanceToPoint(centre) < 0.0f) p = Plane(-p.normal, a);
        return p;
    };
    // Three corners fix a plane, so the far top-right corner is never needed.
    return {side(nbl, ntl, fbl), side(nbr, ntr, fbr), side(nbl, nbr, fbl),
            side(ntl, ntr, ftl), Plane(fwd, nbl),     Plane(-fwd, fbl)};
}

void Camera::Render(RenderTexture* source, RenderTexture* destination) {
    ++m_rendered;
    // A list of its own each frame, reused; a render inside an effect (a screenshot) takes a fresh one.
    std::vector<ImageEffect*> local;
    // A nested render would otherwise clear the list that the outer one is still walking through.
    std::vector<ImageEffect*>& effects = m_rendering ? local : m_effects;
    effects.clear();
    for (auto& c : sceneObject()->components())
        if (auto* e = dynamic_cast<ImageEffect*>(c.get()); e && !e->IsDestroying() && e->isActiveAndEnabled())
            effects.push_back(e);
    // Restores the previous value rather than false, on early return and exceptions too, so a
    // nested render leaves the outer one marked as running.
    struct Rendering {
        bool& flag;
        bool was;
        explicit Rendering(bool& f) : flag(f), was(f) { flag = true; }
        ~Rendering() { flag = was; }
    } rendering(m_rendering);
    // Without effects the source is copied straight across; without a source the destination is
    // left untouched.
    if (effects.empty()) {
        if (source && destination && source != destination) destination->CopyFrom(*source);
        return;
    }
    int w = source ? source->width() : pixelWidth();
    int h = source ? source->height() : pixelHeight();
    bool pixels = source && source->hasPixels();
    RenderTexture frame(w, h, pixels);
    if (source) frame.CopyFrom(*source);
    // Effects run in component order, each reading the result of the one before. One disabled
    // since the list was made is skipped and the frame passes on unchanged.
    for (size_t i = 0; i < effects.size(); ++i) {
        RenderTexture out(w, h, pixels);
        // Ref: an effect may destroy another effect (or itself) while it runs.
        Ref<ImageEffect> effect(effects[i]);
        if (effect && effect->isActiveAndEnabled()) {
            effect->OnRenderImage(frame, out);
            frame = std::move(out);
        }
    }
    // Written only at the end, so source and destination may be the same texture.
    if (destination) destination->CopyFrom(frame);
}

// The fallback is the camera enabled earliest, not the one with the lowest depth.
Camera* Camera::main() {
    auto& cams = GraphicsState::Current().cameras;
    Camera* first = nullptr;
    for (Camera* c : cams) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->sceneObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// A copy in order of enabling, so callers may switch cameras on or off while walking it.
std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : GraphicsState::Current().cameras)
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

int Camera::allCamerasCount() {
    int n = 0;
    for (Camera* c : GraphicsState::Current().cameras)
        n += c->isActiveAndEnabled() ? 1 : 0;
    return n;
}

void Camera::OnEnable() {
    GraphicsState::Current().cameras.push_back(this);
}

void Camera::OnDisable() {
    auto& cams = GraphicsState::Current().cameras;
    // Keeps the order of the remaining cameras, on which main depends.
    cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

namespace FrustumMath {
std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera) {
    return camera.FrustumPlanes();
}

// For a normal of (1, 0, 0) through the origin, a box centred at x = -3 with extent 1 is tested at
// x = -2 and rejected. If even this corner is behind a plane, the whole box is; a corner on the
// plane counts as inside.
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // The box corner furthest along the plane's normal.
        Vector3 c = bounds.center + Vector3(p.normal.x >= 0 ? bounds.extents.x : -bounds.extents.x,
                                            p.normal.y >= 0 ? bounds.extents.y : -bounds.extents.y,
                                            p.normal.z >= 0 ? bounds.extents.z : -bounds.extents.z);
        if (p.GetDistanceToPoint(c) < 0.0f) return false;
    }
    return true;
}
} // namespace FrustumMath

} // namespace sky
