/*
 * Ties the effect to the hero's flight by hooking Play and Stop to the fly events, and also stops
 * it when the hero is enabled or disabled.
 */
#include "character/VFXTriggerableOnFly.h"

#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/PlayerManager.h"

void VFXTriggerableOnFly::SetTriggerEvent() {
    PlayerManager* players = PlayerManager::Find();
    hero = players ? players->DefaulPlayer() : nullptr;
    motor = players ? players->DefaulAnimationController() : nullptr;
    if (Player* h = hero.Get()) {
        // A flight already under way may send no new start event, so the effect is started here.
        if (h->IsFlying()) Play();
        h->PlayerDisableEvent.Add(this, &VFXTriggerableOnFly::Stop);
        h->PlayerEnableEvent.Add(this, &VFXTriggerableOnFly::Stop);
    }
    if (AnimationController* m = motor.Get()) {
        m->StartSuperFlyEvent.Add(this, &VFXTriggerableOnFly::Play);
        m->StopSuperFlyEvent.Add(this, &VFXTriggerableOnFly::Stop);
    }
}

void VFXTriggerableOnFly::UnsetTriggerEvent() {
    // Uses the references kept at subscription, so the listeners leave the same objects they were
    // added to; a null one is skipped.
    if (AnimationController* m = motor.Get()) {
        m->StartSuperFlyEvent.Remove(this, &VFXTriggerableOnFly::Play);
        m->StopSuperFlyEvent.Remove(this, &VFXTriggerableOnFly::Stop);
    }
    if (Player* h = hero.Get()) {
        h->PlayerDisableEvent.Remove(this, &VFXTriggerableOnFly::Stop);
        h->PlayerEnableEvent.Remove(this, &VFXTriggerableOnFly::Stop);
    }
}
