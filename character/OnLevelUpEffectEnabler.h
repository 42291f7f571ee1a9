#pragma once
// Shows the level-up effect on every level-up, unless the hero sits in a vehicle. It never hides the
// effect again: the effect object ends itself.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class OnLevelUpEffectEnabler : public sky::Component {
public:
    sky::Ref<sky::SceneObject> Effect;

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowEffect();
};
