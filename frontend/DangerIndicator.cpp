#include "frontend/DangerIndicator.h"

#include "foundation/SceneLookup.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

DangerIndicator* DangerIndicator::Instance() {
    return RegisteredOrFirstFound(s_instance);
}

void DangerIndicator::Awake() {
    s_instance.Register(this);
    if (Panel) panelImage = Panel->GetComponent<sky::Image>();
    if (!panelImage)
        sky::Log::Error("Set panel for danger indicator and check that panel have component 'Image'");
    // Starts hidden, whatever its last state was.
    IsActive = true;
    Deactivate();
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
