#pragma once
// Turns the sky slowly: each physics step sets the sky material's "_Rotation" to game time × 0.35.

#include "platform/core/Component.h"

class SkyboxRotate : public sky::Component {
public:
    static constexpr float DegreesPerSecond = 0.35f;

    void FixedUpdate() override;
};
