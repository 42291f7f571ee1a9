#pragma once
// Moves the shine band of the object's shine effect along a curve of real time.

#include "frontend/UISpriteColorBase.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ShineAnimation : public sky::Component {
public:
    sky::AnimationCurve animCurve;
    float speed = 1.0f;
    float t = 0.0f;
    sky::Ref<UIColorShine> m_UIColorShine;

    void OnEnable() override;
    void Update() override;
};
