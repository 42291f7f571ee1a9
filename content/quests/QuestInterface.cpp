/*
 * Adds the dialog panel and the quest countdown to an interface that BuildGameInterface has
 * already made. Two manager objects go under the interface root, while their visible parts go
 * under the panel manager and the first open panel. PanelManager and its FirstOpen must therefore
 * be set before the call, as both are dereferenced unchecked. The game scene calls this while the
 * interface root is still inactive, so the managers get their fields before they wake.
 */
#include "content/quests/QuestInterface.h"

#include "content/scenes/SceneKit.h"
#include "frontend/MenuPanelManager.h"
#include "frontend/UIGame.h"
#include "platform/ui/PanelAnimation.h"
#include "quests/DialogManager.h"
#include "quests/QwestTimerManager.h"

namespace content {

void BuildQuestInterface(Game::UI::UIGame* ui) {
    MenuPanelManager* panels = ui->PanelManager.Get();
    sky::SceneObject* hud = panels->FirstOpen.Get();

    auto* dialogObject = sky::SceneObject::Create("DialogManager", ui->sceneObject());
    auto* dialogs = dialogObject->AddComponent<Game::DialogSystem::DialogManager>();
    auto* panel = Panel("DialogPanel", panels->sceneObject(), false);
    sky::PanelAnimation::AddTo(panel);
    // The whole panel is the tap area: the first tap shows the rest of the replica, the next goes on.
    auto* tap = BoundButton("TapArea", panel, "", dialogObject, "Continue");
    auto* tapRect = tap->GetComponent<sky::RectTransform>();
    // BoundButton leaves the button at 400 by 120; stretched anchors together with a zero size
    // delta make it match the panel instead.
    tapRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    tapRect->SetSizeDelta({0.0f, 0.0f});
    // Label turns raycastTarget off, so texts lying over the tap area do not catch its taps.
    dialogs->ActorText = Label("ActorText", panel, "");
    dialogs->ActorText->GetComponent<sky::RectTransform>()->SetAnchoredPosition({0.0f, 300.0f});
    dialogs->DialogText = Label("DialogText", panel, "");
    dialogs->DialogText->GetComponent<sky::RectTransform>()->SetSizeDelta({1400.0f, 400.0f});
    dialogs->DialogPanel = panel;
    dialogs->MenuManager = panels;

    auto* timer =
        sky::SceneObject::Create("QwestTimerManager", ui->sceneObject())->AddComponent<QwestTimerManager>();
    timer->TimerText = Label("QwestTimer", hud, "");
    timer->TimerText->GetComponent<sky::RectTransform>()->SetAnchoredPosition({0.0f, 480.0f});
}

} // namespace content
