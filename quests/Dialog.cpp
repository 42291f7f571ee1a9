/*
 * Reads a dialog's JSON text to tell whether it can be played: unreadable text or a dialog without
 * replicas gives false and a reason, while success leaves reason untouched.
 */
#include "quests/Dialog.h"

namespace Game::DialogSystem {

bool Dialog::Check(const std::string& jsonText, std::string& reason) {
    try {
        const Dialog dialog = OrvaneSerializier::JSONDeserializeShared<Dialog>(jsonText, "the dialog").value;
        if (dialog.Replics.empty()) {
            reason = "the dialog " + dialog.DialogName + " has no replicas";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
        return false;
    }
}

} // namespace Game::DialogSystem
