/*
 * Binds test buttons to actions on one target entity and on the ads manager. Start falls back on
 * the player when no entity was assigned. The two entity actions log an error and stop if there is
 * still no target.
 */
#include "frontend/TestsHelper.h"

#include "character/HitEntity.h"
#include "character/Human.h"
#include "character/PlayerManager.h"
#include "frontend/HelpfullAdsManager.h"
#include "platform/core/Log.h"

using namespace sky;

void TestsHelper::Awake() {
    SetHandler("SetDamage", [this] { SetDamage(); });
    SetHandler("ChangeOnRagdoll", [this] { ChangeOnRagdoll(); });
    SetHandler("HelpfulAds", [this] { HelpfulAds(); });
}

void TestsHelper::Start() {
    if (CurrentHitEntity) return;
    if (const PlayerManager* players = PlayerManager::Find()) CurrentHitEntity = players->Player();
}

void TestsHelper::SetDamage() {
    if (!CurrentHitEntity) {
        Log::Error("Don't have hit entity for set damage");
        return;
    }
    CurrentHitEntity->OnHit(DamageType::Instant, nullptr, dmg, Vec3::zero, Vec3::zero);
}

void TestsHelper::ChangeOnRagdoll() {
    if (!CurrentHitEntity) {
        Log::Error("Don't have hit entity for change on ragdoll");
        return;
    }
    // The target can be another kind of HitEntity, for which the cast gives null; that is logged
    // and the entity stays as it is.
    auto* human = dynamic_cast<Human*>(CurrentHitEntity.Get());
    if (!human) {
        Log::Error("Can't change on ragdoll");
        return;
    }
    human->ReplaceOnRagdoll(CanWakeUp);
}

void TestsHelper::HelpfulAds() {
    // Sets the timer length to zero, and does nothing when there is no ads manager.
    if (HelpfullAdsManager* ads = HelpfullAdsManager::Find()) ads->HelpTimerLength = 0.0f;
}
