/*
 * Photographs the map's world rectangle with a temporary overhead camera and saves the picture as
 * a PNG. The marked rectangle sets the camera's place and framing, while Width and Height set the
 * pixels. After a successful write the scene's map takes the file's base name as its texture,
 * which MiniMap reads when it builds its plane.
 */
#include "frontend/MiniMapAuthoring.h"

#include "frontend/MiniMap.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/device/Application.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/FrameCapture.h"
#include "platform/graphics/ImageFile.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {
// How high above the rectangle the photographing camera stands.
constexpr float ShotHeight = 500.0f;
} // namespace

// Zero-padded fields from year down to second make names of one scene and size sort by local time.
// Two snapshots within the same second get the same name.
std::string SnapShotForMiniMap::SnapshotName(const std::string& scene, int width, int height) {
    const auto t = sky::WallClock::ToLocal(sky::WallClock::Now());
    const std::string stamp = fmt::format("{:04}-{:02}-{:02}_{:02}-{:02}-{:02}", t.year, t.month, t.day,
                                          t.hour, t.minute, t.second);
    return fmt::format("MapSnapshot_{0}_{1}x{2}_{3}", scene, width, height, stamp);
}

std::string SnapShotForMiniMap::CreateNewMinimapSnapshot() {
    auto* marker = sky::FindObjectOfType<WorldSpaceForMiniMap>(true);
    auto* world = marker ? marker->GetComponent<sky::RectTransform>() : nullptr;
    if (!world) throw std::runtime_error("Not find world space!");
    const sky::Vector2 size = world->rect().size();
    const sky::Vector3 centre = world->transform().position();

    sky::SceneObject* shot = sky::SceneObject::Create("MapSnapshotCamera");
    shot->transform().SetPositionAndRotation(centre + sky::Vector3(0.0f, ShotHeight, 0.0f),
                                             sky::Quat::Euler(90.0f, 0.0f, 0.0f));
    auto* camera = shot->AddComponent<sky::Camera>();
    camera->orthographic = true;
    // The orthographic size is half the visible height. A rectangle of 3000 x 2000 gives size 1000
    // and aspect 1.5, which frames it exactly; a zero height falls back to aspect 1 to avoid
    // dividing by zero.
    camera->orthographicSize = size.y * 0.5f;
    camera->SetAspect(size.y > 0.0f ? size.x / size.y : 1.0f);
    camera->farClipPlane = ShotHeight * 2.0f;
    // Every layer but the map's own, so the map plane and its icons stay out of the picture.
    camera->cullingMask = ~(1 << sky::LayerMask::NameToLayer(MiniMap::MiniMapLayerName));
    sky::RenderTexture image(Width, Height, true);
    sky::FrameCapture::RenderCamera(*camera, image);
    sky::Destroy(shot);

    std::error_code ec;
    // The error code form does not throw; the outcome is judged by WritePng below.
    std::filesystem::create_directories(sky::Application::persistentDataPath(), ec);
    const std::string name = SnapshotName(sky::Engine::Get().activeScene().name, Width, Height);
    const std::string path = sky::Application::persistentDataPath() + "/" + name + ".png";
    // A failed write returns an empty path and leaves the map's texture name unchanged.
    if (!sky::ImageFile::WritePng(image, path)) return {};
    if (MiniMap* map = MiniMap::Instance()) map->MapTexture = name;
    sky::Log::Info("Map snapshot saved to " + path);
    return path;
}
