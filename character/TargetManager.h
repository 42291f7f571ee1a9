#pragma once
// The aiming service of the game scene. Here what the third-person camera's auto-aim pull reads (the
// switch, the current auto-aim target and its aim point offset) and what the motor uses: the layers shot
// rays see and the crosshair switch of melee attacks.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

class TargetManager : public sky::Component {
public:
    bool UseAutoAim = true;
    bool MoveCrosshair = true;  // set each step by the hero's brain
    bool ColorCrosshair = true; // set each step by the hero's brain
    sky::Ref<sky::SceneObject> AutoAimTarget;
    sky::Vector3 autoAimOffset{0.0f}; // the target's aim offset in its local axes
    int ShootingLayerMask = 0;        // layers every shot ray sees
    bool HideCrosshair = false;       // set by the motor while a melee attack runs

    // The registered manager, or null.
    static TargetManager* Instance() { return instance.Get(); }

    // Zero without a target; else the offset turned into world space with the target's present axes.
    sky::Vector3 TargetLocalOffset() const;

    void Awake() override { instance.Set(this); }
    void OnDestroy() override { instance.Unregister(this); }

private:
    static inline SceneInstance<TargetManager> instance;
};
