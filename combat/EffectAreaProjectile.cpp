/*
 * On impact, places an optional explosion and an optional lasting area from the pool, passes the
 * projectile's owner to both, then retires the projectile. The owner must be handed over before
 * DeInit clears it.
 */
#include "combat/EffectAreaProjectile.h"

#include "combat/EffectArea.h"
#include "combat/Explosion.h"
#include "foundation/PoolManager.h"
#include "platform/core/SceneObject.h"

void EffectAreaProjectile::onHit() {
    if (!StartExploding()) return;
    const sky::Vector3 at = transform().position();
    if (PoolManager::HasInstance()) {
        PoolManager& pool = PoolManager::Instance();
        if (!ExplosionPrefab.empty())
            if (auto* blast = pool.GetFromPool<Explosion>(ExplosionPrefab, at, sky::Quat::Identity()))
                blast->Init(currentOwner.Get(), ExplosionDamage, ExplosionRange, {});
        // Forgets the area of an earlier flight, so that if no new one is placed DeInit does not
        // schedule the old one again.
        effectArea.Reset();
        effectAreaScript.Reset();
        // Areas stand upright in the world whatever the angle of the hit; spheres do not mind either way.
        if (!AreaEffectTemplate.empty())
            if (sky::SceneObject* area = pool.GetFromPool(AreaEffectTemplate, at, sky::Quat::Identity())) {
                effectArea = area;
                effectAreaScript = area->GetComponent<EffectArea>();
                if (EffectArea* script = effectAreaScript.Get()) script->Activate(currentOwner.Get());
            }
    }
    DeInit();
}

void EffectAreaProjectile::DeInit() {
    Stop();
    currentOwner = nullptr;
    // The area outlives the projectile: a ReturnToPoolDelay of 2 and an EffectDuration of 5 send
    // it back after 7 seconds.
    if (sky::SceneObject* area = effectArea.Get(); area && PoolManager::HasInstance()) {
        const EffectArea* script = effectAreaScript.Get();
        PoolManager::Instance().ReturnToPoolWithDelay(area, ReturnToPoolDelay +
                                                                (script ? script->EffectDuration : 0.0f));
    }
    effectArea.Reset();
    ReturnToPool();
}
