#pragma once
// Particle effects that play while the default hero super-flies: on when his motor starts flying, off when
// it stops and whenever the hero's body is switched off or on.

#include "foundation/TriggerableVFX.h"
#include "platform/core/Object.h"

class AnimationController;
class Player;

class VFXTriggerableOnFly : public TriggerableVFX {
protected:
    void SetTriggerEvent() override;
    void UnsetTriggerEvent() override;

private:
    void Play() { StartVFX(); }
    void Stop() { StopVFX(); }
    // Who it subscribed to, so the same four go away again.
    sky::Ref<Player> hero;
    sky::Ref<AnimationController> motor;
};
