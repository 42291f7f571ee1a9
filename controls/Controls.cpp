#include "controls/Controls.h"

#include "platform/input/VirtualInput.h"

float Controls::GetAxis(const std::string& name) {
    return sky::VirtualInput::GetAxis(name);
}

bool Controls::GetButton(const std::string& name) {
    return sky::VirtualInput::GetButton(name);
}

bool Controls::GetButtonDown(const std::string& name) {
    return sky::VirtualInput::GetButtonDown(name);
}

bool Controls::GetButtonUp(const std::string& name) {
    return sky::VirtualInput::GetButtonUp(name);
}
