/*
 * Awake enters the component in a static slot, OnDestroy takes it out, and Instance looks there
 * first.
 */
#include "foundation/GameManager.h"

#include "foundation/SceneLookup.h"
#include "platform/core/Engine.h"

SceneInstance<GameManager> GameManager::instance;

GameManager* GameManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

void GameManager::Awake() {
    instance.Register(this);
}

void GameManager::OnDestroy() {
    instance.Unregister(this);
}
