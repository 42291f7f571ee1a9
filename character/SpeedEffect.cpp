/*
 * Compares the hero's squared speed with two squared thresholds each frame. At or below the lower
 * one the lines and their camera are switched off; above it the root slides between two depths,
 * and the root's roll and the lines' depths are shaken at random. Start must run before Update,
 * because it fills in the squares.
 */
#include "character/SpeedEffect.h"

#include "character/HitEntity.h"
#include "character/PlayerManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/RigidBody.h"

namespace Mathf = sky::Mathf;

void SpeedEffect::Start() {
    // With the default 20 and 5 m/s this gives 400 and 25. Changing the plain speeds after Start
    // has no effect.
    velForMaxEffectSqr = velocityForMaxEffect * velocityForMaxEffect;
    velForEnableEffectSqr = velocityForEnableEffect * velocityForEnableEffect;
}

void SpeedEffect::Show(bool on) {
    if (sky::SceneObject* root = m_RootLines.Get(); root && root->activeSelf() != on) root->SetActive(on);
    if (sky::Camera* camera = m_SpeedEffectCamera.Get(); camera && camera->enabled() != on)
        camera->SetEnabled(on);
}

void SpeedEffect::Update() {
    PlayerManager* players = PlayerManager::Find();
    HitEntity* hero = players ? players->Player() : nullptr;
    const sky::RigidBody* body = hero ? hero->GetComponent<sky::RigidBody>() : nullptr;
    currentPlayerVelSqr = body ? sky::Vec3::SqrMagnitude(body->velocity()) : 0.0f;
    if (!hero || !hero->sceneObject()->activeInHierarchy() || currentPlayerVelSqr <= velForEnableEffectSqr) {
        Show(false);
        return;
    }
    Show(true);
    sky::SceneObject* root = m_RootLines.Get();
    if (!root) return;
    // Equal thresholds leave no range to blend over: the lines are as near as they get at once.
    const float range = velForMaxEffectSqr - velForEnableEffectSqr;
    const float v = Mathf::Clamp(currentPlayerVelSqr, velForEnableEffectSqr, velForMaxEffectSqr);
    // The blend runs over squared speed, so it lags at first: at 10 m/s it is (100 - 25) / 375 =
    // 0.2, which puts the root at -8 + 0.2 * 4 = -7.2.
    const float k = range > 0.0f ? Mathf::Clamp01((v - velForEnableEffectSqr) / range) : 1.0f;
    sky::Vector3 p = root->transform().localPosition();
    p.z = minZPos + k * (maxZPos - minZPos);
    root->transform().SetLocalPosition(p);
    root->transform().SetLocalRotation(sky::Quat::Euler(0.0f, 0.0f, sky::Random::Range(-deltaRot, deltaRot)));
    for (const auto& line : lines) {
        sky::SceneObject* o = line.Get();
        if (!o) continue;
        sky::Vector3 q = o->transform().localPosition();
        // The jitter is added to the fixed lineLocalZPos and not to the current z, so the lines
        // never drift away over time.
        q.z = lineLocalZPos + sky::Random::Range(-deltaZ, deltaZ);
        o->transform().SetLocalPosition(q);
    }
}
