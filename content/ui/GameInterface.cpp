/*
 * Assembles interface objects in code and wires them by handler name. BuildGameInterface makes a
 * root carrying UIGame, a panels object carrying the panel manager, and under that the HUD and the
 * pause, win and lose panels. Buttons name a method on the root, and the pause and resume buttons
 * also tell the manager which panel to open, so a panel has to exist before the button that opens
 * it. The message log and the confirmation dialog have their own builders, and log lines come from
 * a template registered at the end.
 */
#include "content/ui/GameInterface.h"

#include "content/Content.h"
#include "content/scenes/SceneKit.h"
#include "content/ui/Widgets.h"
#include "frontend/BackButton.h"
#include "frontend/InGameLogManager.h"
#include "frontend/MenuPanelManager.h"
#include "frontend/UIGame.h"
#include "frontend/UIPanelHide.h"
#include "frontend/UniversalYesNoPanel.h"
#include "frontend/WinnerStarsController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/PanelAnimation.h"

#include <any>

namespace content {

namespace {

// Authored timing of the log: a new line at most every 0.5 s, each shown for 3 s.
constexpr float LogLineSpacing = 0.5f;
// Together with the spacing this bounds the log: 3.0 / 0.5 gives about six lines on screen at
// once.
constexpr float LogLineLifeTime = 3.0f;
constexpr int WinStars = 3;

// Sets up a source that waits to be played. With playOnAwake left on, the clip would sound when
// the object wakes.
void AddSound(sky::SceneObject* o, const std::string& clip, float length) {
    auto* source = o->AddComponent<sky::AudioSource>();
    source->playOnAwake = false;
    source->clip = sky::AudioClip::Create(clip, length);
}

// An empty rectangle over the whole of its parent.
sky::SceneObject* Stretched(const std::string& name, sky::SceneObject* parent) {
    auto* rt = sky::RectTransform::Create(name, parent);
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With the anchors at opposite corners the size delta is added to the parent's size, so zero
    // means exactly as large as the parent.
    rt->SetSizeDelta({0.0f, 0.0f});
    return rt->sceneObject();
}

// A full-screen panel opened and closed through its animator.
sky::SceneObject* AnimatedPanel(const std::string& name, sky::SceneObject* parent) {
    auto* panel = Panel(name, parent, false);
    sky::PanelAnimation::AddTo(panel);
    return panel;
}

// A button that calls `handler` on the interface root and opens `panel` through the panel manager; the back
// key clicks it while it is the latest shown.
void PanelButton(const std::string& name, sky::SceneObject* parent, const std::string& caption,
                 sky::SceneObject* root, const std::string& handler, sky::SceneObject* panels,
                 sky::SceneObject* panel) {
    // BoundButton binds `handler` on the root; the Bind below adds a second call, so one click
    // runs both.
    auto* button = BoundButton(name, parent, caption, root, handler);
    // std::any keeps the exact type it was given, so the panel is wrapped in a Ref here; a raw
    // pointer would reach the receiver as a different type.
    button->onClick.Bind(panels, "OpenPanel", std::any(sky::Ref<sky::SceneObject>(panel)));
    button->sceneObject()->AddComponent<BackButton>();
}

} // namespace

// The component sits on the outer object and the visible part is its Content child, so hiding
// Content leaves the component in place. Both buttons therefore name their click methods on the
// outer object.
Game::UI::UniversalYesNoPanel* BuildConfirmationDialog(sky::SceneObject* canvas) {
    auto* dialogObject = Panel("UniversalYesNoPanel", canvas);
    // The outer panel stays when Content is hidden, and its image would otherwise catch touches
    // meant for the interface below.
    dialogObject->GetComponent<sky::Image>()->raycastTarget = false;
    auto* dialog = dialogObject->AddComponent<Game::UI::UniversalYesNoPanel>();
    auto* dialogContent = Panel("Content", dialogObject, false);
    auto* header = Panel("HeaderContent", dialogContent);
    dialog->Content = dialogContent;
    dialog->HeaderContent = header;
    dialog->HeaderText = Label("HeaderText", header, "");
    dialog->MessageText = Label("MessageText", dialogContent, "");
    auto* yes = BoundButton("YesButton", dialogContent, "YES", dialogObject, "YesClick");
    auto* no = BoundButton("NoButton", dialogContent, "NO", dialogObject, "NoClick");
    yes->GetComponent<sky::RectTransform>()->SetAnchoredPosition({-250.0f, -200.0f});
    no->GetComponent<sky::RectTransform>()->SetAnchoredPosition({250.0f, -200.0f});
    no->sceneObject()->AddComponent<BackButton>();
    dialog->YesButton = yes;
    dialog->m_MasterBackground = yes->GetComponent<sky::Image>();
    dialog->m_SlaveBackground = no->GetComponent<sky::Image>();
    return dialog;
}

InGameLogManager* BuildMessageLog(sky::SceneObject* parent, sky::SceneObject* linesParent) {
    // The manager and its lines may have different parents. The game scene keeps the manager on
    // the interface root and the lines in the HUD, so the lines are hidden with the HUD while the
    // manager is not.
    if (!linesParent) linesParent = parent;
    auto* panel = sky::RectTransform::Create("InGameLogPanel", linesParent);
    // The upper left quarter of the parent: in one of 1920 by 1080 the panel is 960 by 540.
    panel->SetAnchors({0.0f, 0.5f}, {0.5f, 1.0f});
    panel->SetSizeDelta({0.0f, 0.0f});
    auto* start = sky::RectTransform::Create("StartTextPosition", panel->sceneObject());
    start->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    start->SetAnchoredPosition({40.0f, 40.0f});

    auto* log = sky::SceneObject::Create("InGameLogManager", parent)->AddComponent<InGameLogManager>();
    // This is a template name, not an object, so it must match the name registered at the end.
    log->TextSample = LogLineTemplate;
    log->InGameLogPanel = panel->sceneObject();
    log->StartTextPosition = start;
    log->StartedShowTime = LogLineSpacing;
    log->MessageLifeTime = LogLineLifeTime;
    return log;
}

Game::UI::UIGame* BuildGameInterface(sky::SceneObject* canvas) {
    // The root and its panels cover the whole screen, so the HUD's corners are the screen's.
    auto* rootObject = Stretched("Interface", canvas);
    auto* ui = rootObject->AddComponent<Game::UI::UIGame>();
    auto* panelsObject = Stretched("Panels", rootObject);
    auto* panels = panelsObject->AddComponent<MenuPanelManager>();
    AddSound(panelsObject, "UI_PanelOpen", 0.3f);
    ui->PanelManager = panels;

    // The HUD lets touches through to the on-screen controls below it.
    auto* hud = Stretched("HUD", panelsObject);
    sky::PanelAnimation::AddTo(hud);
    // BuildHud also finds the HUD through FirstOpen, so pointing it at another panel would move
    // the HUD's contents there.
    panels->FirstOpen = hud;

    auto* pause = AnimatedPanel("PausePanel", panelsObject);
    auto* win = AnimatedPanel("WinPanel", panelsObject);
    auto* loose = AnimatedPanel("LoosePanel", panelsObject);
    ui->PausePanel = pause;
    ui->WinPanel = win;
    ui->LoosePanel = loose;

    // AddUpgradeBadge looks this button up by the name "PauseButton"; after a rename the badge
    // would be left out without an error.
    PanelButton("PauseButton", hud, "II", rootObject, "Pause", panelsObject, pause);
    // Pause and resume mirror each other, and both answer the back key, so the key pauses from the
    // HUD and resumes from the pause panel.
    PanelButton("ResumeButton", pause, "RESUME", rootObject, "Resume", panelsObject, hud);
    BoundButton("ExitButton", pause, "EXIT", rootObject, "ExitInMenu");

    Label("Title", win, "LEVEL COMPLETE");
    auto* stars = win->AddComponent<WinnerStarsController>();
    for (int i = 0; i < WinStars; ++i)
        stars->Stars.emplace_back(Panel("Star" + std::to_string(i + 1), win));
    AddSound(win, "UI_Win", 2.0f);
    BoundButton("MenuButton", win, "MENU", rootObject, "ExitInMenu");

    Label("Title", loose, "LEVEL FAILED");
    AddSound(loose, "UI_Loose", 2.0f);
    BoundButton("MenuButton", loose, "MENU", rootObject, "ExitInMenu");

    InGameLogManager* log = BuildMessageLog(rootObject, hud);
    // Built under the canvas after the interface root, so as a later sibling it is drawn over the
    // panels; the overlay and the tooltip follow for the same reason.
    Game::UI::UniversalYesNoPanel* dialog = BuildConfirmationDialog(canvas);
    // The log steps aside while the dialog asks something.
    log->InGameLogPanel->AddComponent<UIPanelHide>()->m_ObservObjects = {dialog->Content};
    BuildTutorialOverlay(canvas);
    BuildTooltip(canvas);
    return ui;
}

} // namespace content

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(content::LogLineTemplate, [](sky::SceneObject& o) {
        auto* rect = o.AddComponent<sky::RectTransform>();
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        // Anchor and pivot are both the lower left corner, so the anchored position is where that
        // corner of the line sits: at {40, 40} the line covers 40 to 640 across and 40 to 88 up.
        rect->SetPivot({0.0f, 0.0f});
        rect->SetSizeDelta({600.0f, 48.0f});
        auto* text = o.AddComponent<sky::Text>();
        text->raycastTarget = false;
        text->fontSize = 28;
    });
}
