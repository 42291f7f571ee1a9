/*
 * Carries the hero's death from the moment it is reported until he is back in the world and the
 * death has been passed on. OnPlayerDie admits one death at a time and starts DeathRoutine, which
 * fades to black, clears the enemies, picks the respawn, revives the hero, plays the message and
 * settles the price. The steps share currentRessurectInfo: ChangeRessurectInfo fills it,
 * RessurectPlayer uses up the point and the weapon flag, and PayRessurectCost uses up the cost, so
 * they have to run in that order. The flags deadEventTriggered, routineRunning and deathPending
 * decide what happens to a death that arrives in the middle.
 */
#include "character/PlayerDieManager.h"

#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "character/Player.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "city/FactionsManager.h"
#include "city/GameEvent.h"
#include "controls/Controls.h"
#include "foundation/DontGoThroughThings.h"
#include "foundation/SceneLookup.h"
#include "foundation/SectorManager.h"
#include "frontend/HelpfullAdsManager.h"
#include "frontend/InGameLogManager.h"
#include "frontend/MenuPanelManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "quests/GameEventManager.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

// Length of the UTF-8 character that starts at `i`.
size_t CharLength(const std::string& s, size_t i) {
    // Bytes of the form 10xxxxxx continue a character, which is what the mask tests. For "é" (0xC3
    // 0xA9) the second byte matches and the result is 2. The result is at least 1, so a loop that
    // advances by it always ends.
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

} // namespace

PlayerDieManager* PlayerDieManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

// Null without a player manager; callers check for that.
HitEntity* PlayerDieManager::player() const {
    PlayerManager* pm = PlayerManager::Find();
    return pm ? pm->Player() : nullptr;
}

// ---------------------------------------------------------------- small operations

void PlayerDieManager::ActivButton(bool activ) {
    for (const sky::Ref<sky::SceneObject>& b : buttons)
        if (sky::SceneObject* o = b.Get()) o->SetActive(activ);
}

float PlayerDieManager::Black() const {
    const sky::Image* screen = Links.BlackScreen.Get();
    return screen ? screen->color.a : 0.0f;
}

void PlayerDieManager::SetBlack(float alpha) {
    if (sky::Image* screen = Links.BlackScreen.Get()) screen->color.a = alpha;
}

void PlayerDieManager::ResetPanel() {
    SetBlack(0.0f);
    if (sky::Text* text = Links.DeadMessageText.Get()) text->text.clear();
}

std::string PlayerDieManager::GetSpecificRagdoll(DamageType lastDamageType) const {
    for (const RagdolChanger& c : RagdolChangers)
        if (c.LastHitDamageType == lastDamageType) return c.ChangedRagdoll;
    return {};
}

// ---------------------------------------------------------------- respawn

void PlayerDieManager::ChangeRessurectInfo() {
    // The info is reset first, so nothing is left from an earlier death. Water is tested before
    // the killer: a hero who drowns goes to a port at the hospital's price even if a policeman was
    // the last to hit him.
    HitEntity* hero = player();
    RessurectInfo& info = currentRessurectInfo;
    info = RessurectInfo{};
    if (!hero) return;
    if (hero->LastDamageType == DamageType::Water) {
        info.RessurectCost = HospitalRessurectCost;
        info.WeaponLost = LostWeaponAfterDead;
        // The nearest port; the first one on ties. No port at all leaves the point unset.
        const sky::Vector3 at = hero->transform().position();
        // This start value is not compared until a point is set, as the first live port is taken
        // at any distance. With ports at 80, 30 and 30 the second one replaces the first and the
        // third does not replace the second, because the test is strict.
        float best = 0.0f;
        for (const sky::Ref<sky::SceneObject>& port : Ports) {
            sky::SceneObject* p = port.Get();
            if (!p) continue;
            const float d = sky::Vec3::Distance(p->transform().position(), at);
            if (!info.RessurectTransform || d < best) {
                info.RessurectTransform = p;
                best = d;
            }
        }
        return;
    }
    // Null when no one is recorded as the last to hit him; the hospital below then applies, and
    // the weapon is kept.
    HitEntity* killer = hero->LastHitOwner.Get();
    if (killer && killer->Faction == Faction::Police) {
        info.WeaponLost = LostWeaponAfterDead;
        info.RessurectTransform = PoliceRessurectPoint;
        info.RessurectCost = PoliceRessurectCost;
        return;
    }
    info.RessurectTransform = HospitalRessurectPoint;
    info.RessurectCost = HospitalRessurectCost;
}

void PlayerDieManager::RessurectPlayer() {
    HitEntity* hero = player();
    if (!hero) return;
    hero->Resurrect(true);
    RessurectInfo& info = currentRessurectInfo;
    // The flag is cleared once used, so another call does not take a second weapon.
    if (info.WeaponLost) {
        if (auto* p = dynamic_cast<Player*>(hero)) p->LostCurrentWeapon();
        info.WeaponLost = false;
    }
    // Reached when no port is left or the chosen point was not assigned. If the hospital point is
    // unset too, the hero is revived where he lies.
    if (!info.RessurectTransform) {
        sky::Log::Error("Variable RessurectTransform is not assigned.");
        info.RessurectTransform = HospitalRessurectPoint;
    }
    if (sky::SceneObject* point = info.RessurectTransform.Get()) {
        // The jump to the respawn point is no movement for the tunnelling guard.
        if (auto* guard = hero->GetComponent<DontGoThroughThings>())
            guard->SetPrevPostion(point->transform().position());
        hero->transform().SetPositionAndRotation(point->transform().position(),
                                                 point->transform().rotation());
    }
    info.RessurectTransform = nullptr;
    PlayerResurrectEvent.Invoke(sky::Time::time());
}

void PlayerDieManager::PayRessurectCost(bool answer) {
    // A reference, so the reset at the end clears the stored price and a second call charges
    // nothing. An answer of true waives the price. With false and a cost of 500 the money changes
    // by -500 without the VIP bonus; a hero with 300 ends at 0, because the counter is clamped.
    int& cost = currentRessurectInfo.RessurectCost;
    if (!answer && cost != 0) {
        if (PlayerInfoManager* counters = PlayerInfoManager::Instance())
            counters->ChangeInfoValue(PlayerInfoType::Money, -cost, false);
        if (InGameLogManager* log = InGameLogManager::Find())
            log->RegisterNewMessage(MessageType::NegativeMoney, std::to_string(-cost));
    }
    cost = 0;
}

DethType PlayerDieManager::DeathKind() {
    // The seated mark outranks the damage type and is used up by the reading, so a second call for
    // the same death can give another answer. Call it once per death.
    if (dieInCar) {
        dieInCar = false;
        return DethType::CarAccident;
    }
    HitEntity* hero = player();
    switch (hero ? hero->LastDamageType : DamageType::Instant) {
    case DamageType::Water:
        return DethType::Drowing;
    case DamageType::Explosion:
        return DethType::Explosion;
    case DamageType::Collision:
        return DethType::Falling;
    case DamageType::Bullet:
        return DethType::Shooting;
    default:
        return DethType::None;
    }
}

// ---------------------------------------------------------------- the death routine

void PlayerDieManager::OnPlayerDie() {
    // The hero is standing again before the routine ends, so he may die again meanwhile: that death
    // waits for the routine to end instead of being lost.
    if (routineRunning) {
        deathPending = true;
        return;
    }
    // Stops a PlayerDiedEvent listener that reports the death again, since routineRunning is not
    // yet set while the event is sent.
    if (deadEventTriggered) return;
    deadEventTriggered = true;
    ResetPanel();
    PlayerDiedEvent.Invoke(sky::Time::time());
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find())
        interactions->SwitchInOutVehicleButtons(false, false, false);
    if (FactionsManager* factions = FactionsManager::Find()) {
        factions->ChangePlayerRelations(Faction::Police, Relations::Neutral);
        factions->ChangeFriendlyFactionsRelation(Faction::Police, Relations::Neutral);
    }
    routineRunning = true;
    // Both flags are taken back if the routine cannot start; otherwise every later death would be
    // marked as pending and never handled.
    if (!StartRoutine(DeathRoutine())) {
        routineRunning = false;
        deadEventTriggered = false;
    }
}

sky::Routine PlayerDieManager::DeathRoutine() {
    MenuPanelManager* menu = Links.MenuManager.Get();
    // Remembered before the death panel opens, so the same panel can be restored at the end.
    const sky::Ref<sky::SceneObject> reopen = menu ? menu->GetCurrentPanel() : nullptr;
    if (menu && Links.DeadPanel) menu->OpenPanel(Links.DeadPanel.Get());

    // One step per frame: with the default speed of 0.1 and level of 1 the fade takes about ten
    // frames. The link is tested as well because Black() reads 0 without a screen and the loop
    // would never end.
    while (Links.BlackScreen && Black() < BlackScreenLevel) {
        SetBlack(Black() + FadeSpeed);
        co_await sky::Wait::Frame();
    }

    // Has to come before RessurectPlayer, which moves the hero: the circle is meant for the place
    // where he died.
    if (HitEntity* hero = player())
        EntityManager::Instance().ReturnToPoolAllEnemiesAroundPoint(hero->transform().position(),
                                                                    ClearAroundRadius);
    if (SectorManager::HasInstance()) SectorManager::Instance().PlayerDieEvent();
    // Reads the last damage, the last attacker and the place of death, so it runs while the hero
    // is still lying there.
    ChangeRessurectInfo();
    RessurectPlayer();

    // The message is typed and erased in real time, so it runs on while the game is paused.
    sky::Text* text = Links.DeadMessageText.Get();
    // Grows the text by whole characters, never by half of one: for "Aé", three bytes long, i goes
    // 0, 1, 3.
    for (size_t i = 0; i < DeadMessage.size();) {
        i += CharLength(DeadMessage, i);
        if (text) text->text = DeadMessage.substr(0, i);
        co_await sky::Wait::RealSeconds(TextTypingDelay);
    }
    co_await sky::Wait::RealSeconds(WaitingTime);
    for (size_t n = DeadMessage.size(); n > 0;) {
        // Steps back to the first byte of the last character. For "Aé" n goes from 3 over the
        // continuation byte at 2 to 1, which leaves "A", and then to 0.
        do
            --n;
        while (n > 0 && (static_cast<unsigned char>(DeadMessage[n]) & 0xC0) == 0x80);
        if (text) text->text = DeadMessage.substr(0, n);
        co_await sky::Wait::RealSeconds(TextTypingDelay * 0.5f);
    }

    // Help is offered only to a hero who can pay at least half: a cost of 500 needs 250 in money.
    // Below that, or without the offer manager, the price is charged at once. A cost of 0 also
    // goes straight to PayRessurectCost, which then does nothing.
    const int cost = currentRessurectInfo.RessurectCost;
    HelpfullAdsManager* help =
        cost > 0 && PlayerInfoManager::Money() >= cost / 2 ? HelpfullAdsManager::Instance() : nullptr;
    if (help)
        help->OfferAssistance(HelpfullAdsType::Ressurect,
                              [self = sky::Ref<PlayerDieManager>(this)](bool answer) {
                                  // The routine does not wait for the answer, so the manager may
                                  // be gone by then; the reference is tested first.
                                  if (self) self->PayRessurectCost(answer);
                              });
    else
        PayRessurectCost(false);

    // From here DeadEventTriggered() is false while Running() stays true, so a new death is still
    // queued by OnPlayerDie and not started on top of this routine.
    deadEventTriggered = false;
    while (Links.BlackScreen && Black() > 0.0f) {
        // Twice as fast as the fade in, and held at 0 so the alpha never goes negative.
        SetBlack(std::max(Black() - 2.0f * FadeSpeed, 0.0f));
        co_await sky::Wait::Frame();
    }
    if (menu && reopen) menu->OpenPanel(reopen.Get());
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    co_await sky::Wait::Seconds(DeadEventDelay);

    if (OnPlayerDieEvent) OnPlayerDieEvent->Raise();
    routineRunning = false;
    // The pending mark is copied and cleared before the report, so the restart below begins with
    // clean flags.
    const bool again = deathPending;
    deathPending = false;
    // An exception from a quest's handler is logged here; if it left the routine, the pending
    // death below would be lost.
    try {
        GameEventManager::Instance().Event().PlayerDeadEvent(DeathKind());
    } catch (const std::exception& e) {
        sky::Log::Exception(e.what());
    }
    if (again) OnPlayerDie();
}
