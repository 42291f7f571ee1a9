#include "frontend/BackButton.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

#include <algorithm>

namespace {
// The frame whose back press was handled: a click that shows or hides back buttons must not pass the same
// press on to another one later in that frame. Kept per engine, as frame numbers start over with each.
struct BackPress : sky::EngineSystem {
    int handledFrame = -1;
};
} // namespace

std::vector<sky::Ref<sky::Button>>& BackButton::s_Buttons() {
    static std::vector<sky::Ref<sky::Button>> buttons;
    return buttons;
}

const std::vector<sky::Ref<sky::Button>>& BackButton::Buttons() {
    auto& buttons = s_Buttons();
    std::erase_if(buttons, [](const sky::Ref<sky::Button>& b) { return !b; });
    return buttons;
}

sky::Button* BackButton::GetButton() {
    if (!_looked) {
        _button = GetComponent<sky::Button>();
        _looked = true;
    }
    return _button.Get();
}

void BackButton::OnEnable() {
    sky::Button* button = GetButton();
    if (!button) return;
    auto& buttons = s_Buttons();
    if (std::find(buttons.begin(), buttons.end(), button) == buttons.end()) buttons.emplace_back(button);
}

void BackButton::OnDisable() {
    sky::Button* button = GetButton();
    std::erase_if(s_Buttons(), [button](const sky::Ref<sky::Button>& b) { return !b || b == button; });
}

void BackButton::Update() {
    sky::Button* button = GetButton();
    if (!button || !sky::Input::GetKeyDown(sky::KeyCode::Escape)) return;
    const auto& buttons = Buttons();
    if (buttons.empty() || buttons.back() != button) return;
    int& handled = sky::Engine::Get().System<BackPress>().handledFrame;
    const int frame = sky::Time::frameCount();
    if (handled == frame) return;
    handled = frame;
    button->onClick.Invoke();
}
