#include "foundation/GameplayUtils.h"

#include "foundation/SoundManager.h"
#include "platform/core/Time.h"

bool GameplayUtils::OnPause() {
    return sky::Time::timeScale() == 0.0f;
}

void GameplayUtils::PauseGame() {
    if (sky::Time::timeScale() > 0.0f) _currentTimeScale = sky::Time::timeScale();
    sky::Time::SetTimeScale(0.0f);
    SoundManager::instance().SetGameSoundMuted(true);
}

void GameplayUtils::ResumeGame() {
    SoundManager::instance().SetGameSoundMuted(false);
    sky::Time::SetTimeScale(_currentTimeScale);
}
