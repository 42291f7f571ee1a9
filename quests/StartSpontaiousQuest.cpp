#include "quests/StartSpontaiousQuest.h"

StartSpontaiousQuest& StartSpontaiousQuest::Instance() {
    return instance.Require("StartSpontaiousQuest is not initialized");
}
