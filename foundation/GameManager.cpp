#include "foundation/GameManager.h"

#include "foundation/SceneLookup.h"
#include "platform/core/Engine.h"

sky::Ref<GameManager> GameManager::instance;

GameManager* GameManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

void GameManager::Awake() {
    RegisterUnlessLive(instance, this);
}

void GameManager::OnDestroy() {
    Unregister(instance, this);
}
