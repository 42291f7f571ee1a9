// A fight on the street east of the crossing.

#include "character/EntityManager.h"
#include "character/PlayerInfoManager.h"
#include "city/BaseStatusNPC.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"

#include "PlayFixture.h"
#include <cstdio>

namespace {

TEST_F(PlayTest, Fight) {
    for (BaseStatusNPC* npc : sky::FindObjectsOfType<BaseStatusNPC>()) {
        const sky::Vector3 p = npc->transform().position();
        if (sky::Vec3::Distance(p, {87, 0, -13}) < 20) std::printf("npc %s at %f %f %f faction %d hp %f xp %f\n", npc->sceneObject()->name().c_str(), p.x, p.y, p.z, (int)npc->Faction, npc->Health->Current, npc->ExperienceForAKill);
    }
    StartAt({87, 0, -3}, 180);
    Tap("WeaponButton");
    std::printf("panel %d\n", Widget("Slot2") != nullptr);
    Tap("Slot2");
    Seconds(0.5f);
    auto* wc = hero->GetComponent<WeaponController>();
    BaseStatusNPC* guard = nullptr;
    for (BaseStatusNPC* npc : sky::FindObjectsOfType<BaseStatusNPC>()) if (sky::Vec3::Distance(npc->transform().position(), {87, 0, -13}) < 1) guard = npc;
    int kills = 0; HitEntity* victim = nullptr;
    struct L { int* k; HitEntity** v; void On(HitEntity* e) { ++*k; *v = e; } } l{&kills, &victim};
    EntityManager::Instance().PlayerKillEvent.Add(&l, &L::On);
    const int xp = PlayerInfoManager::Experience();
    std::printf("aim %d\n", AimAt(guard->transform().position() + sky::Vector3(0, 1.2f, 0)));
    auto* gun = dynamic_cast<RangedWeapon*>(wc->CurrentWeapon());
    std::printf("ammo %d reserve %d\n", gun->AmmoInCartridgeCount(), gun->AmmoCount());
    { auto* tm = TargetManager::Instance(); const sky::Vector3 c = tm->CurrCrosshairPosition(); const auto& r = tm->CastWithRay(hero, CameraManager::Instance()->ViewCamera->ScreenPointToRay(c), 100);
      std::printf("crosshair %f %f rope %f %f -> %s at %f %f %f\n", c.x, c.y, tm->RopeAimPosition().x, tm->RopeAimPosition().y, r.TargetObject.Get() ? r.TargetObject.Get()->name().c_str() : "none", r.HitPosition.x, r.HitPosition.y, r.HitPosition.z); }
    { sky::Vector3 d; const auto& r = TargetManager::Instance()->ShootFromCamera(hero, sky::Vec3::zero, d, 0, nullptr, true);
      std::printf("shot dir %f %f %f -> %s at %f %f %f\n", d.x, d.y, d.z, r.TargetObject.Get() ? r.TargetObject.Get()->name().c_str() : "none", r.HitPosition.x, r.HitPosition.y, r.HitPosition.z); }
    Press("AimButton");
    for (int i = 0; i < 40; ++i) { Seconds(0.25f); std::printf("guard hp %f dead %d ammo %d total %d hero hp %f state %d\n", guard->Health->Current, guard->Dead, gun->AmmoInCartridgeCount(), gun->AmmoCount(), hero->Health->Current, (int)gun->GetRangedAttackState()); if (guard->Dead) break; AimAt(guard->transform().position() + sky::Vector3(0, 1.2f, 0)); }
    Lift();
    std::printf("kills %d victim %d xp %d -> %d\n", kills, victim == guard, xp, PlayerInfoManager::Experience());
    EntityManager::Instance().PlayerKillEvent.Remove(&l, &L::On);
    std::printf("weapon %s\n", wc->CurrentWeapon() ? wc->CurrentWeapon()->sceneObject()->name().c_str() : "none");
}

} // namespace
