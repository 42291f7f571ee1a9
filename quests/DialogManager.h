#pragma once
// The dialog panel of the game scene: dialogs wait in a queue by name; the one shown stops game time, opens
// the dialog panel, types its replica one letter per frame (at the end of the frame, so also while time
// stands still) and goes on at the player's taps: the first tap shows the rest of the replica, the next
// one moves on. After the last replica the panel that was open comes back, the time scale found at the
// start returns, the next queued dialog starts and an interstitial is asked for.

#include "foundation/SceneInstance.h"
#include "frontend/MenuPanelManager.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "quests/Dialog.h"

#include <string>
#include <vector>

namespace Game::DialogSystem {

class DialogManager : public sky::Component {
public:
    // The registered manager; throws "DialogController is not initialized" when there is none.
    static DialogManager& Instance();
    static DialogManager* Find() { return instance.Get(); }

    std::vector<Dialog> Dialogs;
    sky::Ref<sky::Text> DialogText;
    sky::Ref<sky::Text> ActorText;
    sky::Ref<sky::SceneObject> DialogPanel;
    sky::Ref<MenuPanelManager> MenuManager;
    bool finishTyping = false;
    bool nextLeprica = false;
    bool replicaFinished = false;
    int indexLeprica = 0;
    sky::Ref<sky::SceneObject> panelBeforeDialog;
    std::vector<Dialog> dialogsStash;
    Dialog currentDialog;
    std::string ExportedDialog;
    std::string SaveCheckedDialogs;
    std::string ExportDialogInList;

    // Reads a dialog from its JSON text and starts it; text that is no dialog is logged and dropped.
    void StartDialog(const std::string& jsonFileText);
    // Queues the dialog and starts it when nothing is shown. A dialog of a name already queued, or one
    // without replicas, is dropped.
    void StartDialog(Dialog dialog);
    void StartDialog(int dialogIndexInList);
    void Continue();
    void ExitFromDialog();
    bool IsShowing() const { return !dialogsStash.empty(); }

    // Authoring tools.
    void ExportDialog();
    void SaveCheckedDialogsAsJson();

    void Awake() override;
    void OnDestroy() override;

private:
    sky::Routine Typing();
    void StartTyping();
    void SaveDialog(const Dialog&, const std::string&) {}

    float timeScaleBeforeDialog = 1.0f;
    static inline SceneInstance<DialogManager> instance;
};

} // namespace Game::DialogSystem
