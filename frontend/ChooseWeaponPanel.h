#pragma once
// The weapon-choice panel: opening it pauses the game, closing it resumes; it does not open while the hero
// drives.

#include "platform/core/Component.h"

class ChooseWeaponPanel : public sky::Component {
public:
    // Handlers for buttons: "OpenPanel", "ClosePanel" (reachable while the panel is hidden).
    ChooseWeaponPanel();

    void OpenPanel();
    void ClosePanel();
};
