#pragma once
// The HUD's mini-map: an orthographic camera looking straight down on a textured plane of the city and on
// the icons of marked objects, all on the "MiniMap" layer. It follows the hero, or his vehicle while he
// drives; full screen (the metro map) it pans and zooms by virtual axes. Taps place the player's way-point
// on the nearest road or sidewalk point, or act on a tappable icon.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace sky {
class Camera;
}

class MiniMap : public sky::Component {
public:
    static constexpr int AdditionalBorderSize = 1000;
    static constexpr const char* MiniMapLayerName = "MiniMap";
    static constexpr const char* ShaderSpecularColorPropertyName = "_SpecColor";
    static constexpr const char* ShaderEmissionPropertyName = "_Emission";
    static constexpr const char* HorizontalScrollAxis = "Horizontal_Map";
    static constexpr const char* VerticalScrollAxis = "Vertical_Map";
    static constexpr const char* ZoomAxis = "MapZoom";
    // A tap closer than this to the shown way-point takes it away (squared metres).
    static constexpr float UserMarkRemoveSqrDistance = 4096.0f;
    // Number of the "MiniMap" layer, resolved once.
    static inline int miniMapLayerNumber = -1;

    // The registered map, or the first one found in the scene.
    static MiniMap* Instance();

    sky::Ref<sky::SceneObject> Target;
    sky::Ref<sky::SceneObject> GameCamera;
    sky::Ref<sky::Camera> MiniMapCamera;
    // Its size is the map's size in metres, its position the map's centre.
    sky::Ref<sky::RectTransform> WorldSpace;
    sky::Ref<sky::Image> PlayerIcon;
    sky::Ref<sky::Image> VisibleAreaImage;
    std::string MapPlaneShader;
    // Template of the pulsing ring under highlighted icons.
    std::string m_HighLightPrefab;
    float MiniMapOrthographicSize = 120.0f;
    float FullMapOrthographicSize = 550.0f;
    float ScrollSpeed = 2.0f;
    float ZoomSpeed = 10.0f;
    float MinOrthographicSize = 250.0f;
    sky::Ref<sky::SceneObject> UserMark;
    sky::Ref<sky::SceneObject> PlayerMark;
    std::string MapTexture;
    sky::Vector2 MapTextureResolution{1024.0f, 1024.0f};
    bool IsFullScreen = false;
    sky::Color tintColor{1.0f, 1.0f, 1.0f, 0.9f};
    sky::Color specularColor{1.0f, 1.0f, 1.0f, 0.9f};
    sky::Color emessiveColor{0.0f, 0.0f, 0.0f, 0.9f};

    void SetTarget(sky::SceneObject* target) { Target = target; }
    // Back to the hero's current body.
    void ResetTarget();
    void ChangeMapSize(bool fullScreen);
    // Taps, with the offset of the tap from the map centre in metres.
    void LocateUserMark(const sky::Vector3& offset);
    void MarkOnClick(const sky::Vector3& offset);
    // The nearer of the nearest road and sidewalk points once the traffic is set up; else the position.
    sky::Vector3 FindClosestTrafficPoint(const sky::Vector3& position) const;

    // The plane of the map picture, made when the map wakes.
    sky::SceneObject* MapPlane() const { return m_plane.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void CreateMapPlane();
    void FollowTarget(const sky::Transform& target);
    void MoveFullMap();

    static inline SceneInstance<MiniMap> instance;
    sky::Ref<sky::SceneObject> m_plane;
};
