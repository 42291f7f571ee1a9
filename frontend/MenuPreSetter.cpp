/*
 * Works in Awake so that MenuPanelManager::Start sees the replaced FirstOpen; clearing the Levels
 * state makes the replacement happen once.
 */
#include "frontend/MenuPreSetter.h"

#include "foundation/MApplication.h"
#include "platform/core/Time.h"

void MenuPreSetter::Awake() {
    sky::Time::SetTimeScale(1.0f);
    if (MApplication::MenuState() == Constants::MenuState::Levels) {
        if (PanelManager) PanelManager->FirstOpen = LevelsPanel;
        MApplication::SetMenuState(Constants::MenuState::None);
    }
}
