#pragma once
// Keeps one panel of a canvas open at a time. A panel is an interface object, usually animated: the bool
// "Open" of its animator is set when it opens and cleared when it closes; a closed panel is inactive.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace sky {
class Animator;
}

class MenuPanelManager : public sky::Component {
public:
    static constexpr const char* AnimKey = "Open";

    // The panel opened at start and the "home" panel of SwitchPanel.
    sky::Ref<sky::SceneObject> FirstOpen;
    // The open panel (none at first).
    sky::Ref<sky::SceneObject> _currentPanelAnimator;

    // Opens `panel` and closes the open one; nothing (not even the sound) when it is already open.
    void OpenPanel(sky::SceneObject* panel);
    // Toggles between `panel` and FirstOpen; never sets "Open" true.
    void SwitchPanel(sky::SceneObject* panel);
    sky::SceneObject* GetCurrentPanel() const { return _currentPanelAnimator.Get(); }
    // The new-game reset of the profile (system settings kept).
    void ResetSaves();
    void ExitApplication();

    // Handlers for buttons: "OpenPanel" and "SwitchPanel" take the panel as their bound argument.
    void Awake() override;
    void Start() override;

private:
    // The panel's animator when it is playing a controller, else none.
    static sky::Animator* PlayingAnimator(sky::SceneObject* panel);
    static void SetOpen(sky::SceneObject* panel, bool open);
    void Close(sky::SceneObject* panel);
    void PlaySound();
};
