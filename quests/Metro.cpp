/*
 * Plays a station's part in a metro ride, while the state of the ride (current station, terminus,
 * InMetro) stays in MetroManager. The trigger asks the manager to board, and the manager calls
 * EnterInMetro with a callback to run once boarding is done. A ride ends in ExitFromMetro on the
 * station of arrival, which moves the hero first and clears InMetro after the exit cutscene, or at
 * once without one.
 */
#include "quests/Metro.h"

#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "frontend/AdsManager.h"
#include "frontend/MetroMarkForMiniMap.h"
#include "platform/physics/Collider.h"
#include "quests/Cutscene.h"
#include "quests/MetroManager.h"

namespace Game::GlobalComponent {

void Metro::Start() {
    MetroManager::Instance().RegisterMetro(this);
    if (!MetroMark) MetroMark = GetComponentInChildren<::MetroMarkForMiniMap>(true);
}

void Metro::OnTriggerEnter(sky::Collider* other) {
    if (!other) return;
    const ::Player* hero = other->sceneObject()->GetComponentInParent<::Player>();
    const PlayerManager* players = PlayerManager::Find();
    if (!hero || (players && players->Hero() != hero)) return;
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    if (hero->IsFlying() || (interactions && interactions->inVehicle)) return;
    // With the station at y = 10, a hero at 7.5 gives -2.5 and boards, while one at 8.5 gives -1.5
    // and is still too high.
    if (hero->transform().position().y - transform().position().y < MetroHight)
        MetroManager::Instance().GetInMetro();
}

void Metro::EnterInMetro(Callback callback) {
    MetroManager& manager = MetroManager::Instance();
    manager.CurrentMetro = this;
    CutsceneManager* cutscene = MainEnterCutsceneManager.Get();
    if (!cutscene) {
        // A station without a boarding sequence boards at once.
        if (callback) callback();
        return;
    }
    // The second callback serves an end without boarding: it clears InMetro, so that GetInMetro
    // can board again.
    cutscene->Init(std::move(callback), [self = sky::Ref<Metro>(this)] {
        if (Metro* metro = self.Get()) metro->ExitMetroCallback();
    });
}

void Metro::ExitMetroCallback() {
    if (MetroManager::InstanceExists()) MetroManager::Instance().InMetro = false;
}

void Metro::ExitFromMetro() {
    AdsManager::ShowFullscreenAd();
    MetroManager& manager = MetroManager::Instance();
    // The next ride starts from here, and with the terminus cleared TakeTheSubway does nothing
    // until another is chosen.
    manager.CurrentMetro = this;
    manager.TerminusMetro = nullptr;
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find())
        if (const sky::SceneObject* exit = EnterPoint.Get())
            interactions->TeleportPlayerToPosition(exit->transform());
    auto leave = [self = sky::Ref<Metro>(this)] {
        if (Metro* metro = self.Get()) metro->ExitMetroCallback();
    };
    // The hero is already at the exit, so either way the cutscene ends must clear InMetro.
    if (CutsceneManager* cutscene = MainExitCutsceneManager.Get())
        cutscene->Init(leave, leave);
    else
        leave();
}

} // namespace Game::GlobalComponent
