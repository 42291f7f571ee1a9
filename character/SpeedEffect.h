#pragma once
// Speed lines in front of the view while the hero moves fast: they come nearer the faster he goes, and
// jitter a little every frame. A camera of their own draws them; both are off while he is slow.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

namespace sky {
class Camera;
}

class SpeedEffect : public sky::Component {
public:
    sky::Ref<sky::Camera> m_SpeedEffectCamera;
    sky::Ref<sky::SceneObject> m_RootLines;
    std::vector<sky::Ref<sky::SceneObject>> lines;
    float minZPos = -8.0f;
    float maxZPos = -4.0f;
    float lineLocalZPos = 10.0f;
    float deltaZ = 0.5f;
    float deltaRot = 0.5f;              // degrees
    float velocityForMaxEffect = 20.0f; // m/s
    float velForMaxEffectSqr = 0.0f;
    float velocityForEnableEffect = 5.0f; // m/s
    float velForEnableEffectSqr = 0.0f;
    float currentPlayerVelSqr = 0.0f;

    void Start() override;
    void Update() override;

private:
    void Show(bool on);
};
