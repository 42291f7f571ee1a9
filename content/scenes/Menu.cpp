// The main menu: its panels, the confirmation dialog and the new-game loader.

#include "content/Content.h"
#include "content/ads/AdsContent.h"
#include "content/scenes/SceneKit.h"
#include "content/sound/SoundContent.h"
#include "content/ui/GameInterface.h"
#include "content/ui/ProgressionPanels.h"
#include "foundation/AsyncSceneLoader.h"
#include "foundation/GifAnimator.h"
#include "foundation/LoadSceneController.h"
#include "foundation/PerformanceDetectingManager.h"
#include "frontend/MenuPanelManager.h"
#include "frontend/MenuPreSetter.h"
#include "frontend/UIMenu.h"
#include "platform/core/Engine.h"

CONTENT_REGISTER {
    sky::Engine::RegisterScene("Menu", [] {
        // The ads controller starts with the first scene that carries it and stays.
        content::AddAdsPrefab();
        // Everything below hangs under this inactive root until the last step, so the order in
        // which components are added and wired does not expose half-filled fields to their wake-up
        // code. The ads and the music stand outside it.
        auto* root = content::InactiveRoot("Menu");
        auto* canvas = content::Canvas(root);

        auto* panels = sky::SceneObject::Create("MenuPanelManager", canvas);
        auto* panelManager = panels->AddComponent<MenuPanelManager>();
        // The panels start inactive and the manager is told just which one is FirstOpen. Building
        // one active would show it before the manager has had a say.
        auto* mainPanel = content::Panel("MainPanel", panels, false);
        auto* levelsPanel = content::Panel("LevelsPanel", panels, false);
        auto* loadingPanel = content::Panel("LoadingPanel", panels, false);
        panelManager->FirstOpen = mainPanel;

        auto* preSetter = sky::SceneObject::Create("MenuPreSetter", root)->AddComponent<MenuPreSetter>();
        preSetter->PanelManager = panelManager;
        preSetter->LevelsPanel = levelsPanel;

        // Loading panel: progress bar and spinner.
        auto* sliderRt = sky::RectTransform::Create("ProgressBar", loadingPanel);
        auto* slider = sliderRt->sceneObject()->AddComponent<sky::Slider>();
        auto* spinnerRt = sky::RectTransform::Create("Spinner", loadingPanel);
        auto* spinner = spinnerRt->sceneObject()->AddComponent<WaitingPanel::GifAnimator>();
        // The image is added to the spinner's own object, which is also given as waitingPanel, so
        // the animator refers to the spinner and not to the whole loading panel.
        spinner->targetImage = spinnerRt->sceneObject()->AddComponent<sky::Image>();
        spinner->sprites = {"Spinner_0", "Spinner_1", "Spinner_2", "Spinner_3"};
        spinner->waitingPanel = spinnerRt->sceneObject();

        // The loader sits under the root and not inside the loading panel, because that panel is
        // inactive and a component in it would not be awake to start the load.
        auto* loaderObject = sky::SceneObject::Create("SceneLoader", root);
        auto* loader = loaderObject->AddComponent<AsyncSceneLoader>();
        loader->m_Slider = slider;
        loader->m_Panel = loadingPanel;

        auto* newGame = sky::SceneObject::Create("NewGameLoader", root)->AddComponent<LoadSceneController>();
        newGame->SceneToLoad = Constants::Scenes::Game;
        // New games load through the asynchronous loader, which has the progress bar and the
        // panel; the benchmark's controller further down is given no Loader.
        newGame->Loader = loader;

        content::BuildConfirmationDialog(canvas);

        auto* menuObject = sky::SceneObject::Create("UIMenu", root);
        auto* menu = menuObject->AddComponent<UIMenu>();
        menu->PanelManager = panelManager;
        menu->SceneController = newGame;
        // This is the same panel the loader holds as m_Panel, so a replacement has to be set in
        // both places.
        menu->LoadingPanel = loadingPanel;
        content::BoundButton("NewGameButton", mainPanel, "NEW GAME", menuObject, "StartNewGame");
        content::BoundButton("ExitButton", mainPanel, "EXIT", menuObject, "CloseApplication");
        content::BuildCreditsPanel(panelManager, mainPanel);

        // Until the device benchmark has picked a quality level, the menu sends the player there first.
        auto* gate = sky::SceneObject::Create("PerformanceDetectingManager", root);
        // Both components share one object and no field set here ties them together, so keep them
        // on the same object if this is rearranged.
        gate->AddComponent<LoadSceneController>()->SceneToLoad = Constants::Scenes::PerformanceDetecting;
        gate->AddComponent<PerformanceDetectingManager>()->MenuPanelManager = panelManager;

        // The music makes and activates a scene root of its own, so it does not depend on this
        // root being switched on.
        content::AddBackgroundMusic();
        root->SetActive(true);
    });
}
