#pragma once
// Presses and releases named virtual buttons and sets a named axis; interface buttons bind their events
// to its named operations ("SetDownState", "SetUpState", "SetAxisPositiveState", "SetAxisNeutralState",
// "SetAxisNegativeState"), and widgets call it with a name of their own.

#include "platform/core/Component.h"

#include <string>

namespace sky {

class ButtonHandler : public Component {
public:
    std::string Name;

    ButtonHandler();
    explicit ButtonHandler(std::string name) : ButtonHandler() { Name = std::move(name); }

    void SetDownState() { SetDownState(Name); }
    void SetUpState() { SetUpState(Name); }
    void SetAxisPositiveState();
    void SetAxisNeutralState();
    void SetAxisNegativeState();
    static void SetDownState(const std::string& name);
    static void SetUpState(const std::string& name);
};

} // namespace sky
