#pragma once
// Interface stress test: floods the message log with a gems line and spins an interface object or its
// canvas, each switched by a button.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class TestUI : public sky::Component {
public:
    static constexpr float MessageInterval = 1.0f; // seconds of game time
    static constexpr float UIAngle = 15.0f;        // degrees per frame
    static constexpr float CanvasAngle = 10.0f;

    bool work = false;
    bool rotate = false;
    bool rotateCanvas = false;
    sky::Ref<sky::SceneObject> UIObject;
    sky::Ref<sky::SceneObject> CanvasObject;

    void Awake() override;
    void Update() override;
    void Work() { work = !work; }
    void Rotate() { rotate = !rotate; }
    void RotateCanvas() { rotateCanvas = !rotateCanvas; }

private:
    float sinceMessage = 0.0f;
};
