#pragma once
// Base of the input presets: a preset on the input manager's object rewrites the slots once a frame.

#include "controls/InputFilter.h"
#include "controls/InputTypes.h"
#include "platform/core/Component.h"

class GameInput : public sky::Component {
public:
    InputFilter mouseFilter{10, 0.5f};
    InputFilter padFilter{10, 0.6f};
    float doubleClickTimeout = 0.25f;

    // Set once the preset is created: the manager clears every slot's Valid before each update.
    bool ResetInputArray() const { return m_resetInputArray; }

    virtual ::InputPreset PresetType() const = 0;
    virtual void UpdateInput(InputArray& inputs) = 0;

    // Stores the value and marks the slot valid; a disabled slot is left untouched.
    static void SetInput(InputArray& inputs, InputType type, InputValue value);

    void Awake() override;

private:
    bool m_resetInputArray = false;
};
