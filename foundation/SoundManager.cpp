#include "foundation/SoundManager.h"

SoundManager& SoundManager::instance() {
    static SoundManager manager;
    return manager;
}
