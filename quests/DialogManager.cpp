/*
 * Plays quest dialogs one at a time. The StartDialog overloads for text and index end in the one
 * that takes a Dialog, which puts it in dialogsStash and starts the Typing routine if the stash
 * was empty. The dialog on screen stays in the stash until ExitFromDialog removes it. Continue
 * only sets flags, and Typing reads and clears them at the end of a frame, so taps and the routine
 * meet through finishTyping, replicaFinished and nextLeprica.
 */
#include "quests/DialogManager.h"

#include "frontend/AdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <exception>

namespace Game::DialogSystem {

namespace {

// The end of the letter that starts at `at`: a letter is one character of the UTF-8 text, never a part.
size_t NextLetterEnd(const std::string& text, size_t at) {
    size_t end = std::min(at + 1, text.size());
    // Bytes of the form 10xxxxxx continue a UTF-8 character: for a two-byte letter at 0, end goes
    // from 1 to 2. The check against the size keeps a cut-off last letter inside the text.
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return end;
}

} // namespace

DialogManager& DialogManager::Instance() {
    return instance.Require("DialogController is not initialized");
}

void DialogManager::Awake() {
    instance.Set(this);
    SetHandler("Continue", [this] { Continue(); });
}

void DialogManager::OnDestroy() {
    instance.Unregister(this);
}

void DialogManager::StartDialog(const std::string& jsonFileText) {
    std::optional<Dialog> dialog;
    try {
        dialog = OrvaneSerializier::JSONDeserialize<Dialog>(jsonFileText);
    } catch (const std::exception& e) {
        sky::Log::Error(std::string("DialogManager: the dialog text can't be read: ") + e.what());
        return;
    }
    if (!dialog) {
        sky::Log::Error("DialogManager: the text holds no dialog");
        return;
    }
    StartDialog(std::move(*dialog));
}

void DialogManager::StartDialog(int dialogIndexInList) {
    if (dialogIndexInList < 0 || dialogIndexInList >= static_cast<int>(Dialogs.size())) {
        sky::Log::Error("DialogManager: no dialog " + std::to_string(dialogIndexInList) + " in the list");
        return;
    }
    StartDialog(Dialogs[static_cast<size_t>(dialogIndexInList)]);
}

void DialogManager::StartDialog(Dialog dialog) {
    if (dialog.Replics.empty()) {
        // Nothing to type: showing it would stop the game behind an empty panel.
        sky::Log::Warning("Dialog " + dialog.DialogName + " has no replicas.");
        return;
    }
    if (dialogsStash.empty()) {
        dialogsStash.push_back(std::move(dialog));
        StartTyping();
        return;
    }
    // The dialog on screen is still in the stash, so asking for it again while it plays is dropped
    // too.
    for (const Dialog& queued : dialogsStash)
        if (queued.DialogName == dialog.DialogName) return;
    dialogsStash.push_back(std::move(dialog));
}

void DialogManager::StartTyping() {
    StartRoutine(Typing());
}

sky::Routine DialogManager::Typing() {
    // Read before the clock stops, for ExitFromDialog to put back. When a queued dialog follows,
    // ExitFromDialog has already restored the scale and the panel, so the values from before the
    // first dialog are found here, not 0 and the dialog panel.
    timeScaleBeforeDialog = sky::Time::timeScale();
    sky::Time::SetTimeScale(0.0f);
    if (auto* panels = MenuManager.Get()) {
        panelBeforeDialog = panels->GetCurrentPanel();
        if (auto* panel = DialogPanel.Get()) panels->OpenPanel(panel);
    }
    if (auto* text = DialogText.Get()) text->text.clear();
    // A copy, because the replica reference below lives across waits: a dialog queued meanwhile
    // can make the stash move its elements.
    currentDialog = dialogsStash.front();

    for (;;) {
        const Dialog::DialogReplica& replica = currentDialog.Replics[static_cast<size_t>(indexLeprica)];
        if (!replicaFinished) {
            if (auto* actor = ActorText.Get()) actor->text = replica.Actor;
            size_t shown = 0;
            replicaFinished = replica.Replica.empty(); // nothing to type: it waits for the tap at once
            while (!replicaFinished) {
                co_await sky::Wait::EndOfFrame();
                // A tap during typing jumps to the end: at letter 3 of 20 the next frame shows all
                // 20.
                if (finishTyping) {
                    shown = replica.Replica.size();
                    finishTyping = false;
                } else {
                    shown = NextLetterEnd(replica.Replica, shown);
                }
                if (auto* text = DialogText.Get()) text->text.assign(replica.Replica, 0, shown);
                replicaFinished = shown >= replica.Replica.size();
            }
        }
        while (!nextLeprica)
            co_await sky::Wait::EndOfFrame();
        replicaFinished = false;
        nextLeprica = false;
        if (auto* text = DialogText.Get()) text->text.clear();
        // With 3 replicas the dialog ends after index 2.
        if (indexLeprica == static_cast<int>(currentDialog.Replics.size()) - 1) {
            ExitFromDialog();
            co_return;
        }
        ++indexLeprica;
    }
}

void DialogManager::Continue() {
    if (replicaFinished)
        nextLeprica = true;
    else
        finishTyping = true;
}

void DialogManager::ExitFromDialog() {
    if (auto* panels = MenuManager.Get()) {
        if (auto* before = panelBeforeDialog.Get())
            panels->OpenPanel(before);
        else if (auto* panel = DialogPanel.Get())
            panel->SetActive(false);
    }
    // These members outlive the dialog, so the next one would start in the middle without the
    // reset.
    indexLeprica = 0;
    replicaFinished = false;
    finishTyping = false;
    nextLeprica = false;
    // The time scale found when the dialog began, not a fixed 1: a dialog over a paused or slowed game
    // leaves it as it was.
    sky::Time::SetTimeScale(timeScaleBeforeDialog);
    // Has to come before StartTyping below, or the next dialog's routine would be stopped along
    // with this one.
    StopAllRoutines();
    auto it = std::find_if(dialogsStash.begin(), dialogsStash.end(),
                           [&](const Dialog& d) { return d.DialogName == currentDialog.DialogName; });
    if (it != dialogsStash.end()) dialogsStash.erase(it);
    if (!dialogsStash.empty()) StartTyping();
    AdsManager::ShowFullscreenAd();
}

void DialogManager::ExportDialog() {
    if (ExportedDialog.empty()) return;
    std::optional<Dialog> dialog;
    try {
        dialog = OrvaneSerializier::JSONDeserialize<Dialog>(ExportedDialog);
    } catch (const std::exception& e) {
        sky::Log::Error(std::string("DialogManager: the dialog text can't be read: ") + e.what());
    }
    if (dialog) {
        // Dialogs are told apart by name alone; the one already in the list is kept.
        bool known = std::any_of(Dialogs.begin(), Dialogs.end(),
                                 [&](const Dialog& d) { return d.DialogName == dialog->DialogName; });
        if (known) {
            sky::Log::Info("Dialog " + dialog->DialogName + " already exists in list.");
        } else {
            sky::Log::Info(dialog->DialogName + " added in list.");
            Dialogs.push_back(*dialog);
        }
    }
    // Cleared even when the text could not be read, so the same text isn't tried again.
    ExportedDialog.clear();
}

void DialogManager::SaveCheckedDialogsAsJson() {
    for (auto it = Dialogs.begin(); it != Dialogs.end();) {
        if (!it->SaveDialog) {
            ++it;
            continue;
        }
        it->SaveDialog = false;
        SaveDialog(*it, it->DialogName);
        it = Dialogs.erase(it);
    }
}

} // namespace Game::DialogSystem
