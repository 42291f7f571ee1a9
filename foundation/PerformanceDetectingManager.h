#pragma once
// The menu's benchmark gate: until the benchmark has picked a quality level, it keeps the menu's first
// panel shut and sends the player to the benchmark scene through the loader on its own object.

#include "frontend/MenuPanelManager.h"
#include "platform/core/Component.h"

class PerformanceDetectingManager : public sky::Component {
public:
    sky::Ref<::MenuPanelManager> MenuPanelManager;

    // The profile flag "PerformanceDetected".
    static bool IsDetected();
    static void SetDetected();

    void Start() override;
};
