#pragma once
// The input slots, one per InputType, rewritten each frame by the current preset. The camera director calls
// GameUpdate at the start of its frame update; without a director the manager updates itself, early in the
// frame. A slot is valid only from the update that wrote it until the next update clears it, so readers
// pass a default that stands for "not written this frame".

#include "controls/GameInput.h"
#include "controls/InputTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <limits>
#include <vector>

// Mobile flag read by presets other than the game's own.
struct InputWrapper {
    static inline bool Mobile = false;
};

class InputManager : public sky::Component {
public:
    static inline float DoubleClickTimeout = 0.25f;

    bool FilterInput = true;
    ::InputPreset InputPreset = ::InputPreset::ThirdPerson;
    bool MobileInput = false;
    bool IsValid = false;
    InputArray inputs{};
    std::vector<sky::Ref<GameInput>> GameInputs;

    // The registered manager; when none, the one under the camera root, else a new "CameraInput" there.
    static InputManager* Instance();

    // Throws std::out_of_range for a type outside the slot array.
    Input& GetInput(InputType type);
    // The slot's value when it was written this frame and holds a T; else `def`.
    template <class T> T GetInput(InputType type, T def) {
        const Input& slot = GetInput(type);
        if (!slot.Valid) return def;
        const T* v = std::get_if<T>(&slot.Value);
        return v ? *v : def;
    }

    // Makes the first preset on this object of that type current; with none, nothing changes.
    void SetInputPreset(::InputPreset preset);
    void EnableInputGroup(InputGroup group, bool enable);
    void ResetInputArray();
    InputArray& GetInputArray() { return inputs; }
    GameInput* GetInputPresetCurrent() const { return currInput.Get(); }

    // The frame's update: clear the slots and let the current preset rewrite them.
    void GameUpdate();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Just after the camera director, so the director's call comes first and readers follow.
    int ExecutionOrder() const override { return std::numeric_limits<int>::min() + 1; }

private:
    void CollectPresets();
    sky::Ref<GameInput> currInput;
    int m_updatedFrame = -1;
};
