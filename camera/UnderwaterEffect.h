#pragma once
// The underwater view: while the camera is below the water surface reported by the hero's surface sensor,
// the fog closes in and takes the water's colour, and the camera clears to that colour.

#include "platform/core/Math.h"
#include "platform/graphics/Camera.h"

class UnderwaterEffect : public sky::Component {
public:
    static constexpr float NoWater = -1000.0f;

    sky::Color FogColor{0.1f, 0.3f, 0.4f, 1.0f};
    float FogDensity = 0.0f;
    float FogStartDistance = 20.0f; // the fog's end distance while under water; it starts at a quarter of it
    sky::Color noramalColor;        // the fog colour when the view was made
    sky::Ref<sky::Camera> camera;
    float depth = NoWater; // height of the water surface; the sensor reports it each frame at the water
    bool effectEnabled = false;

    // The registered view, else the first one in the scene; null when none.
    static UnderwaterEffect* Instance();
    void SetDepth(float value) { depth = value; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SwitchOn(sky::Camera& view);
    void SwitchOff();

    static sky::Ref<UnderwaterEffect> instance;
};
