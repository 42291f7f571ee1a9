/*
 * Flips one capability of the current hero on or off per item: a flag on the motor, the hero or
 * the kick component, in some cases with a button shown or hidden to match. The hero is looked up
 * again on every call rather than kept, so a switch reaches whichever body is current at that
 * moment. A missing hero, motor or button just leaves its step undone.
 */
#include "items/GameItemAbility.h"

#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "character/SuperKick.h"
#include "platform/core/SceneObject.h"

namespace {

Player* Hero() {
    PlayerManager* players = PlayerManager::Find();
    // Also null when the current player is not a Player.
    return players ? dynamic_cast<Player*>(players->Player()) : nullptr;
}

AnimationController* HeroMotor() {
    Player* hero = Hero();
    return hero ? hero->GetComponent<AnimationController>() : nullptr;
}

void ShowButton(const sky::Ref<sky::SceneObject>& button, bool shown) {
    if (sky::SceneObject* o = button.Get()) o->SetActive(shown);
}

} // namespace

void GameItemFly::Switch(bool on) {
    AnimationController* motor = HeroMotor();
    // The explosion variant wins when both flags are set, and only the plain variant touches the
    // button.
    if (ExplosionInvulnerInFly) {
        if (motor) motor->SetExplosionInvulStatus(on);
    } else if (CollisionInvulnerInFly) {
        if (motor) motor->SetCollisionInvulStatus(on);
    } else {
        if (motor) motor->UseSuperFly = on;
        ShowButton(FlyButton, on);
    }
}

void GameItemFly::Enable() {
    Switch(true);
}

void GameItemFly::Disable() {
    // The flag goes off before the reset, and the reset runs for the invulnerability variants too.
    Switch(false);
    // A hero caught mid-flight lands in his on-foot state.
    if (AnimationController* motor = HeroMotor()) motor->Reset();
    if (Player* hero = Hero()) hero->ResetMoveState();
}

void GameItemRope::Switch(bool on) {
    AnimationController* motor = HeroMotor();
    if (UseInFly) {
        if (motor) motor->UseRopeWhileFlying = on;
    } else {
        if (motor) motor->useRope = on;
        ShowButton(ShotRopeButton, on);
    }
}

void GameItemSuperKick::Switch(bool on) {
    if (Player* hero = Hero())
        if (auto* kick = hero->GetComponentInChildren<SuperKick>(true)) kick->SetEnabled(on);
    // Outside the hero check, so the button follows the switch even with no hero.
    ShowButton(KickButton, on);
}

void GameItemSuperLanding::Switch(bool on) {
    if (SuperLandingExplosion) {
        if (Player* hero = Hero()) hero->UseSuperLandingExplosion = on;
    } else if (AnimationController* motor = HeroMotor()) {
        motor->useSuperheroLandings = on;
        // The hero picks the landing handler that goes with the flag.
        if (Player* hero = Hero()) hero->UpdateOnFallImpact();
    }
}

void GameItemWallClimb::Enable() {
    if (AnimationController* motor = HeroMotor()) motor->EnableClimbWalls = true;
}

void GameItemWallClimb::Disable() {
    if (AnimationController* motor = HeroMotor()) {
        motor->EnableClimbWalls = false;
        motor->Reset();
    }
}
