/*
 * Pulses the panel's image by starting a fade towards the opposite limit whenever its alpha
 * reaches one.
 */
#include "frontend/DangerIndicator.h"

#include "foundation/SceneLookup.h"
#include "platform/core/Log.h"

DangerIndicator* DangerIndicator::Instance() {
    return RegisteredOrFirstFound(instance);
}

void DangerIndicator::Awake() {
    instance.Register(this);
    panelImage = Panel ? Panel->GetComponent<sky::Image>() : nullptr;
    if (!panelImage) sky::Log::Error(NoPanelImage);
    Deactivate();
}

void DangerIndicator::OnDestroy() {
    instance.Unregister(this);
}

void DangerIndicator::Activate() {
    if (IsActive) return;
    if (Panel) Panel->SetActive(true);
    IsActive = true;
}

void DangerIndicator::Deactivate() {
    if (!IsActive) return;
    if (Panel) Panel->SetActive(false);
    IsActive = false;
}

// The flag records the direction, so each fade is started once per turn. With limits 0 and 1,
// reaching 1 while increasing starts the fade to 0 and flips the flag; alphas in between start
// nothing.
void DangerIndicator::Update() {
    if (!IsActive || !panelImage) return;
    const float alpha = panelImage->canvasRendererAlpha();
    if (alpha >= MaxAlpha && increase) {
        panelImage->CrossFadeAlpha(MinAlpha, Duration, false);
        increase = false;
    } else if (alpha <= MinAlpha && !increase) {
        panelImage->CrossFadeAlpha(MaxAlpha, Duration, false);
        increase = true;
    }
}
