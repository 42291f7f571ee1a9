#pragma once
// Leftover developer read-outs: frame rate text, a click that reloads the scene, a flip-book animation.

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

class FPSCounter : public sky::Component {
public:
    static constexpr float Interval = 0.5f; // seconds of real time per reading

    void Update() override;

private:
    int frames = 0;
    float elapsed = 0.0f;
};

class LevelReset : public sky::Component, public sky::IPointerClickHandler {
public:
    void OnPointerClick(sky::PointerEventData& eventData) override;
};

class sprite_sheet : public sky::Component {
public:
    int _uvTieX = 1;
    int _uvTieY = 1;
    float _fps = 10.0f;

    void Update() override;
};
