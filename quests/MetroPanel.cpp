/*
 * Freezes the game while the metro map is enabled, enlarges the station marks and animates the
 * chosen destination. Open only asks the menu manager to open the panel; the pause and the mark
 * sizes are applied in OnEnable and taken back in OnDisable. The current station and the
 * destination are read from the metro manager. CheckSelected therefore has to run again after
 * either changes, while Pulse notices a new destination by itself on an Update.
 */
#include "quests/MetroPanel.h"

#include "character/Player.h"
#include "character/PlayerManager.h"
#include "foundation/GameplayUtils.h"
#include "frontend/MenuPanelManager.h"
#include "frontend/MetroMarkForMiniMap.h"
#include "frontend/MiniMap.h"
#include "frontend/UIGame.h"
#include "platform/core/Time.h"
#include "quests/Metro.h"
#include "quests/MetroManager.h"

#include <algorithm>

namespace Game::GlobalComponent {

namespace {

::MetroMarkForMiniMap* MarkOf(const Metro* metro) {
    return metro ? metro->MetroMark.Get() : nullptr;
}

} // namespace

MetroPanel* MetroPanel::Instance() {
    if (MetroPanel* panel = s_instance.Get()) return panel;
    return MetroManager::InstanceExists() ? MetroManager::Instance().MetroPanel.Get() : nullptr;
}

void MetroPanel::Awake() {
    s_instance.Register(this);
}

void MetroPanel::OnDestroy() {
    s_instance.Unregister(this);
}

MetroManager* MetroPanel::Manager() {
    // InstanceExists is asked first because Instance throws while no manager is registered.
    // Callers have to accept null.
    if (!manager && MetroManager::InstanceExists()) manager = &MetroManager::Instance();
    return manager.Get();
}

void MetroPanel::Open() {
    if (!player)
        if (const PlayerManager* players = PlayerManager::Find()) player = players->Hero();
    // Only a hero who was found and is dead blocks the map; without a hero it still opens.
    if (const ::Player* hero = player.Get(); hero && hero->Dead) return;
    if (MenuPanelManager* menu = MenuManager.Get()) menu->OpenPanel(MetroPaneleAnimator.Get());
}

void MetroPanel::OnEnable() {
    if (UI::UIGame* ui = UI::UIGame::Instance())
        ui->Pause();
    else
        GameplayUtils::PauseGame();
    if (MetroManager* metros = Manager())
        for (const auto& metro : metros->Metros)
            if (::MetroMarkForMiniMap* mark = MarkOf(metro.Get())) mark->IconScale = MetroMapMarkScale;
    CheckSelected();
}

void MetroPanel::OnDisable() {
    MetroManager* metros = manager.Get();
    if (!metros) return;
    if (UI::UIGame* ui = UI::UIGame::Instance())
        ui->Resume();
    else
        GameplayUtils::ResumeGame();
    for (const auto& metro : metros->Metros)
        if (::MetroMarkForMiniMap* mark = MarkOf(metro.Get())) {
            mark->IconScale = MetroMapMarkDefaultScale;
            mark->SetIconColor(m_DefaultColor);
        }
    if (MiniMap* map = MiniMap::Instance()) map->ChangeMapSize(false);
}

void MetroPanel::CheckSelected() {
    if (!sceneObject()->activeInHierarchy()) return;
    MetroManager* metros = Manager();
    if (!metros) return;
    for (const auto& ref : metros->Metros) {
        ::MetroMarkForMiniMap* mark = MarkOf(ref.Get());
        if (!mark) continue;
        // The current station is tested first, so a station that is both current and destination
        // is shown as current.
        if (ref.Get() == metros->CurrentMetro.Get())
            mark->SetCurrent();
        else if (ref.Get() == metros->TerminusMetro.Get())
            mark->Select();
        else
            mark->DisableSelected();
    }
}

void MetroPanel::Update() {
    Pulse();
}

void MetroPanel::Pulse() {
    MetroManager* metros = Manager();
    Metro* destination = metros ? metros->TerminusMetro.Get() : nullptr;
    if (!destination) return;
    if (!animatedMetro) animatedMetro = destination;
    // A changed destination costs one update: the old mark returns to its enlarged size, and the
    // next call adopts the new station with the timer at zero, so its pulse starts from the
    // beginning.
    if (animatedMetro.Get() != destination) {
        if (::MetroMarkForMiniMap* previous = MarkOf(animatedMetro.Get()))
            previous->IconScale = MetroMapMarkScale;
        animatedMetro = nullptr;
        timer = 0.0f;
        return;
    }
    ::MetroMarkForMiniMap* mark = MarkOf(destination);
    // The fixed step, not the frame time: the pulse runs while the game is paused.
    const float step = sky::Time::fixedDeltaTime();
    timer += step;
    if (mark) {
        // Both shares are fractions of the distance still to go. A step of 0.02 moves the colour
        // 16% and the scale 4% closer; the clamp keeps a large step from overshooting the target.
        const float colorShare = std::clamp(step * 8.0f, 0.0f, 1.0f);
        const float scaleShare = std::clamp(2.0f * step, 0.0f, 1.0f);
        // With the default settings the first second eases towards green and size 80 (40 × 2), and
        // the second one back towards white and 40.
        const bool rising = timer < AnimationSettings.timePerFrame * 0.5f;
        const sky::Color& toColor = rising ? AnimationSettings.StartColor : AnimationSettings.EndColor;
        const float toScale = rising ? MetroMapMarkScale * AnimationSettings.Scale : MetroMapMarkScale;
        mark->SetIconColor(sky::Color::Lerp(mark->IconColor(), toColor, colorShare));
        mark->IconScale += (toScale - mark->IconScale) * scaleShare;
    }
    if (timer > AnimationSettings.timePerFrame) timer = 0.0f;
}

} // namespace Game::GlobalComponent
