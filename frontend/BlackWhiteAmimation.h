#pragma once
// Eases the grey-out of the object's black-and-white effect toward on or off, in real time.

#include "frontend/UISpriteColorBase.h"
#include "platform/core/Component.h"

class BlackWhiteAmimation : public sky::Component {
public:
    float speed = 1.0f;
    float targetFactor = 0.0f;
    sky::Ref<UIColorBlackWhite> m_UIColor;

    void SetBlackWhite(bool value) { targetFactor = value ? 1.0f : 0.0f; }

    void OnEnable() override;
    void Update() override;
};
