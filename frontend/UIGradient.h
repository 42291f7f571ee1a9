#pragma once
// Runs the object's graphic through a colour gradient along a curve of real time.

#include "platform/core/Component.h"
#include "platform/core/Gradient.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"

class UIGradient : public sky::Component {
public:
    sky::Gradient m_Gradient;
    sky::Ref<sky::Graphic> m_Graphic;
    sky::AnimationCurve animCurve;
    float speed = 1.0f;
    float t = 0.0f;

    void OnEnable() override;
    void Update() override;
};
