#pragma once
// Which bone of a model plays which part of a human body, so that code can ask an animator for "the hips"
// or "the left hand" without knowing the rig's own bone names.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace sky {

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
    Count
};

class Avatar {
public:
    explicit Avatar(std::string name) : m_name(std::move(name)) {}
    // The bone names of the game's character rigs ("hips", "spine", "upper_arm.L", "forearm.L", ...).
    static std::shared_ptr<const Avatar> Humanoid();

    const std::string& name() const { return m_name; }
    Avatar& Map(HumanBone bone, std::string boneName);
    // The rig's name for that bone; empty when unmapped.
    const std::string& BoneName(HumanBone bone) const;

private:
    std::string m_name;
    std::array<std::string, static_cast<size_t>(HumanBone::Count)> m_bones;
};

} // namespace sky
