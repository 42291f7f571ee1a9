/*
 * Turns combo events into a meter update and running effects. Start subscribes to either the
 * weapon or the overall event of ComboManager, and OnCombo then filters the event, shows it and
 * starts the effects whose level is reached. A finisher sets comboAllowed and stopCDTime through
 * DisallowCombo, and Update lifts that block when its time has passed. The hero's death or a
 * vehicle change stops the effects.
 */
#include "combat/SpecialWeaponComboController.h"

#include "character/Player.h"
#include "character/PlayerDieManager.h"
#include "character/PlayerInteractionsManager.h"
#include "combat/Weapon.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void SpecialWeaponComboController::Start() {
    if (ComboManager* m = ComboManager::Instance()) {
        manager = m;
        if (WeaponDependent)
            m->WeaponComboEvent.Add(this, &SpecialWeaponComboController::OnCombo);
        else
            m->OverallComboEvent.Add(this, &SpecialWeaponComboController::OnCombo);
    }
    if (WeaponDependent) {
        if (!LinkedWeapon) LinkedWeapon = GetComponent<Weapon>();
        if (!LinkedWeapon) {
            // This block has no end time, and AutoAllowCombo ignores a stop time of zero, so it
            // isn't lifted on its own.
            comboAllowed = false;
            if (DebugLog) sky::Log::Error("Не выставленно комбо-оружие! Комбо заблокированно!");
        }
    }
    if (PlayerDieManager* deaths = PlayerDieManager::Instance())
        deaths->PlayerDiedEvent.Add(this, &SpecialWeaponComboController::OnPlayerDie);
    FollowHero();
}

void SpecialWeaponComboController::FollowHero() {
    PlayerInteractionsManager* pim = PlayerInteractionsManager::Find();
    auto* hero = dynamic_cast<Player*>(pim ? pim->Player() : nullptr);
    // Called on every update, so the early return keeps a single listener on an unchanged hero.
    // When there is no hero, the old one is still let go.
    if (hero == listenedHero.Get()) return;
    if (Player* old = listenedHero.Get())
        old->PlayerGetInOutVehicleEvent.Remove(this, &SpecialWeaponComboController::OnPlayerEnterVehicle);
    listenedHero = hero;
    // Added beside the other controllers' listeners, not in their place.
    if (hero) hero->PlayerGetInOutVehicleEvent.Add(this, &SpecialWeaponComboController::OnPlayerEnterVehicle);
}

void SpecialWeaponComboController::OnDestroy() {
    if (ComboManager* m = manager.Get()) {
        // Both events are cleared, so it doesn't matter if WeaponDependent has changed since
        // Start.
        m->WeaponComboEvent.Remove(this, &SpecialWeaponComboController::OnCombo);
        m->OverallComboEvent.Remove(this, &SpecialWeaponComboController::OnCombo);
    }
    if (PlayerDieManager* deaths = PlayerDieManager::Instance())
        deaths->PlayerDiedEvent.Remove(this, &SpecialWeaponComboController::OnPlayerDie);
    if (Player* hero = listenedHero.Get())
        hero->PlayerGetInOutVehicleEvent.Remove(this, &SpecialWeaponComboController::OnPlayerEnterVehicle);
}

void SpecialWeaponComboController::Update() {
    AutoAllowCombo();
    FollowHero();
}

void SpecialWeaponComboController::AutoAllowCombo() {
    // Zero means that no timed block is pending. A 5 second block set at 12 is lifted by the first
    // update at or after 17.
    if (stopCDTime == 0.0f || sky::Time::time() < stopCDTime) return;
    stopCDTime = 0.0f;
    comboAllowed = true;
    if (ComboManager* m = ComboManager::Instance()) {
        m->ResetWeaponCombo();
        m->UpdateComboMeter(0, "", true);
    }
}

// A later call replaces the earlier end time, even with a sooner one.
void SpecialWeaponComboController::DisallowCombo(float cooldown) {
    stopCDTime = sky::Time::time() + cooldown;
    comboAllowed = false;
}

void SpecialWeaponComboController::OnCombo(ComboInfo* comboInfo) {
    if (!comboInfo) return;
    ComboManager* m = ComboManager::Instance();
    Weapon* weapon = LinkedWeapon.Get();
    // For a dependent controller this also proves the weapon exists, which the name lookup further
    // down relies on.
    const bool ours = !WeaponDependent || (weapon && comboInfo->WeaponNameInList == weapon->WeaponNameInList);
    if (!comboAllowed || !ours) {
        if (m) m->UpdateComboMeter(0, "", true);
        return;
    }
    const int mult = comboInfo->ComboMultiplier;
    if (DebugLog)
        sky::Log::Info("X" + std::to_string(mult) + " COMBO with " +
                       sky::EnumName(comboInfo->WeaponNameInList) + "!");
    std::string name;
    if (WeaponDependent)
        name = weapon->Name.empty() ? sky::EnumName(weapon->WeaponNameInList) : weapon->Name;
    else
        name = sky::EnumName(comboInfo->WeaponNameInList);
    if (m) m->UpdateComboMeter(mult, name, false);

    for (const ComboEffectTrigger& trigger : comboEffectTriggers) {
        // Levels are minimums: with triggers at 3 and 5, a multiplier of 4 starts the first and 5
        // starts both, so a lower trigger fires again as the combo grows.
        if (mult < trigger.ComboTriggerMultiplier) continue;
        for (const auto& ref : trigger.ComboEffects) {
            BaseComboEffect* effect = ref.Get();
            if (!effect) continue;
            if (effect->IsFinisher) {
                // Must come before the finisher's own start, or it would be stopped along with the
                // rest. The loop goes on, so effects listed after the finisher still start.
                StopAllEffects();
                DisallowCombo(effect->EffectDuration);
            }
            effect->StartEffect(comboInfo);
        }
    }
}

void SpecialWeaponComboController::StopAllEffects() {
    for (const ComboEffectTrigger& trigger : comboEffectTriggers)
        for (const auto& ref : trigger.ComboEffects)
            if (BaseComboEffect* effect = ref.Get()) effect->StopEffect();
}

// A cooldown already running is not touched; only the effects end.
void SpecialWeaponComboController::OnPlayerDie(float /*deathTime*/) {
    StopAllEffects();
}

// Runs for getting in and getting out alike.
void SpecialWeaponComboController::OnPlayerEnterVehicle(bool /*isIn*/) {
    StopAllEffects();
}

void CombosPlaceholder::Start() {
    if (ComboManager* m = ComboManager::Instance()) sceneObject()->SetParent(m->sceneObject());
}
