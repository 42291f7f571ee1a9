/*
 * Caps the speed of registered props: FixedUpdate calls each configuration, which walks its own
 * list and slows the bodies above its limit.
 */
#include "foundation/PDOManager.h"

#include "foundation/PseudoDynamicObject.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

void PdoConfiguration::OnEnable() {
    // The squared limit is cached, so a later change of MaxVelocity needs another OnEnable, which
    // also empties the list.
    MaxSqrVelocity = MaxVelocity * MaxVelocity;
    m_UpdateList.clear();
}

void PdoConfiguration::Add(PseudoDynamicObject* prop) {
    if (!prop) return;
    for (const auto& p : m_UpdateList)
        if (p.Get() == prop) return;
    m_UpdateList.emplace_back(prop);
}

void PdoConfiguration::Remove(PseudoDynamicObject* prop) {
    m_UpdateList.erase(std::remove_if(m_UpdateList.begin(), m_UpdateList.end(),
                                      [prop](const auto& p) { return p.Get() == prop; }),
                       m_UpdateList.end());
}

void PdoConfiguration::CallOnFixedUpdate() {
    for (const auto& p : m_UpdateList) {
        sky::RigidBody* body = p ? p->OwnRigidbody() : nullptr;
        if (!body) continue;
        const sky::Vector3 v = body->velocity();
        // With a limit of 75, a speed of 100 gives 10000 > 5625 and is cut to 75 in the same
        // direction.
        if (sky::Vec3::SqrMagnitude(v) > MaxSqrVelocity)
            body->SetVelocity(sky::Vec3::Normalized(v) * MaxVelocity);
    }
}

void PDOManager::FixedUpdate() {
    for (const auto& config : m_PdoConfigs)
        if (config) config->CallOnFixedUpdate();
}
