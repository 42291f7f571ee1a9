#pragma once
// The view of one screen marker: a picture whose opacity hides it, and the quest arrow's kind with a
// blinking tint and a distance label in whole metres.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <string>

class UIMarkViewBase : public sky::Component {
public:
    sky::Ref<sky::RectTransform> m_Rect;
    sky::Ref<sky::Image> m_Image;
    sky::Ref<sky::CanvasGroup> m_CanvasGroup;

    // Its rectangle, looked up on first use.
    sky::RectTransform* Rect();
    // Opacity 0 or 1; the object stays active.
    void Hide(bool hide);
    sky::Color IconColor() const;
    void SetIconColor(const sky::Color& color);
    void SetIconSprite(const std::string& sprite);
};

class UIMarkView : public UIMarkViewBase {
public:
    sky::Ref<sky::Text> m_DistanceLabel;
    sky::Color m_ColorA = sky::Color::White();
    sky::Color m_ColorB = sky::Color::White();
    sky::AnimationCurve m_Curve;
    int lastDistance = 0;

    // Shows the whole metres + " M", rewritten only when they change.
    void UpdateDistanceLabel(float distance);

    void Update() override;
};
