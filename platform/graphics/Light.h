#pragma once
// A light source. Headless it lights nothing; game code switches lights and reads their values.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    int cullingMask = ~0;
};

} // namespace sky
