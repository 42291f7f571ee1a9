/*
 * Forwards a component's button and axis operations to VirtualInput under its Name. The
 * constructor registers five handlers whose lambdas read Name when they run, so a later change of
 * Name takes effect. The static overloads use only the name passed in and need no instance.
 */
#include "platform/input/ButtonHandler.h"

#include "platform/input/VirtualInput.h"

namespace sky {

ButtonHandler::ButtonHandler() {
    SetHandler("SetDownState", [this] { SetDownState(); });
    SetHandler("SetUpState", [this] { SetUpState(); });
    SetHandler("SetAxisPositiveState", [this] { SetAxisPositiveState(); });
    SetHandler("SetAxisNeutralState", [this] { SetAxisNeutralState(); });
    SetHandler("SetAxisNegativeState", [this] { SetAxisNegativeState(); });
}

void ButtonHandler::SetAxisPositiveState() {
    VirtualInput::SetAxisPositive(Name);
}

void ButtonHandler::SetAxisNeutralState() {
    VirtualInput::SetAxisZero(Name);
}

void ButtonHandler::SetAxisNegativeState() {
    VirtualInput::SetAxisNegative(Name);
}

void ButtonHandler::SetDownState(const std::string& name) {
    VirtualInput::SetButtonDown(name);
}

void ButtonHandler::SetUpState(const std::string& name) {
    VirtualInput::SetButtonUp(name);
}

} // namespace sky
