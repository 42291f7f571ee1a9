#pragma once
// A world object's mark on the mini-map: an icon that follows it over the map and, while the object lies
// outside the small map's visible circle, an arrow at the circle's edge pointing at it. Marks of kinds that
// can be tapped (properties, metro stations) give their icon a collider and a MarkButton.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/graphics/Renderer.h"

#include <string>

class MiniMap;

// The authored look of a mark, taken by marks made at run time.
class MarkMiniMapConfig {
public:
    std::string icon;
    std::string arrowIcon;
    bool rotateArrow = true;
    bool fullMapArrow = true;
    float notFullMapVisibleRange = 0.0f;
    sky::Color iconColor = sky::Color::White();
    float iconScale = 20.0f;
    float arrowScale = 90.0f;
    float sortLayer = 0.0f;
    bool highLight = false;
    float highLightScale = 1.0f;
    int scaleCounterReduction = 8;

    const std::string& Icon() const { return icon; }
    const std::string& ArrowIcon() const { return arrowIcon; }
    bool RotateArrow() const { return rotateArrow; }
    bool FullMapArrow() const { return fullMapArrow; }
    float NotFullMapVisibleRange() const { return notFullMapVisibleRange; }
    const sky::Color& IconColor() const { return iconColor; }
    float IconScale() const { return iconScale; }
    float ArrowScale() const { return arrowScale; }
    float SortLayer() const { return sortLayer; }
    bool HighLight() const { return highLight; }
    float HighLightScale() const { return highLightScale; }
    int ScaleCounterReduction() const { return scaleCounterReduction; }
};

class MarkForMiniMap : public sky::Component {
public:
    // The layer of the icons and arrows.
    static constexpr int MMLayer = 21;
    // The small map's visible circle is this much smaller than its view.
    static constexpr float MarkVisibleOffset = 13.0f;

    std::string IconImage;
    // No arrow when empty.
    std::string ArrowImage;
    bool RotateArrow = true;
    bool FullMapArrow = true;
    float NotFullMapVisibleRange = 0.0f;
    sky::Color Color = sky::Color::White();
    float IconScale = 20.0f;
    float ArrowScale = 90.0f;
    float SortLayer = 0.0f;
    bool highLight = false;
    float highLightScale = 1.0f;
    int ScaleCounterReduction = 8;

    sky::Ref<sky::SceneObject> drawedIcon;
    sky::Ref<sky::SceneObject> drawedArrow;
    sky::Ref<sky::SpriteRenderer> drawedIconSprite;
    sky::Ref<sky::SpriteRenderer> drawedArrowSprite;
    bool drawing = false;
    float iconY = 0.0f;
    sky::Ref<sky::SceneObject> target;
    sky::Ref<sky::SceneObject> parent;
    float visibleRange = 0.0f;
    sky::Ref<::MiniMap> miniMap;

    // Finds the map and draws the icon; false (and nothing drawn) while the scene has no map.
    bool Init();
    void Setup(const MarkMiniMapConfig& config);
    virtual void DrawIcon();
    virtual void MarckOnClick() {}
    void DrawArrow(const sky::Vector3& position, bool draw);
    void ShowIcon();
    void HideIcon();
    void RotateIcon(const sky::Vector3& euler);
    // One pass of the edge-arrow test (the routine runs it at every end of frame).
    void CheckArrow();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

protected:
    // A flat box collider over the icon (twice the sprite, 0.01 deep) and a MarkButton for this mark.
    void MakeIconTappable();

private:
    sky::Routine CheckVisibility();
    sky::SceneObject* MakeSprite(const char* name, const sky::Vector3& euler, float scale,
                                 const std::string& sprite, sky::Ref<sky::SpriteRenderer>& renderer);
    void SetOpacity(float alpha);
    bool m_initialised = false;
    sky::RoutineHandle m_visibility;
};
