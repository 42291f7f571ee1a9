/*
 * Carries out a boss's shots once they have been spawned. Start only schedules the destruction of
 * the object, so a shot does nothing until Init hands it the damage multiplier. From there the
 * smash resolves within the call, the rocket flies in FixedUpdate until GoOff ends it, and the
 * ring spawns further shots from a routine. Both blasts measure the distance from the shot to
 * HeroPosition and hit through HurtHero.
 */
#include "quests/BossShots.h"

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "quests/BossManager.h"
#include "quests/StateController.h"

using sky::Vector3;

namespace Game::Mission::Boss {

Vector3 HeroPosition(bool* found) {
    if (found) *found = false;
    if (const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
        interactions && interactions->Player()) {
        if (found) *found = true;
        return interactions->GetPlayerPosition();
    }
    return Vector3(0.0f);
}

void HurtHero(DamageType type, float damage) {
    PlayerManager* players = PlayerManager::Find();
    HitEntity* target = players ? players->PlayerAsTarget() : nullptr;
    if (!target)
        if (const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find())
            target = interactions->Player();
    if (!target) return;
    target->OnHit(type, nullptr, damage, HeroPosition(), sky::Vec3::zero, 0.0f);
}

// ---------------------------------------------------------------- the smash

void SmashShot::Start() {
    sky::Destroy(sceneObject(), m_MaxLifeTime);
}

void SmashShot::Init(float damageMul, BossManager*) {
    m_Damage *= damageMul;
    if (done) return;
    done = true;
    bool hero = false;
    // The found flag matters because a missing hero reads as the origin, which would count as a
    // hit for a smash near it.
    const Vector3 at = HeroPosition(&hero);
    if (hero && sky::Vec3::Distance(at, transform().position()) < m_ExplosionRadius)
        HurtHero(dmgType, m_Damage);
}

// ---------------------------------------------------------------- the rocket

void RocketShot::Start() {
    sky::Destroy(sceneObject(), m_MaxLifeTime);
}

void RocketShot::Init(float damageMul, BossManager*) {
    m_Damage *= damageMul;
    startPosition = currentPosition = transform().position();
    endPosition = HeroPosition();
    if (sky::Vec3::Magnitude(endPosition - startPosition) > 1e-6f)
        transform().SetRotation(sky::Quat::LookRotation(endPosition - startPosition));
    distance = sky::Vec3::Distance(startPosition, endPosition);
    active = true;
}

void RocketShot::FixedUpdate() {
    if (!active) return;
    currentPosition =
        sky::Vec3::MoveTowards(currentPosition, endPosition, m_FlySpeed * sky::Time::fixedDeltaTime());
    const float left = sky::Vec3::Distance(currentPosition, endPosition);
    // Share of the path covered, used to sample the offset curves: with distance 30 and left 12 it
    // is 0.6. A zero-length path counts as finished, which avoids dividing by zero.
    const float p = distance > 0.0f ? 1.0f - left / distance : 1.0f;
    // The offsets shift only the placed object. currentPosition stays on the straight line, so
    // they don't add up from step to step and the rocket still closes on endPosition.
    transform().SetPosition(currentPosition +
                            Vector3(m_Xoffset.Evaluate(p), m_Yoffset.Evaluate(p), m_Zoffset.Evaluate(p)));
    bool hero = false;
    const Vector3 heroAt = HeroPosition(&hero);
    if (left < 0.5f || (hero && sky::Vec3::Distance(heroAt, transform().position()) < m_DetectionRadius))
        GoOff();
}

void RocketShot::GoOff() {
    if (exploded) return;
    exploded = true;
    // Ends the flight in FixedUpdate, while the object itself stays until the destruction
    // scheduled in Start.
    active = false;
    if (sky::SceneObject* blast = m_Explotion.Get()) blast->SetActive(true);
    if (sky::SceneObject* model = m_Model.Get()) model->SetActive(false);
    bool hero = false;
    const Vector3 heroAt = HeroPosition(&hero);
    if (hero && sky::Vec3::Distance(heroAt, transform().position()) < m_ExplosionRadius)
        HurtHero(dmgType, m_Damage);
}

// ---------------------------------------------------------------- the ring

void LaserRingShot::Start() {
    sky::Destroy(sceneObject(), m_MaxLifeTime);
}

void LaserRingShot::Init(float damageMul, BossManager* manager) {
    StartRoutine(Release(damageMul, manager));
}

// The manager is tested again after every wait, so the release stops once the reference is empty.
// With countShot 5, shots leave at about 0, 0.5, 1, 1.5 and 2 seconds.
sky::Routine LaserRingShot::Release(float damageMul, sky::Ref<BossManager> manager) {
    while (manager && countShot > 0) {
        const StateController* brain = manager->m_StateController.Get();
        const sky::SceneObject* eyes = brain ? brain->eyes.Get() : nullptr;
        SpawnShot(m_ShotPrefab, eyes ? eyes->transform().position() : manager->transform().position(),
                  damageMul, manager.Get());
        --countShot;
        co_await sky::Wait::Seconds(ShotInterval);
    }
}

} // namespace Game::Mission::Boss
