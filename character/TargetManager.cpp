#include "character/TargetManager.h"

sky::Vector3 TargetManager::TargetLocalOffset() const {
    const sky::SceneObject* target = AutoAimTarget.Get();
    if (!target) return sky::Vector3(0.0f);
    const sky::Transform& t = target->transform();
    return t.right() * autoAimOffset.x + t.up() * autoAimOffset.y + t.forward() * autoAimOffset.z;
}
