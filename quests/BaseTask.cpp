#include "quests/BaseTask.h"

#include "platform/core/Log.h"
#include "quests/DialogManager.h"
#include "quests/GameEventManager.h"
#include "quests/Qwest.h"

void BaseTask::TaskStart() {
    const GameEventManager* manager = GameEventManager::Find();
    if (!manager || !manager->MassacreTaskActive) StartDialog(DialogData);
}

void BaseTask::Finished() {
    StartDialog(EndDialogData);
    Target.Reset();
}

bool BaseTask::DialogPlayable(const std::string& dialog) {
    // Counted in characters, not in the bytes of their UTF-8 form.
    int characters = 0;
    for (unsigned char c : dialog)
        if ((c & 0xC0) != 0x80 && ++characters > Qwest::MinCharDialogLength) return true;
    return false;
}

void BaseTask::StartDialog(const std::string& dialog) {
    if (!DialogPlayable(dialog)) return;
    if (auto* dialogs = Game::DialogSystem::DialogManager::Find())
        dialogs->StartDialog(dialog);
    else
        sky::Log::Warning("Quest dialog not shown: DialogController is not initialized");
}
