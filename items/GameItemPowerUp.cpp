/*
 * Runs a timed power-up and its rest. Activate puts the item on the shared
 * StuffManager::ActivePowerUps list, FixedUpdate counts it down and calls Deactivate when the time
 * is used up, and Deactivate stamps the start of the rest and takes the item off the list.
 * UpdateItem overwrites the fields from the profile, so a change to the running time or the rest's
 * start must be stored as well or it is lost. The player changer adds a body swap at both ends and
 * stops the other changers when it starts.
 */
#include "items/GameItemPowerUp.h"

#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "foundation/BaseProfile.h"
#include "foundation/TimeManager.h"
#include "items/ShopManager.h"
#include "items/StuffManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <any>
#include <limits>

void GameItemPowerUp::Awake() {
    // The countdown waits while the shop screen is open.
    if (ShopManager* shop = ShopManager::Instance()) {
        shop->ShopOpeningEvent.Add(this, &GameItemPowerUp::Pause);
        shop->ShopCloseningEvent.Add(this, &GameItemPowerUp::Сontinue);
    }
}

void GameItemPowerUp::FixedUpdate() {
    if (!isActive || Paused) return;
    remainingUpdateCD -= sky::Time::fixedDeltaTime();
    if (remainingUpdateCD <= 0.0f) {
        // The step restarts at a full 3 seconds, dropping any overshoot, so 60 seconds take 20
        // steps. A duration not divisible by 3 ends below zero (10 goes 7, 4, 1, -2), hence the
        // test for zero or less.
        remainingUpdateCD = static_cast<float>(updateCD);
        RemainingDuration -= updateCD;
        StoreDuration();
    }
    // A virtual call, so a player changer that runs out also restores the default body.
    if (RemainingDuration <= 0) Deactivate();
}

void GameItemPowerUp::StoreDuration() const {
    BaseProfile::StoreValue(int32_t{RemainingDuration}, DurationKey());
}

void GameItemPowerUp::StoreCdStart() const {
    BaseProfile::StoreValue(cdStartTime, CdStartKey());
}

bool GameItemPowerUp::OnCoolDown() const {
    return TimeManager::OnCoolDown(cdStartTime, Cooldawn);
}

void GameItemPowerUp::Activate() {
    if (isActive) return;
    isActive = true;
    StuffManager::ActivePowerUps.emplace_back(this);
}

void GameItemPowerUp::Deactivate() {
    // A second stop must not restart the cooldown.
    if (!isActive) return;
    cdStartTime = TimeManager::Now();
    StoreCdStart();
    StoreDuration();
    isActive = false;
    auto& running = StuffManager::ActivePowerUps;
    running.erase(
        std::remove_if(running.begin(), running.end(),
                       [this](const sky::Ref<GameItemPowerUp>& p) { return !p || p.Get() == this; }),
        running.end());
}

void GameItemPowerUp::OnBuy() {
    // Backdating by the whole cooldown, 600 seconds by default, is what makes the rest count as
    // over.
    cdStartTime = TimeManager::Now() - Cooldawn * TimeManager::TicksPerSecond;
    ResetDuration();
    StoreCdStart();
    StoreDuration();
}

void GameItemPowerUp::ResetDuration() {
    // With 60 seconds a unit and 3 owned this gives 180.
    RemainingDuration = Duration * ShopManager::GetBIValue(ID, ShopVariables.gemPrice);
    StoreDuration();
}

void GameItemPowerUp::UpdateItem() {
    if (!ShopManager::BoughtAlredy(this)) return;
    // Timing that was never stored reads as a power-up never started: no rest, no time left.
    cdStartTime = BaseProfile::ResolveValueWitoutDefault<int64_t>(CdStartKey());
    RemainingDuration = BaseProfile::ResolveValueWitoutDefault<int32_t>(DurationKey());
    // Clamped before narrowing, so a 64-bit remainder outside the int range stops at its limit
    // instead of wrapping.
    RemainingCooldawn = static_cast<int>(
        std::clamp<int64_t>(TimeManager::RemainingCooldawn(cdStartTime, Cooldawn),
                            std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // A running item keeps its countdown and a resting one keeps what was left when it stopped.
    if (!isActive && !OnCoolDown()) ResetDuration();
}

bool GameItemPowerUp::CanBeEquiped() const {
    // Time left by an early stop can be used during the rest: stopped at 30 of 60 the item may
    // start again at once, but run down to 0 it has to wait.
    return RemainingDuration > 0 || !OnCoolDown();
}

// ---------------------------------------------------------------- the player changer

namespace {

PlayerManager* Players() {
    return PlayerManager::Find();
}

} // namespace

bool GameItemPlayerChanger::CanBeEquiped() const {
    if (RemainingDuration <= 0 && OnCoolDown()) return false;
    if (isActive) return true;
    PlayerManager* players = Players();
    const HitEntity* hero = players ? players->Player() : nullptr;
    if (!hero) return false;
    const AnimationController* motor = players->DefaulAnimationController();
    // Without a motor the mask selects no layer, so no ray counts as blocked.
    const int obstacles = motor ? motor->ObstaclesLayerMask : 0;
    const sky::Transform& t = hero->transform();
    const sky::Vector3 up = t.up(), right = t.right(), forward = t.forward();
    // The lift keeps the level rays off the ground plane at the hero's position. With the default
    // size the upward ray covers 0.05 to 2.05.
    const sky::Vector3 raised = t.position() + up * 0.05f;
    const auto blocked = [obstacles](const sky::Vector3& from, const sky::Vector3& direction, float length) {
        return sky::Physics::Raycast(from, direction, length, obstacles,
                                     sky::QueryTriggerInteraction::Ignore);
    };
    if (blocked(raised - right, right, ModelSizeVector.x)) return false;
    if (blocked(raised, up, ModelSizeVector.y)) return false;
    if (blocked(raised - forward, forward, ModelSizeVector.z)) return false;
    return !hero->Dead;
}

bool GameItemPlayerChanger::SameParametrWithOther(const ItemParametrs& parametrs) const {
    // The pointer form of any_cast gives null for another type instead of throwing, so a missing
    // or mistyped parameter compares as different.
    const std::string* name = parametrs.empty() ? nullptr : std::any_cast<std::string>(&parametrs.front());
    return name && *name == NewPlayerPrefab;
}

void GameItemPlayerChanger::Activate() {
    GameItemPowerUp::Activate();
    // A copy: each stop takes itself off the list.
    const auto running = StuffManager::ActivePowerUps;
    for (const auto& other : running)
        if (auto* changer = dynamic_cast<GameItemPlayerChanger*>(other.Get()); changer && changer != this)
            changer->Deactivate();
    // Must come last: each changer stopped above resets the hero to the default body, which would
    // undo this switch.
    if (PlayerManager* players = Players()) players->SwitchPlayer(NewPlayerPrefab);
}

void GameItemPlayerChanger::Deactivate() {
    GameItemPowerUp::Deactivate();
    if (PlayerManager* players = Players()) players->ResetPlayer();
}
