/*
 * Connects a hero body to the things all bodies share: camera, minimap, interface widgets and
 * on-screen buttons. The helper describes one body, and the initializer starts its components.
 * SetUpUI copies widget links from the default body's helper to the given one, then shows or hides
 * the controls by what the given body can do. Since the widgets are shared, it has to run again
 * after each change of body.
 */
#include "character/PlayerSetuper.h"

#include "camera/CameraManager.h"
#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/SuperKick.h"
#include "character/SurfaceSensor.h"
#include "combat/WeaponController.h"
#include "controls/ControlsPanelManager.h"
#include "frontend/MiniMap.h"
#include "frontend/UIGame.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

void PlayerSetuperHelper::Awake() {
    // Only empty references are filled from the same object, so those assigned beforehand win.
    if (!PlayerScript) PlayerScript = GetComponent<Player>();
    if (!WeaponController) WeaponController = GetComponent<::WeaponController>();
    if (!AnimationController) AnimationController = GetComponent<::AnimationController>();
    if (!Initializer) Initializer = GetComponent<PlayerInitializer>();
}

void PlayerInitializer::Initialaize() {
    if (!PlayerAm) PlayerAm = GetComponent<AnimationController>();
    if (!PlayerWc) PlayerWc = GetComponent<WeaponController>();
    if (!PlayerStatus) PlayerStatus = GetComponent<Player>();
    if (!WaterSensor) WaterSensor = GetComponentInChildren<SurfaceSensor>(true);
    // The order is fixed: motor, weapons, hero, then sensor. A missing component is skipped.
    // PlayerManager calls this again when the default body returns, so it must stand repeated
    // calls.
    if (AnimationController* motor = PlayerAm.Get()) motor->Initialization();
    if (WeaponController* weapons = PlayerWc.Get()) weapons->Initialization();
    if (Player* hero = PlayerStatus.Get()) hero->Initialization(true, true);
    if (SurfaceSensor* sensor = WaterSensor.Get()) sensor->Init();
}

sky::SceneObject* PlayerSetuper::InterfaceRoot(sky::SceneObject* UIGO) {
    if (UIGO) return UIGO;
    Game::UI::UIGame* ui = Game::UI::UIGame::Instance();
    return ui ? ui->sceneObject() : nullptr;
}

// The interface's paths start at its canvas; the interface root may sit on the canvas or below it.
sky::SceneObject* PlayerSetuper::UnderInterface(sky::SceneObject* UIGO, const std::string& path) {
    // With the root below the canvas, the first search fails for a path that starts at the canvas,
    // and the second one, from the topmost object, finds it. With the root on the canvas the first
    // search is enough.
    sky::SceneObject* root = InterfaceRoot(UIGO);
    if (!root) return nullptr;
    if (sky::SceneObject* found = root->FindPath(path)) return found;
    return root->root()->FindPath(path);
}

void PlayerSetuper::SetUpManagers(PlayerSetuperHelper& helper, sky::SceneObject*) {
    Player* hero = helper.PlayerScript.Get();
    // The camera follows the hero's transform, while the map below follows the helper's own object
    // and so is set even without a hero.
    if (CameraManager* director = CameraManager::Instance(); director && hero)
        director->SetCameraTarget(&hero->transform());
    if (MiniMap* map = MiniMap::Instance()) map->Target = helper.sceneObject();
}

void PlayerSetuper::SetUpUI(PlayerSetuperHelper& helper, PlayerSetuperHelper& defaultHelper,
                            sky::SceneObject* UIGO) {
    WeaponController* weapons = helper.WeaponController.Get();
    const WeaponController* defaultWeapons = defaultHelper.WeaponController.Get();
    // Links are copied only when both bodies have the component; otherwise the target keeps its
    // own.
    if (weapons && defaultWeapons) {
        weapons->AmmoText = defaultWeapons->AmmoText;
        weapons->WeaponImage = defaultWeapons->WeaponImage;
    }
    SuperKick* kick = helper.GetComponentInChildren<SuperKick>(true);
    const SuperKick* defaultKick = defaultHelper.GetComponentInChildren<SuperKick>(true);
    if (kick && defaultKick) kick->SuperKickButton = defaultKick->SuperKickButton;
    AnimationController* motor = helper.AnimationController.Get();
    const AnimationController* defaultMotor = defaultHelper.AnimationController.Get();
    if (motor && defaultMotor) {
        motor->SprintButton = defaultMotor->SprintButton;
        motor->ShootRopeButtons = defaultMotor->ShootRopeButtons;
        motor->FlyInputs = defaultMotor->FlyInputs;
        // The lists were just copied, so these are the shared buttons, now shown or hidden by this
        // body's flags.
        for (const auto& button : motor->ShootRopeButtons)
            if (sky::SceneObject* o = button.Get()) o->SetActive(helper.Rope);
        for (const auto& input : motor->FlyInputs)
            if (sky::SceneObject* o = input.Get()) o->SetActive(helper.SuperFly);
    }

    Player* hero = helper.PlayerScript.Get();
    const Player* defaultHero = defaultHelper.PlayerScript.Get();
    // When the default body is restored both helpers are the same, and there is nothing to copy.
    if (hero && defaultHero && hero != defaultHero) {
        hero->Health->StatDisplay = defaultHero->Health->StatDisplay;
        hero->stats.stamina.StatDisplay = defaultHero->stats.stamina.StatDisplay;
    }

    // One offered panel is enough. On foot the two buttons exclude each other: with an empty list
    // Transformation is off and GetInButton on.
    const bool transformable = !helper.TransformationControlsPanels.empty();
    const std::string ground = std::string(CharacterControls) + "OnGroundControls/";
    if (sky::SceneObject* o = UnderInterface(UIGO, ground + "Transformation")) o->SetActive(transformable);
    if (sky::SceneObject* o = UnderInterface(UIGO, ground + "GetInButton")) o->SetActive(!transformable);

    ControlsPanelManager* panels = ControlsPanelManager::Instance();
    if (!panels) return;
    const auto& offered = helper.TransformationControlsPanels;
    for (ControlsType type : allControlsPanels) {
        sky::Transform* panel = panels->GetControlPanel(type);
        if (!panel) continue;
        // A body offering a single panel type shows Transformation on that panel only, yet
        // GetOutButton disappears from every panel found, because it depends on transformable
        // alone.
        const bool offers = transformable && std::find(offered.begin(), offered.end(), type) != offered.end();
        if (sky::SceneObject* o = panel->sceneObject()->FindChild("Transformation")) o->SetActive(offers);
        if (sky::SceneObject* o = panel->sceneObject()->FindChild("GetOutButton"))
            o->SetActive(!transformable);
    }
}
