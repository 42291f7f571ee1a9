/*
 * Owns the input slots and lets one preset fill them each frame. Awake prepares the slots,
 * collects the presets on the object and selects the one InputPreset names. GameUpdate then clears
 * the slots if the preset asks for it and passes it the whole array. The frame number it stores
 * keeps Update from running the same work twice in a frame.
 */
#include "controls/InputManager.h"

#include "camera/CameraInstance.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"

#include <stdexcept>
#include <string>

namespace {
SceneInstance<InputManager> instance;

// First and last slot of each group; None is an empty range.
std::pair<int, int> GroupRange(InputGroup group) {
    // The ranges depend on the declaration order of InputType: Pan to Aim is 0 to 5 and Fire to
    // Action is 6 to 17. A type inserted in between joins the group around it.
    switch (group) {
    case InputGroup::CameraMove:
        return {static_cast<int>(InputType::Pan), static_cast<int>(InputType::Aim)};
    case InputGroup::Character:
        return {static_cast<int>(InputType::Fire), static_cast<int>(InputType::Action)};
    case InputGroup::All:
        return {0, InputSlotCount - 1};
    case InputGroup::None:
        break;
    }
    return {0, -1};
}
} // namespace

InputManager* InputManager::Instance() {
    if (auto* live = instance.Get()) return live;
    auto* made = CameraInstance::CreateInstance<InputManager>("CameraInput");
    instance.Set(made);
    return made;
}

void InputManager::Awake() {
    instance.Set(this);
    for (int i = 0; i < InputSlotCount; ++i) {
        inputs[i] = Input{};
        inputs[i].Type = static_cast<InputType>(i);
    }
    // The order matters: selecting a preset searches the list collected here. The slots start
    // disabled and SetInput skips disabled ones, so without the final enable nothing would be
    // written.
    CollectPresets();
    SetInputPreset(InputPreset);
    EnableInputGroup(InputGroup::All, true);
}

void InputManager::Start() {
    // The camera kit's own touch layer has no layout in the game and writes nothing it reads, so a device
    // only flags the mobile input.
    if (sky::Application::isMobilePlatform()) MobileInput = true;
}

void InputManager::OnDestroy() {
    instance.Unregister(this);
}

void InputManager::CollectPresets() {
    GameInputs.clear();
    for (auto* preset : sceneObject()->GetComponents<GameInput>())
        GameInputs.emplace_back(preset);
}

Input& InputManager::GetInput(InputType type) {
    const int index = static_cast<int>(type);
    // InputLast is a slot of its own, index 18, so 19 is the first index refused.
    if (index < 0 || index >= InputSlotCount)
        throw std::out_of_range("No input slot for type " + std::to_string(index));
    return inputs[index];
}

void InputManager::SetInputPreset(::InputPreset preset) {
    for (auto& ref : GameInputs) {
        GameInput* candidate = ref.Get();
        if (candidate && candidate->PresetType() == preset) {
            currInput = candidate;
            InputPreset = preset;
            return;
        }
    }
}

void InputManager::EnableInputGroup(InputGroup group, bool enable) {
    auto [first, last] = GroupRange(group);
    for (int i = first; i <= last; ++i)
        inputs[i].Enabled = enable;
}

void InputManager::ResetInputArray() {
    // The old value stays in the slot; dropping the flag is enough to make readers get their
    // default.
    for (auto& slot : inputs)
        slot.Valid = false;
}

void InputManager::GameUpdate() {
    // Recorded before the early return, so Update also skips a frame in which no preset was found.
    m_updatedFrame = sky::Time::frameCount();
    InputWrapper::Mobile = MobileInput;
    IsValid = true;
    GameInput* current = currInput.Get();
    if (!current) {
        // A preset added after the manager woke (a manager made at run time) is picked up here.
        CollectPresets();
        SetInputPreset(InputPreset);
        current = currInput.Get();
    }
    if (!current) {
        // With no preset to rewrite them, the slots would otherwise go on showing an earlier
        // frame's values as current.
        ResetInputArray();
        return;
    }
    if (current->ResetInputArray()) ResetInputArray();
    // InputPreset is a public field and can be changed directly; the change takes effect here. If
    // no preset of the new type exists, the current one goes on working and the search is repeated
    // next frame.
    if (current->PresetType() != InputPreset) {
        SetInputPreset(InputPreset);
        current = currInput.Get();
    }
    current->UpdateInput(inputs);
}

void InputManager::Update() {
    if (m_updatedFrame != sky::Time::frameCount()) GameUpdate();
}
