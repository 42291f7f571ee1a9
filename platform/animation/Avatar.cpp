/*
 * Builds and reads a table that says which bone of a rig plays a given part of the human body. The
 * shared humanoid table is filled once, on first use, and handed out as const from then on, so its
 * callers read the same object.
 */
#include "platform/animation/Avatar.h"

namespace sky {

std::shared_ptr<const Avatar> Avatar::Humanoid() {
    static const std::shared_ptr<const Avatar> humanoid = [] {
        auto a = std::make_shared<Avatar>("Humanoid");
        using B = HumanBone;
        a->Map(B::Hips, "hips").Map(B::Spine, "spine").Map(B::Chest, "chest").Map(B::Neck, "neck");
        a->Map(B::Head, "head");
        a->Map(B::LeftShoulder, "shoulder.L").Map(B::LeftUpperArm, "upper_arm.L");
        a->Map(B::LeftLowerArm, "forearm.L").Map(B::LeftHand, "hand.L");
        a->Map(B::RightShoulder, "shoulder.R").Map(B::RightUpperArm, "upper_arm.R");
        a->Map(B::RightLowerArm, "forearm.R").Map(B::RightHand, "hand.R");
        a->Map(B::LeftUpperLeg, "thigh.L").Map(B::LeftLowerLeg, "shin.L").Map(B::LeftFoot, "foot.L");
        a->Map(B::LeftToes, "toe.L");
        a->Map(B::RightUpperLeg, "thigh.R").Map(B::RightLowerLeg, "shin.R").Map(B::RightFoot, "foot.R");
        a->Map(B::RightToes, "toe.R");
        return a;
    }();
    return humanoid;
}

Avatar& Avatar::Map(HumanBone bone, std::string boneName) {
    // Count is the size of the table, not a slot in it, so mapping it is ignored. Mapping a part
    // twice keeps the later name.
    if (bone != HumanBone::Count) m_bones[static_cast<size_t>(bone)] = std::move(boneName);
    return *this;
}

const std::string& Avatar::BoneName(HumanBone bone) const {
    // Static, so the reference returned for Count stays valid after the call.
    static const std::string none;
    return bone == HumanBone::Count ? none : m_bones[static_cast<size_t>(bone)];
}

} // namespace sky
