#pragma once
// A view into the scene: projection, clip planes, conversions between world, screen (pixels, origin
// bottom-left, y up) and viewport (0..1) space, frustum planes. The camera looks along its +Z axis.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <optional>
#include <vector>

namespace sky {

class RenderTexture;
class ImageEffect;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    static constexpr int EverythingMask = ~0;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    float depth = 0.0f; // cameras draw in increasing depth
    int cullingMask = EverythingMask;
    Rect rect{0, 0, 1, 1};                  // the part of the screen drawn into, in viewport units
    RenderTexture* targetTexture = nullptr; // not owned; draws there instead of the screen

    // Width over height: from the pixel rect unless set by hand.
    float aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect.reset(); }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Screen and viewport points carry the distance along the camera's forward axis in z.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // The ray from the near plane through the point (z is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Left, right, bottom, top, near, far; normals point into the frustum.
    std::array<Plane, 6> FrustumPlanes() const;

    // Calls the image effects of this camera's object with a frame of its pixel size. A headless frame
    // carries no pixels unless `source` is given (a screenshot passes its software render).
    void Render(RenderTexture* source = nullptr, RenderTexture* destination = nullptr);
    int renderedFrameCount() const { return m_rendered; }

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class SoftwareRenderer;
    Vector3 ToViewLocal(const Vector3& world) const;
    Vector3 FromViewLocal(const Vector3& local) const;
    // Half extents of the view at distance 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtents() const;

    std::optional<float> m_aspect;
    int m_rendered = 0;
    std::vector<ImageEffect*> m_effects; // the image effects of the render under way
    bool m_rendering = false;
};

namespace FrustumMath {
std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
// True when the box is inside or crosses every plane (conservative: may accept a box near a corner).
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
} // namespace FrustumMath

} // namespace sky
