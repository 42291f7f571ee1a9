#pragma once
// The root of the game scene's interface: pause and resume with the pause-panel event, the level result
// (win with stars and the next level unlocked, or lose), exit to the menu after a confirmation, the
// developer keys, and the achievement and quest popups.

#include "foundation/DateTime.h"
#include "foundation/SceneInstance.h"
#include "frontend/MenuPanelManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Game::GlobalComponent {
class AchievmentCompleteViewController;
namespace Qwest {
class QwestCompleteViewController;
}
} // namespace Game::GlobalComponent

namespace Game::UI {

class UIGame : public sky::Component {
public:
    // The registered interface root, or none.
    static UIGame* Instance() { return s_instance.Get(); }
    // A level result was shown since the game scene's root was made.
    static bool IsCompleted() { return _isCompleted; }

    sky::KeyCode ScreenshotKey = sky::KeyCode::Keypad0;
    sky::KeyCode PauseKey = sky::KeyCode::KeypadPeriod;
    sky::Ref<MenuPanelManager> PanelManager;
    sky::Ref<GlobalComponent::AchievmentCompleteViewController> achievmentUI;
    sky::Ref<GlobalComponent::Qwest::QwestCompleteViewController> questCompleteUI;
    sky::Ref<sky::SceneObject> PausePanel;
    sky::Ref<sky::SceneObject> LoosePanel;
    sky::Ref<sky::SceneObject> WinPanel;
    sky::Ref<sky::Text> Timer;
    sky::Ref<sky::Text> Score;
    sky::Ref<sky::Slider> ProgeressBar;
    sky::Ref<sky::Slider> HpBar;
    bool HDScreenshots = false;

    sky::Event<> OnPausePanelOpen;
    sky::Event<> OnExitInMenu;

    // Raises OnPausePanelOpen, then stops game time and mutes the in-game sound.
    void Pause();
    void Resume();
    // The level result, once per game scene: pauses and opens the win or lose panel; a win keeps the best
    // star count of the current level and makes the next one available.
    void Complete(bool won, int starsCount);
    void Win() { Complete(true, 2); }
    void Loose() { Complete(false, 0); }
    // Asks "Exit game" / "Are you sure?"; on Yes raises OnExitInMenu and loads the menu.
    void ExitInMenu();

    void SetProgress(float value);
    void SetHP(float value);
    // "mm:ss.f"
    void SetTime(const DateTime& time);
    void SetScore(int score);
    static std::string TimeText(const DateTime& time);

    // Handlers for buttons: "Pause", "Resume", "ExitInMenu".
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    static void PlayAudioOn(sky::SceneObject* panel);
    void StoreWin(int starsCount);

    static inline bool _isCompleted = false;
    static inline SceneInstance<UIGame> s_instance;
};

} // namespace Game::UI
