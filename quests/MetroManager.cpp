#include "quests/MetroManager.h"

MetroManager& MetroManager::Instance() {
    return instance.Require("Metro Manager not find");
}
