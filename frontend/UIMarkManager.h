#pragma once
// Screen markers over world targets: the quest arrow with its distance read-out and any number of markers
// of authored types. A marker stands at its target's screen position inside a margin of the screen and is
// pushed to the margin's border, toward the target, when the target is off screen or behind the camera.
// Markers hide while the dialog window is open and when the hero is close to their target.

#include "foundation/BaseListScriptable.h"
#include "foundation/SceneInstance.h"
#include "frontend/UIMarkView.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {
class Camera;
}

struct MarkDetails {
    std::string markType;
    std::string icon;
    sky::Color color = sky::Color::White();
    sky::Vector3 scale{1.0f};
    // Added to the target's position before projection (world x and y).
    sky::Vector2 offset{0.0f};
    // The marker hides while the hero is closer than this to its target; 0 or less never.
    float hideDistance = 0.0f;
};

class MarkListBase : public BaseListScriptable<MarkDetails> {
public:
    // The first entry of that type, -1 when none.
    int GetIndexByType(const std::string& type) const;
    // Throws std::invalid_argument for a type that is not listed.
    const MarkDetails& GetMarkByType(const std::string& type) const;
};

class MarkContainer {
public:
    MarkContainer() = default;
    MarkContainer(UIMarkViewBase* view, sky::SceneObject* target, const MarkDetails& details);

    sky::Ref<UIMarkViewBase> mark;
    sky::Ref<sky::SceneObject> target;
    float MinDistanceView = 3.0f;
    sky::Vector3 offset{0.0f};

    sky::SceneObject* Target() const { return target.Get(); }
    void SetTarget(sky::SceneObject* t) { target = t; }
    // Takes the type's look (nothing without a view) and its hide distance and offset.
    void SetupMark(const MarkDetails& details);
    // Forgets the target and destroys the view's object.
    void FreeResources();
};

class UIMarkManager : public sky::Component {
public:
    static UIMarkManager* Instance() { return instance.Get(); }
    static bool InstanceExist() { return Instance() != nullptr; }

    // Dynamic markers; a removed one leaves an empty entry until the end of the frame.
    std::vector<std::shared_ptr<MarkContainer>> m_DinamicMarks;
    sky::Ref<sky::Camera> m_Camera;
    std::shared_ptr<MarkContainer> m_StaticMark;
    // Where markers may stand, in viewport units.
    sky::Rect m_RectView{0.1f, 0.1f, 0.8f, 0.8f};
    sky::Ref<sky::SceneObject> m_DialogWindow;
    sky::Vector3 viewportPos{0.0f};
    sky::Vector3 CenterViewPort{0.5f, 0.5f, 0.0f};
    std::shared_ptr<MarkListBase> m_MarksData;
    sky::Ref<sky::SceneObject> m_MarkParent;
    // Template of the dynamic markers' view.
    std::string m_UIMarkSimplePrefab;

    // False while the dialog window is open.
    bool IsCanViewMark() const;
    sky::SceneObject* TargetStaticMark() const;
    void SetTargetStaticMark(sky::SceneObject* target);
    // Shows or hides the quest arrow's object.
    void ActivateStaticMark(bool active);

    // A marker of that type for the target (which may be set later); none, with an error logged, for a type
    // the list lacks.
    std::shared_ptr<MarkContainer> AddDinamicMark(sky::SceneObject* target, const std::string& typeMark);
    // Frees a dynamic marker; a container that is not in the list is ignored.
    void RemoveDinamicMarks(const std::shared_ptr<MarkContainer>& container);

    void HideMark(MarkContainer& container, bool hide);
    // From the hero (or, without him, the camera's view centre) to the target; 0 without a target.
    float GetDistance(const MarkContainer& container) const;
    void UpdateMarkPosition(MarkContainer& container);
    void UpdateMarkDistanceLabel(MarkContainer& container, float distance);
    void UpdateStaticMark();
    void UpdateDinamicMarks();
    void RemoveNullMarks();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    static inline SceneInstance<UIMarkManager> instance;
};
