/*
 * Passes the look between two widgets by disabling one before enabling the other. A press also
 * goes on to the stick, so it starts under the same finger, and then sets the listed buttons down.
 * Release, disabling and the focus callback share one reset that undoes all of this.
 */
#include "controls/LookControlsSwitcher.h"

#include "controls/JoyPad.h"
#include "controls/TouchPad.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ButtonHandler.h"

void LookControlsSwitcher::Awake() {
    // References that are already set are kept; the pad is searched for below the parent, the
    // other two on this object.
    if (!TouchPad) {
        sky::SceneObject* parent = sceneObject()->parent();
        TouchPad = parent ? parent->GetComponentInChildren<::TouchPad>(true) : nullptr;
    }
    if (!JoyPad) JoyPad = GetComponent<::JoyPad>();
    if (!ButtonHandler) ButtonHandler = GetComponent<sky::ButtonHandler>();
    const char* missing = !TouchPad        ? "TouchPad"
                          : !JoyPad        ? "JoyPad"
                          : !ButtonHandler ? "ButtonHandler"
                                           : nullptr;
    if (missing) {
        sky::Log::Error(std::string("Can't find ") + missing);
        SetEnabled(false);
    }
}

void LookControlsSwitcher::Start() {
    // JoyPad's Start keeps a non-zero position, so a later run of it does not move the point
    // recorded here.
    if (auto* pad = JoyPad.Get()) pad->Start();
}

void LookControlsSwitcher::OnEnable() {
    if (auto* pad = JoyPad.Get()) pad->ResetPositions();
    focus.Watch(this, [this] { ResertLookControlsSwitcher(); });
}

void LookControlsSwitcher::OnDisable() {
    focus.Stop();
    ResertLookControlsSwitcher();
}

void LookControlsSwitcher::OnPointerDown(sky::PointerEventData& eventData) {
    if (!TouchPad || !JoyPad || !ButtonHandler) return;
    // The pad lets go of the look axes before the stick takes them.
    TouchPad->SetEnabled(false);
    // Enabled before the press is passed on, because its OnEnable creates the axes the drag writes
    // to.
    JoyPad->SetEnabled(true);
    JoyPad->OnPointerDown(eventData);
    for (auto& name : InputButtons)
        sky::ButtonHandler::SetDownState(name);
}

void LookControlsSwitcher::OnPointerUp(sky::PointerEventData&) {
    ResertLookControlsSwitcher();
}

void LookControlsSwitcher::ResertLookControlsSwitcher() {
    if (!TouchPad || !JoyPad) return;
    // The stick goes first here too: its OnDisable zeroes and removes its axes before the rotate
    // pad returns.
    JoyPad->SetEnabled(false);
    JoyPad->ResetPad();
    TouchPad->SetEnabled(true);
    for (auto& name : InputButtons)
        sky::ButtonHandler::SetUpState(name);
}
