/*
 * Holds the state of a metro ride and leads it from boarding to arrival. GetInMetro has the
 * current station play its boarding, whose end calls OnBoarded to ease the police, enlarge the map
 * and open the panel. SetTerminus then stores the destination, and TakeTheSubway hands over to
 * that station, which becomes the current one. InMetro spans the whole ride and blocks a second
 * boarding; the stations clear it. Separately, a slowed-down update hides the boarding button once
 * the hero is far from the current station.
 */
#include "quests/MetroManager.h"

#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "city/FactionsManager.h"
#include "foundation/GameplayUtils.h"
#include "frontend/MiniMap.h"
#include "frontend/UIGame.h"
#include "platform/core/Math.h"
#include "quests/Metro.h"
#include "quests/MetroPanel.h"

#include <algorithm>

namespace Game::GlobalComponent {

MetroManager& MetroManager::Instance() {
    return instance.Require("Metro Manager not find");
}

void MetroManager::Awake() {
    instance.Register(this);
    SetHandler("GetInMetro", [this] { GetInMetro(); });
    SetHandler("TakeTheSubway", [this] { TakeTheSubway(); });
    SetHandler("ExitMetro", [this] { ExitMetro(); });
}

void MetroManager::OnDestroy() {
    instance.Unregister(this);
}

void MetroManager::Start() {
    slowUpdate = std::make_unique<SlowUpdateProc>([this] { CheckDistance(); }, SlowUpdateProcTime);
}

void MetroManager::FixedUpdate() {
    if (slowUpdate) slowUpdate->ProceedOnFixedUpdate();
}

// Only ever hides the button; showing it is not done here. The authored button and player come
// first, with the interactions manager's button and the current hero as fallbacks.
void MetroManager::CheckDistance() {
    sky::SceneObject* button = getInButton.Get();
    if (!button) {
        const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
        button = interactions ? interactions->GetInMetroButton.Get() : nullptr;
    }
    const Metro* metro = CurrentMetro.Get();
    if (!button || !metro) return;
    const sky::SceneObject* hero = player.Get();
    if (!hero)
        if (const PlayerManager* players = PlayerManager::Find())
            if (const ::Player* current = players->Hero()) hero = current->sceneObject();
    if (!hero) return;
    if (sky::Vec3::Distance(hero->transform().position(), metro->transform().position()) >
        DistanceToDisableButton)
        button->SetActive(false);
}

void MetroManager::RegisterMetro(Metro* metro) {
    if (!metro) return;
    // A station that registers again is skipped, so Metros holds it once.
    const bool known =
        std::any_of(Metros.begin(), Metros.end(), [&](const auto& m) { return m.Get() == metro; });
    if (!known) Metros.emplace_back(metro);
}

void MetroManager::GetInMetro() {
    Metro* metro = CurrentMetro.Get();
    if (InMetro || !metro) return;
    metro->EnterInMetro([self = sky::Ref<MetroManager>(this)] {
        if (MetroManager* manager = self.Get()) manager->OnBoarded();
    });
    // Set after the call, so at a station without a boarding cutscene OnBoarded has already run
    // while InMetro was still false; it must not rely on the flag.
    InMetro = true;
}

void MetroManager::OnBoarded() {
    LostCopsAttention();
    if (MiniMap* map = MiniMap::Instance()) map->ChangeMapSize(true);
    if (::Game::GlobalComponent::MetroPanel* panel = MetroPanel.Get()) panel->Open();
}

void MetroManager::LostCopsAttention() {
    FactionsManager* factions = FactionsManager::Find();
    if (!factions) return;
    const int stars = factions->WantedStars();
    // Acts from one star up to and including MaxCopStarsToLostAttention; a higher wanted level is
    // left as it is. Within the range the police relation is changed by AttentionEasingStep twice.
    if (stars < 1 || stars > MaxCopStarsToLostAttention) return;
    for (int i = 0; i < 2; ++i)
        factions->ChangePlayerRelations(Faction::Police, AttentionEasingStep);
}

void MetroManager::SetTerminus(Metro* metro) {
    TerminusMetro = metro;
}

void MetroManager::TakeTheSubway() {
    if (!CurrentMetro || !TerminusMetro) return;
    // The game is resumed before the arrival, so the exit cutscene starts with the game running.
    // Without a UIGame the game is resumed directly.
    if (UI::UIGame* ui = UI::UIGame::Instance())
        ui->Resume();
    else
        GameplayUtils::ResumeGame();
    TerminusMetro->ExitFromMetro();
}

// Leaves at the station where the hero boarded, so no terminus is needed, and one already chosen
// is dropped by ExitFromMetro.
void MetroManager::ExitMetro() {
    if (Metro* metro = CurrentMetro.Get()) metro->ExitFromMetro();
}

} // namespace Game::GlobalComponent
