/*
 * Runs the game screen: pausing, the result panels, saving a win, the exit dialog and the
 * readouts. Awake resumes the game and binds the button handlers. Complete accepts one result per
 * scene, pauses, opens the matching panel and, for a win, hands the stars to StoreWin. Leaving
 * goes through a confirmation dialog whose callback loads the menu.
 */
#include "frontend/UIGame.h"

#include "foundation/Constants.h"
#include "foundation/GameplayUtils.h"
#include "foundation/LevelsProfile.h"
#include "foundation/MApplication.h"
#include "frontend/UniversalYesNoPanel.h"
#include "frontend/WinnerStarsController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"

#include <fmt/format.h>

namespace Game::UI {

namespace {
// How long the main thread holds after the exit-to-menu event, before the menu loads.
constexpr int ExitHoldMilliseconds = 500;
} // namespace

void UIGame::Awake() {
    // A scene change made while paused must not carry the pause into this scene.
    GameplayUtils::ResumeGame();
    _isCompleted = false;
    s_instance.Set(this);
    SetHandler("Pause", [this] { Pause(); });
    SetHandler("Resume", [this] { Resume(); });
    SetHandler("ExitInMenu", [this] { ExitInMenu(); });
}

void UIGame::OnDestroy() {
    s_instance.Unregister(this);
}

void UIGame::Update() {
    if (sky::Input::GetKeyDown(ScreenshotKey)) GameplayUtils::PerformScreenshot(HDScreenshots ? 2 : 1);
    if (sky::Input::GetKeyDown(PauseKey)) sky::Application::Break();
}

void UIGame::Pause() {
    // Listeners of this event run before the game is paused.
    OnPausePanelOpen.Invoke();
    GameplayUtils::PauseGame();
}

void UIGame::Resume() {
    GameplayUtils::ResumeGame();
}

void UIGame::Complete(bool won, int starsCount) {
    // The first result stands: a loss reported after a win, or the reverse, is ignored until Awake
    // clears the flag.
    if (_isCompleted) return;
    _isCompleted = true;
    GameplayUtils::PauseGame();

    sky::SceneObject* panel = won ? WinPanel.Get() : LoosePanel.Get();
    // A missing manager or panel is only logged. A win is still stored below, so progress does not
    // depend on the panel opening.
    if (PanelManager && panel)
        PanelManager->OpenPanel(panel);
    else
        sky::Log::Error(std::string("UIGame: no panel manager or ") + (won ? "WinPanel" : "LoosePanel"));
    PlayAudioOn(panel);
    if (!won) return;

    if (auto* stars = panel ? panel->GetComponent<WinnerStarsController>() : nullptr)
        stars->SetStarts(starsCount);
    StoreWin(starsCount);
}

void UIGame::StoreWin(int starsCount) {
    const int level = MApplication::CurrentLevel();
    LevelInfo current = LevelsProfile::GetLevelInfo(level);
    // Keeps the best result: two stars on a level that already has three change nothing.
    if (current.StarsCount() < starsCount) {
        current.SetStarsCount(starsCount);
        LevelsProfile::SetLevelInfo(level, current);
    }
    // Written only while the next level is locked. Otherwise replaying this level would reset the
    // stars already earned on the next one to zero.
    if (!LevelsProfile::GetLevelInfo(level + 1).IsAvailable()) {
        LevelInfo next;
        next.SetIsAvailable(true);
        next.SetStarsCount(0);
        LevelsProfile::SetLevelInfo(level + 1, next);
    }
}

void UIGame::PlayAudioOn(sky::SceneObject* panel) {
    if (auto* source = panel ? panel->GetComponent<sky::AudioSource>() : nullptr) source->Play();
}

void UIGame::ExitInMenu() {
    auto* dialog = UniversalYesNoPanel::InstanceFor("UIGame");
    if (!dialog) return;
    // The dialog keeps the callback after this method returns, so it holds a reference that can be
    // tested instead of a bare this.
    sky::Ref<UIGame> self(this);
    dialog->DisplayOffer(std::string("Exit game"), "Are you sure?", [self] {
        // The event is skipped if this object is gone, but the hold and the menu load still
        // happen.
        if (self) self->OnExitInMenu.Invoke();
        sky::Application::BlockMainThread(ExitHoldMilliseconds);
        sky::Engine::Get().LoadScene(sky::EnumName(Constants::Scenes::Menu));
    });
}

void UIGame::SetProgress(float value) {
    if (ProgeressBar) ProgeressBar->SetValue(value);
}

void UIGame::SetHP(float value) {
    if (HpBar) HpBar->SetValue(value);
}

// Each part is reduced by its modulus, so hours are dropped and tenths are cut, not rounded: 1
// hour, 2 minutes and 5.37 seconds gives 02:05.3.
std::string UIGame::TimeText(const DateTime& time) {
    const int64_t ticks = time.utcTicks;
    const auto minutes = ticks / TimeSpan::TicksPerMinute % 60;
    const auto seconds = ticks / TimeSpan::TicksPerSecond % 60;
    const auto tenths = ticks / (TimeSpan::TicksPerSecond / 10) % 10;
    return fmt::format("{:02}:{:02}.{}", minutes, seconds, tenths);
}

void UIGame::SetTime(const DateTime& time) {
    if (Timer) Timer->text = TimeText(time);
}

void UIGame::SetScore(int score) {
    if (Score) Score->text = std::to_string(score);
}

} // namespace Game::UI
