#pragma once
// Tab highlighting: each tab's image colour and node scale ease (in real time) toward the selected look
// for the selected tabs and toward the normal look for the others. With automatic control a tab is
// selected while its observed object is active; otherwise the tab at `m_CurrentTab` is.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

#include <vector>

class TabViewController : public sky::Component {
public:
    struct ObserveImage {
        sky::Ref<sky::Image> buttonImage;
        sky::Ref<sky::SceneObject> transformImage;
        sky::Ref<sky::SceneObject> observeObject;
    };

    float m_AnimationDurationScale = 5.0f;
    sky::Color m_ColorNormal = sky::Color::White();
    sky::Color m_ColorSelect = sky::Color::White();
    sky::Vector3 m_ScaleNormal{1.0f};
    sky::Vector3 m_ScaleSelect{1.0f};
    std::vector<ObserveImage> m_Images;
    ObserveImage tempObserver;
    // While this is active the tabs hold still.
    sky::Ref<sky::SceneObject> m_AnimationBlocker;
    bool m_AutoControlTabs = true;
    int m_CurrentTab = 0;

    // First tab current; every tab at the normal look at once.
    void DeselectAll();
    void Clear() { m_Images.clear(); }
    void AddTabObserver(sky::Image* image, sky::SceneObject* node, sky::SceneObject* observeObject);

    void OnEnable() override;
    void Update() override;
};
