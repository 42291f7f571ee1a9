#pragma once
// The on-screen control panels, one per situation of the player (on foot, in a car, in a tank...). A
// panel switches its own widgets on and off when the panels manager opens and closes it; vehicle panels
// show their get-out button once the get-in animation has played.

#include "controls/ControlsType.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <vector>

class Joystick;
class JoyPad;
class TouchPad;
class ControlButtonManager;
namespace sky {
class Animator;
class Image;
} // namespace sky

class ControlPanel : public sky::Component {
public:
    ::ControlsType ControlsType = ::ControlsType::None;

    ::ControlsType GetPanelType() const { return ControlsType; }
    sky::Animator* GetPanelAnimator();

    virtual void OnOpen() {}
    virtual void OnClose() {}

private:
    sky::Ref<sky::Animator> panelAnimator;
};

// A panel inside another one (switched by its controller, never by the manager's map).
class SubPanel : public ControlPanel {};

// Move stick, rotate pad and the aim stick that the look switcher brings in while aiming.
struct CharacterWidgets {
    sky::Ref<::JoyPad> AimJoystick;
    sky::Ref<::TouchPad> RotatePad;
    sky::Ref<::Joystick> MoveJoystick;

    // Aim stick off, rotate pad and move stick on.
    void Open() const;
    void Close() const;
};

class SubCharacterPanel : public SubPanel, public CharacterWidgets {
public:
    void OnOpen() override { Open(); }
    void OnClose() override { Close(); }
};

class CharacterControlPanel : public ControlPanel, public CharacterWidgets {
public:
    void OnOpen() override { Open(); }
    void OnClose() override { Close(); }
};

class CharacterFlyControlPanel : public ControlPanel, public CharacterWidgets {
public:
    void OnOpen() override { Open(); }
    void OnClose() override { Close(); }
};

// Every stick and floating stick below it, inactive ones included.
class CarControlPanel : public ControlPanel {
public:
    void OnOpen() override;
    void OnClose() override;

private:
    void EnableSticks(bool enable);
};

// Shows the get-out button after the get-in animation; hides it at once on close.
class GetOutPanel : public ControlPanel {
public:
    sky::Ref<sky::SceneObject> GetOutButton;
    float GetInAnimationLength = 0.0f;

    GetOutPanel();
    void DefferedGetOutButtonActivate();

protected:
    void ShowGetOutButtonLater(float seconds);
    void HideGetOutButton();
};

class BikeControlPanel : public GetOutPanel {
public:
    std::vector<sky::Ref<::Joystick>> Joysticks;
    sky::Ref<ControlButtonManager> ButtonManager;

    void OnOpen() override;
    void OnClose() override;

private:
    void EnableControls(bool enable);
};

class TankControlPanel : public GetOutPanel {
public:
    sky::Ref<sky::Image> ReloadIndicator;

    // Throws std::runtime_error "TankControlPanel is not initialized" when there is none.
    static TankControlPanel& Instance();

    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    void OnClose() override;
};

class MechControlPanel : public GetOutPanel, public CharacterWidgets {
public:
    sky::Ref<sky::Image> ReloadIndicator;
    sky::Ref<sky::SceneObject> RotateRight;
    sky::Ref<sky::SceneObject> RotateLeft;
    bool isBigFoot = false;

    // Throws std::runtime_error "MechControlPanel is not initialized" when there is none.
    static MechControlPanel& Instance();
    // The turn buttons of the big-foot mech.
    void EnableToSideRotationButtons();

    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    void OnClose() override;
};

class HelicopterControlPanel : public GetOutPanel, public CharacterWidgets {
public:
    static constexpr float GetOutButtonDelay = 5.0f;
    sky::Ref<sky::Image> ReloadIndicator;

    HelicopterControlPanel() { GetInAnimationLength = 5.0f; }
    // Throws std::runtime_error "HelicopterControlPanel is not initialized" when there is none.
    static HelicopterControlPanel& Instance();

    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    void OnClose() override;
};

// A panel made of sub-panels shown one at a time by index (the Character panel: 0 on foot, 1 flying).
class SubPanelsController : public ControlPanel {
public:
    std::vector<sky::Ref<sky::SceneObject>> ControlPanels;
    int IndexForFirstPanel = 0; // kept for the layout; not read
    int currentPanelIndex = 0;

    using ControlPanel::OnOpen;
    void OnOpen(int index);
    // Opens or closes the panel component on a sub-panel object, when it has one.
    static void CheckControlPanel(sky::SceneObject* panel, bool open);
};
