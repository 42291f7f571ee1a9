#pragma once
// The weapon-choice panel: opening it pauses the game (through the interface root when there is one),
// closing it resumes; it does not open while the hero drives or lies as a ragdoll.

#include "platform/core/Component.h"

class ChooseWeaponPanel : public sky::Component {
public:
    // Handlers for buttons: "OpenPanel", "ClosePanel" (reachable while the panel is hidden).
    ChooseWeaponPanel();

    void OpenPanel();
    void ClosePanel();
};
