/*
 * Keeps the benchmark's outcome as a profile flag that Start reads to let the menu open or load
 * the benchmark instead.
 */
#include "foundation/PerformanceDetectingManager.h"

#include "foundation/BaseProfile.h"
#include "foundation/LoadSceneController.h"
#include "foundation/SystemSettingsList.h"

bool PerformanceDetectingManager::IsDetected() {
    // A profile without the flag counts as not yet benchmarked.
    return BaseProfile::ResolveValue<bool>(sky::EnumName(SystemSettingsList::PerformanceDetected), false);
}

void PerformanceDetectingManager::SetDetected() {
    BaseProfile::StoreValue(true, sky::EnumName(SystemSettingsList::PerformanceDetected));
}

void PerformanceDetectingManager::Start() {
    if (IsDetected()) return;
    if (MenuPanelManager && MenuPanelManager->FirstOpen) {
        MenuPanelManager->FirstOpen->SetActive(false);
        // Dropping the reference as well leaves the menu manager no first panel to act on.
        MenuPanelManager->FirstOpen.Reset();
    }
    if (auto* loader = GetComponent<LoadSceneController>()) loader->Load();
}
