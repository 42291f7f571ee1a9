#include "foundation/GameManager.h"

#include "platform/core/Engine.h"

sky::Ref<GameManager> GameManager::instance;

GameManager* GameManager::Instance() {
    if (auto* live = instance.Get(); live && !live->IsDestroying()) return live;
    instance = sky::Engine::Current() ? sky::FindObjectOfType<GameManager>() : nullptr;
    return instance.Get();
}

void GameManager::Awake() {
    if (auto* live = instance.Get(); live && live != this && !live->IsDestroying()) return;
    instance = this;
}

void GameManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}
