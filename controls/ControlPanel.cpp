/*
 * Turns the opening and closing of a panel into switching its widgets. Vehicle panels with a
 * get-out button share one delayed call that reveals it, which closing cancels. The tank, mech and
 * helicopter panels also register themselves on waking, so that other code reaches them through a
 * static Instance(). SubPanelsController passes the same open and close calls on to whichever
 * child panel it brings in or puts away.
 */
#include "controls/ControlPanel.h"

#include "controls/ButtonWidgets.h"
#include "controls/JoyPad.h"
#include "controls/Joystick.h"
#include "controls/TouchPad.h"
#include "foundation/SceneInstance.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace {
// Serves as handler name and as the key for Invoke and CancelInvoke, so all three must use this
// same spelling.
constexpr const char* DeferredGetOut = "DefferedGetOutButtonActivate";

void Switch(sky::Component* c, bool enable) {
    if (c) c->SetEnabled(enable);
}
void SetActive(const sky::Ref<sky::SceneObject>& o, bool active) {
    if (auto* object = o.Get()) object->SetActive(active);
}

// The registration slots of the vehicle panels the gun controllers look up. A panel of an inactive
// branch has not woken yet, so the lookup also searches the scene's inactive objects.
template <class T> struct PanelSlot {
    static inline SceneInstance<T> slot;
    // A panel found by the search is stored in the slot, so later calls skip the search. With no
    // engine running there is no search, and an empty slot goes straight to the error.
    static T& Require(const char* message) {
        if (!slot.Get() && sky::Engine::Current()) slot.Set(sky::FindObjectOfType<T>(true));
        return slot.Require(message);
    }
};
} // namespace

sky::Animator* ControlPanel::GetPanelAnimator() {
    if (!panelAnimator) panelAnimator = GetComponent<sky::Animator>();
    return panelAnimator.Get();
}

void CharacterWidgets::Open() const {
    Switch(AimJoystick.Get(), false);
    Switch(RotatePad.Get(), true);
    Switch(MoveJoystick.Get(), true);
}

void CharacterWidgets::Close() const {
    Switch(AimJoystick.Get(), false);
    Switch(RotatePad.Get(), false);
    Switch(MoveJoystick.Get(), false);
}

void CarControlPanel::OnOpen() {
    EnableSticks(true);
}

void CarControlPanel::OnClose() {
    EnableSticks(false);
}

void CarControlPanel::EnableSticks(bool enable) {
    for (auto* stick : sceneObject()->GetComponentsInChildren<Joystick>(true))
        stick->SetEnabled(enable);
    for (auto* pad : sceneObject()->GetComponentsInChildren<JoyPad>(true))
        pad->SetEnabled(enable);
}

GetOutPanel::GetOutPanel() {
    SetHandler(DeferredGetOut, [this] { DefferedGetOutButtonActivate(); });
}

void GetOutPanel::DefferedGetOutButtonActivate() {
    SetActive(GetOutButton, true);
}

void GetOutPanel::ShowGetOutButtonLater(float seconds) {
    // Opening twice restarts the wait: with a 5 s delay and a second opening at 3 s, the button
    // appears at 8 s, not at 5 s.
    CancelInvoke(DeferredGetOut);
    Invoke(DeferredGetOut, seconds);
}

void GetOutPanel::HideGetOutButton() {
    // A close before the delay ran out keeps the button hidden.
    CancelInvoke(DeferredGetOut);
    SetActive(GetOutButton, false);
}

void BikeControlPanel::OnOpen() {
    EnableControls(true);
    ShowGetOutButtonLater(GetInAnimationLength);
}

void BikeControlPanel::OnClose() {
    EnableControls(false);
    HideGetOutButton();
}

void BikeControlPanel::EnableControls(bool enable) {
    for (auto& stick : Joysticks)
        Switch(stick.Get(), enable);
    Switch(ButtonManager.Get(), enable);
}

TankControlPanel& TankControlPanel::Instance() {
    return PanelSlot<TankControlPanel>::Require("TankControlPanel is not initialized");
}

void TankControlPanel::Awake() {
    PanelSlot<TankControlPanel>::slot.Set(this);
}

void TankControlPanel::OnDestroy() {
    PanelSlot<TankControlPanel>::slot.Unregister(this);
}

void TankControlPanel::OnOpen() {
    ShowGetOutButtonLater(GetInAnimationLength);
}

void TankControlPanel::OnClose() {
    HideGetOutButton();
}

MechControlPanel& MechControlPanel::Instance() {
    return PanelSlot<MechControlPanel>::Require("MechControlPanel is not initialized");
}

void MechControlPanel::Awake() {
    PanelSlot<MechControlPanel>::slot.Set(this);
}

void MechControlPanel::OnDestroy() {
    PanelSlot<MechControlPanel>::slot.Unregister(this);
}

// OnOpen leaves these buttons alone while OnClose hides both, so this has to be called again after
// each reopening.
void MechControlPanel::EnableToSideRotationButtons() {
    SetActive(RotateLeft, true);
    SetActive(RotateRight, true);
}

void MechControlPanel::OnOpen() {
    Open();
    ShowGetOutButtonLater(GetInAnimationLength);
}

void MechControlPanel::OnClose() {
    Close();
    HideGetOutButton();
    SetActive(RotateLeft, false);
    SetActive(RotateRight, false);
}

HelicopterControlPanel& HelicopterControlPanel::Instance() {
    return PanelSlot<HelicopterControlPanel>::Require("HelicopterControlPanel is not initialized");
}

void HelicopterControlPanel::Awake() {
    PanelSlot<HelicopterControlPanel>::slot.Set(this);
}

void HelicopterControlPanel::OnDestroy() {
    PanelSlot<HelicopterControlPanel>::slot.Unregister(this);
}

void HelicopterControlPanel::OnOpen() {
    // Clears a button still visible from before, so that it stays hidden for the whole delay.
    HideGetOutButton();
    Open();
    ShowGetOutButtonLater(GetOutButtonDelay);
}

void HelicopterControlPanel::OnClose() {
    HideGetOutButton();
    Close();
}

// Asking for the current index does nothing, so with currentPanelIndex at 0 the first sub-panel
// gets no OnOpen from a call with 0. With two panels, index 1 closes panel 0 and opens panel 1,
// while index 2 is ignored.
void SubPanelsController::OnOpen(int index) {
    if (index == currentPanelIndex || index < 0 || index >= static_cast<int>(ControlPanels.size())) return;
    // The index and the list are public and can change separately, so the old index is checked
    // too.
    if (currentPanelIndex >= 0 && currentPanelIndex < static_cast<int>(ControlPanels.size())) {
        sky::SceneObject* current = ControlPanels[currentPanelIndex].Get();
        if (current) current->SetActive(false);
        CheckControlPanel(current, false);
    }
    sky::SceneObject* next = ControlPanels[index].Get();
    if (next) next->SetActive(true);
    CheckControlPanel(next, true);
    currentPanelIndex = index;
}

void SubPanelsController::CheckControlPanel(sky::SceneObject* panel, bool open) {
    if (!panel) return;
    // The lookup is by base class and the calls are virtual, so any kind of panel works; an object
    // without one is only activated or deactivated by the caller.
    if (auto* p = panel->GetComponent<ControlPanel>()) open ? p->OnOpen() : p->OnClose();
}
