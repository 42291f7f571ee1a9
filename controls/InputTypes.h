#pragma once
// The typed input slots the hero, the camera modes and the drivers read, and the groups and presets
// that write them.

#include "platform/core/Math.h"

#include <array>
#include <variant>

enum class InputType {
    Pan,
    Zoom,
    Rotate,
    Move,
    Reset,
    Aim,
    Fire,
    Crouch,
    Walk,
    Sprint,
    Jump,
    Die,
    WaypointPos,
    ShootRope,
    MeleeArm,
    MeleeFoot,
    Fly,
    Action,
    InputLast
};

// CameraMove: Pan to Aim; Character: Fire to Action; All: every slot (InputLast included); None: no slot.
enum class InputGroup { CameraMove, Character, All, None };

enum class InputPreset { ThirdPerson, RTS, RPG, Orbit, FPS, Custom };

inline constexpr int InputSlotCount = static_cast<int>(InputType::InputLast) + 1;

// A slot's value: empty until first written, then a button state, a stick or a position.
using InputValue = std::variant<std::monostate, bool, float, sky::Vector2, sky::Vector3>;

// One slot.
struct Input {
    bool Valid = false; // written since the last clear (this frame)
    InputType Type = InputType::Pan;
    InputValue Value;
    bool Enabled = false; // writes are taken only while set
};

using InputArray = std::array<Input, InputSlotCount>;
