#pragma once
// Starts a weapon's (or the overall) combo effects when the combo count reaches their trigger levels. A
// finisher ends the controller's other effects and blocks its combos for the finisher's duration.

#include "combat/ComboManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

class Player;
class Weapon;

class SpecialWeaponComboController : public sky::Component {
public:
    struct ComboEffectTrigger {
        int ComboTriggerMultiplier = 0;
        std::vector<sky::Ref<BaseComboEffect>> ComboEffects;
    };

    bool DebugLog = false;
    bool WeaponDependent = true;
    sky::Ref<Weapon> LinkedWeapon;
    std::vector<ComboEffectTrigger> comboEffectTriggers;

    bool ComboAllowed() const { return comboAllowed; }
    float StopCDTime() const { return stopCDTime; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnCombo(ComboInfo* comboInfo);
    void StopAllEffects();
    void AutoAllowCombo();
    void DisallowCombo(float cooldown);
    void OnPlayerDie(float deathTime);
    void OnPlayerEnterVehicle(bool isIn);

private:
    // Listens to the current hero body's vehicle entries; a body switch moves the listener along.
    void FollowHero();

    bool comboAllowed = true;
    float stopCDTime = 0.0f;
    sky::Ref<ComboManager> manager;
    sky::Ref<Player> listenedHero;
};

// Moves its object under the combo manager's, so the combo effects authored beneath live with the manager.
class CombosPlaceholder : public sky::Component {
public:
    void Start() override;
};
