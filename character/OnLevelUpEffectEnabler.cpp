/*
 * Subscribes to the level manager's level-up event while the component lives, and switches one
 * scene object on from the handler.
 */
#include "character/OnLevelUpEffectEnabler.h"

#include "character/LevelManager.h"
#include "character/PlayerInteractionsManager.h"
#include "platform/core/SceneObject.h"

void OnLevelUpEffectEnabler::Awake() {
    if (sky::SceneObject* effect = Effect.Get()) effect->SetActive(false);
    if (LevelManager* levels = LevelManager::Find()) levels->OnLevelUpAction.Add(this, &OnLevelUpEffectEnabler::ShowEffect);
}

void OnLevelUpEffectEnabler::OnDestroy() {
    // The manager may already be gone at teardown; if it remains, the handler must leave its list
    // before this component dies.
    if (LevelManager* levels = LevelManager::Find())
        levels->OnLevelUpAction.Remove(this, &OnLevelUpEffectEnabler::ShowEffect);
}

void OnLevelUpEffectEnabler::ShowEffect() {
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    if (interactions && interactions->inVehicle) return;
    if (sky::SceneObject* effect = Effect.Get()) effect->SetActive(true);
}
