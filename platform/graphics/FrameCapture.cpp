/*
 * Draws the scene's renderers as shaded boxes on the CPU and turns the result into a screenshot. A
 * capture picks the main camera, rasterises into one texture, lets the camera's image effects
 * write a second one, and can save that as PNG. Box corners go from world to camera space, are
 * clipped in depth, projected to pixels and filled against a depth buffer, so boxes need no
 * sorting. A SoftwareRenderer serves a single picture, as its depth buffer is set only on
 * construction.
 */
#include "platform/graphics/FrameCapture.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ImageFile.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"

#include <algorithm>
#include <array>
#include <vector>

namespace sky {

// Rasterises boxes into an image with a depth buffer. Works in the camera's local frame (z forward).
class SoftwareRenderer {
public:
    SoftwareRenderer(const Camera& cam, RenderTexture& target)
        : m_cam(cam), m_target(target), m_w(target.width()), m_h(target.height()),
          m_depth(static_cast<size_t>(m_w) * m_h, Mathf::Infinity) {
        // Only the vertical extent is used: with half.y 5, a 1920 by 1080 image gets 5 * 1920 /
        // 1080, about 8.89, across, whatever aspect was set by hand.
        Vector2 half = cam.HalfExtents();
        // The image's own shape decides the horizontal extent (a screenshot may differ from the rect).
        m_half = Vector2(half.y * float(m_w) / float(m_h), half.y);
    }

    void Clear() {
        // A skybox is stood in for by a plain colour, and the other clear modes all fill with the
        // background colour.
        Color bg =
            m_cam.clearFlags == CameraClearFlags::Skybox ? Color(0.45f, 0.6f, 0.8f) : m_cam.backgroundColor;
        // The camera's default background has alpha 0, which would leave the picture transparent.
        bg.a = 1.0f;
        m_target.Fill(Color32::From(bg));
    }

    void DrawBox(const Bounds& b, const Color& color) {
        // Bits 0, 1 and 2 of a corner's number choose the positive side in x, y and z, so corner 5
        // is (+x, -y, +z). The first face, 0 2 6 4, has bit 0 clear throughout: it is the -x side.
        // The normals below must keep the same order.
        static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                            {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        static const Vector3 normals[6] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                           {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
        std::array<Vector3, 8> v;
        for (int i = 0; i < 8; ++i)
            v[i] = ToLocal(b.center + Vector3(i & 1 ? b.extents.x : -b.extents.x,
                                              i & 2 ? b.extents.y : -b.extents.y,
                                              i & 4 ? b.extents.z : -b.extents.z));
        Vector3 fwd = m_cam.transform().forward();
        for (int f = 0; f < 6; ++f) {
            // Faces turned to the viewer are brightest, so a box keeps its colour where it faces the camera.
            float shade = 0.5f + 0.5f * std::fabs(Vec3::Dot(normals[f], fwd));
            // Shade is 0.5 for a face seen edge-on and 1 for one facing the camera, so a red of
            // 0.8 is drawn between 0.4 and 0.8.
            Color32 c = Color32::From(Color(color.r * shade, color.g * shade, color.b * shade, 1.0f));
            const int* q = faces[f];
            // Two triangles share the diagonal from the first to the third corner. Rear faces are
            // drawn too; the depth test hides them.
            DrawTriangle(v[q[0]], v[q[1]], v[q[2]], c);
            DrawTriangle(v[q[0]], v[q[2]], v[q[3]], c);
        }
    }

private:
    Vector3 ToLocal(const Vector3& w) const { return m_cam.ToViewLocal(w); }

    void DrawTriangle(const Vector3& a, const Vector3& b, const Vector3& c, Color32 color) {
        // Clip against the near and far planes, then fan the polygon into triangles.
        std::vector<Vector3> poly{a, b, c};
        // Clipping comes before projection because Project divides by z, which would fail at zero
        // and mirror points behind the camera.
        poly = ClipZ(poly, m_cam.nearClipPlane, true);
        poly = ClipZ(poly, m_cam.farClipPlane, false);
        if (poly.size() < 3) return;
        std::vector<Vector3> s;
        for (const Vector3& p : poly)
            s.push_back(Project(p));
        // Two clips can turn a triangle into up to five corners, which gives three triangles.
        for (size_t i = 1; i + 1 < s.size(); ++i)
            Fill(s[0], s[i], s[i + 1], color);
    }

    static std::vector<Vector3> ClipZ(const std::vector<Vector3>& in, float z, bool keepAbove) {
        std::vector<Vector3> out;
        auto inside = [&](const Vector3& p) { return keepAbove ? p.z >= z : p.z <= z; };
        for (size_t i = 0; i < in.size(); ++i) {
            const Vector3& p = in[i];
            const Vector3& q = in[(i + 1) % in.size()];
            if (inside(p)) out.push_back(p);
            // An edge crossing the plane adds the crossing point: from z 0.1 to 0.5 with the plane
            // at 0.3 it lies halfway. The divisor can't be zero, as the two ends are on different
            // sides.
            if (inside(p) != inside(q)) out.push_back(p + (q - p) * ((z - p.z) / (q.z - p.z)));
        }
        return out;
    }

    // Camera-local point to pixel x, y and depth z.
    Vector3 Project(const Vector3& l) const {
        Vector2 ndc = m_cam.orthographic ? Vector2(l.x, l.y) / m_half : Vector2(l.x, l.y) / (m_half * l.z);
        return {(ndc.x * 0.5f + 0.5f) * m_w, (ndc.y * 0.5f + 0.5f) * m_h, l.z};
    }

    void Fill(const Vector3& a, const Vector3& b, const Vector3& c, Color32 color) {
        float area = Edge(a, b, c);
        // A triangle seen edge-on covers nothing, and its area is a divisor below.
        if (std::fabs(area) < 1e-8f) return;
        // The box around the triangle is cut to the image, so a triangle wholly off screen leaves
        // the loops empty or fails the weight test.
        int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(m_w - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(m_h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        // Perspective-correct depth: interpolate 1/z across the screen.
        float ia = 1.0f / a.z, ib = 1.0f / b.z, ic = 1.0f / c.z;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Vector3 p(x + 0.5f, y + 0.5f, 0);
                // Dividing by the signed area makes all three weights positive inside for either
                // winding. A weight of zero counts as inside, so no gap opens along a shared edge.
                float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area, w2 = Edge(a, b, p) / area;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Halfway on screen between depths 1 and 3 the true depth is 1 / (0.5 + 0.5 / 3) =
                // 1.5, not 2. Orthographic depth is linear, so it is blended directly.
                float z = m_cam.orthographic ? w0 * a.z + w1 * b.z + w2 * c.z
                                             : 1.0f / (w0 * ia + w1 * ib + w2 * ic);
                float& d = m_depth[static_cast<size_t>(y) * m_w + x];
                // At equal depth the pixel drawn first stays.
                if (z >= d) continue;
                d = z;
                m_target.SetPixel(x, y, color);
            }
    }

    // Twice the signed area of the triangle a, b, p: (0,0), (4,0), (0,3) gives 12, and swapping
    // two corners gives -12.
    static float Edge(const Vector3& a, const Vector3& b, const Vector3& p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }

    const Camera& m_cam;
    RenderTexture& m_target;
    // Must stay declared before m_depth, whose size is computed from them during construction.
    int m_w, m_h;
    Vector2 m_half;
    std::vector<float> m_depth;
};

void FrameCapture::RenderCamera(const Camera& camera, RenderTexture& target) {
    target.AllocatePixels();
    SoftwareRenderer r(camera, target);
    r.Clear();
    for (Renderer* rend : FindObjectsOfType<Renderer>()) {
        // The mask has one bit per layer: layer 3 is drawn only if the bit of value 8 is set.
        if (!rend->enabled() || !(camera.cullingMask & (1 << rend->sceneObject()->layer()))) continue;
        r.DrawBox(rend->bounds(), rend->displayColor());
    }
}

std::optional<RenderTexture> FrameCapture::CaptureScreenshotAsTexture(int superSize) {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    // Values below 1 count as 1; a factor of 2 turns a 1920 by 1080 screen into 3840 by 2160.
    int scale = std::max(1, superSize);
    RenderTexture scene(Screen::width() * scale, Screen::height() * scale, true);
    RenderCamera(*cam, scene);
    RenderTexture shown(scene.width(), scene.height(), true);
    // Fills the second texture even when the camera has no effects, since Render then copies the
    // scene over. This also adds to the camera's rendered frame count.
    cam->Render(&scene, &shown);
    return shown;
}

// False when no camera is enabled; otherwise the result of writing the file.
bool FrameCapture::CaptureScreenshot(const std::string& path, int superSize) {
    auto image = CaptureScreenshotAsTexture(superSize);
    if (!image) {
        Log::Error("No camera to take a screenshot with: " + path);
        return false;
    }
    return ImageFile::WritePng(*image, path);
}

} // namespace sky
