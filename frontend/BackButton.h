#pragma once
// Makes the device back key (Escape) click the most recently shown back button, and only that one.

#include "platform/core/Component.h"
#include "platform/ui/Selectable.h"

#include <vector>

class BackButton : public sky::Component {
public:
    // The button on the same object, looked up once.
    sky::Button* GetButton();

    // Buttons of the enabled back buttons, oldest first.
    static const std::vector<sky::Ref<sky::Button>>& Buttons();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static std::vector<sky::Ref<sky::Button>>& s_Buttons();
    sky::Ref<sky::Button> _button;
    bool _looked = false;
};
