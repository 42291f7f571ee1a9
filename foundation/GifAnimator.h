#pragma once
// The waiting-panel spinner: flips through its sprites from the last to the first every 0.1 s of real time
// (also while the game is paused) and hides the panel 2 s after it was enabled.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

namespace WaitingPanel {

class GifAnimator : public sky::Component {
public:
    static constexpr float Timer = 2.0f;
    static constexpr float UpdateTime = 0.1f;

    sky::Ref<sky::Image> targetImage;
    std::vector<std::string> sprites;
    sky::Ref<sky::SceneObject> waitingPanel;
    float currentTime = 0.0f;
    int count = -1;
    float timeToGo = 0.0f;

    void OnEnable() override;
    void Update() override;

private:
    void SwitchFrame();
};

} // namespace WaitingPanel
