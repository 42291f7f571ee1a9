/*
 * A countdown hides the panel while a separate deadline paces the sprites. Activation restarts
 * both, but the sprite index carries on from where it stopped.
 */
#include "foundation/GifAnimator.h"

#include "platform/core/Time.h"

namespace WaitingPanel {

void GifAnimator::OnEnable() {
    currentTime = Timer;
    timeToGo = sky::Time::realtimeSinceStartup() + UpdateTime;
}

void GifAnimator::Update() {
    currentTime -= sky::Time::unscaledDeltaTime();
    if (currentTime <= 0.0f && waitingPanel) waitingPanel->SetActive(false);
    if (sky::Time::realtimeSinceStartup() >= timeToGo) {
        SwitchFrame();
        timeToGo = sky::Time::realtimeSinceStartup() + UpdateTime;
    }
}

void GifAnimator::SwitchFrame() {
    if (sprites.empty()) return;
    // -1 means start again from the end: three sprites run 2, 1, 0, then the index falls to -1 and
    // wraps to 2.
    if (count == -1) count = static_cast<int>(sprites.size()) - 1;
    if (targetImage) targetImage->sprite = sprites[static_cast<size_t>(count)];
    --count;
}

} // namespace WaitingPanel
