/*
 * Passes the smash on to the animation controller of a combat controller; with any other
 * controller nothing happens.
 */
#include "city/HumanoidNPC.h"

#include "city/BaseStatusNPC.h"
#include "city/SmartHumanoidController.h"

void HumanoidNPC::Smash() {
    auto* smart = dynamic_cast<SmartHumanoidController*>(CurrentController());
    SmartHumanoidAnimationController* motor = smart ? smart->AnimationController.Get() : nullptr;
    if (motor) motor->Smash(StatusNpc.Get(), {sceneObject()});
}
