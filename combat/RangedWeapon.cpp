/*
 * Carries a gun's shot from the state query to the alarm. An Attack overload goes through
 * PrepareAttack, which asks GetRangedAttackState whether firing is allowed and then stamps the
 * time and pays; the rays are cast through TargetManager, and FinishRay turns a result into
 * damage, trace and alarm. Rounds sit in two places, the cartridge and the reserve, and a reload
 * moves them from one to the other. Init has to come before firing, as it fills in the hero, the
 * ammunition container and the character mask that the other methods read.
 */
#include "combat/RangedWeapon.h"

#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "character/Human.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "character/StatsManager.h"
#include "character/TargetManager.h"
#include "city/BodyPartDamageReciever.h"
#include "city/FactionsManager.h"
#include "combat/AmmoManager.h"
#include "combat/JointAmmoContainer.h"
#include "combat/WeaponManager.h"
#include "frontend/HelpfullAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

namespace {

// The entity a collider stands for: a body part counts as its whole body.
HitEntity* EntityOf(const sky::Collider* collider) {
    // A body part with no body to reroute to stands for itself; a missing collider gives null,
    // which callers have to expect.
    HitEntity* e = collider ? collider->sceneObject()->GetComponent<HitEntity>() : nullptr;
    if (auto* part = dynamic_cast<BodyPartDamageReciever*>(e)) {
        if (HitEntity* body = part->RerouteEntity.Get()) return body;
    }
    return e;
}

} // namespace

void RangedWeapon::Start() {
    Weapon::Start();
    // Radius of the scatter cone at one unit of distance: 45 degrees gives 1.0. GetScatterVector
    // scales its offsets by it, so they fit a direction of unit length.
    m_maxScatterRadius = std::tan(ScatterAngle * sky::Mathf::Deg2Rad);
    if (DebugLog) sky::Log::Info(std::to_string(m_maxScatterRadius));
    if (!Muzzle) {
        if (sky::Transform* child = transform().Find(MuzzleName)) Muzzle = child->sceneObject();
        if (!Muzzle) sky::Log::Error("Can't find Muzzle");
    }
    Archetype = WeaponArchetype::Ranged;
    if (WeaponObjects.empty()) WeaponObjects = {sceneObject()};
}

void RangedWeapon::Init() {
    Weapon::Init();
    // The mask is shared by all guns and looked up once. A layer that isn't found leaves the
    // number at -1 and the mask at 0, since a negative index can't be shifted, and the next Init
    // tries again.
    if (charactetLayerNumber == -1) {
        charactetLayerNumber = sky::LayerMask::NameToLayer("Character");
        characterLayerMask = charactetLayerNumber >= 0 ? 1 << charactetLayerNumber : 0;
    }
    // Null for an owner who isn't a hero; such a gun is not given a container here.
    m_player = dynamic_cast<Player*>(WeaponOwner());
    if (m_player) {
        AmmoManager* ammo = AmmoManager::Instance();
        AmmoContainer = ammo ? ammo->GetContainer(AmmoType) : nullptr;
    }
    // An empty gun is filled at once, with no delay and no start event. For an energy-fed hero the
    // count comes from stamina, so this runs only when he can't afford a shot.
    if (AmmoInCartridgeCount() <= 0) RechargeFinish();
}

void RangedWeapon::DeInit() {
    AmmoChangedEvent.Clear();
    RechargeStartedEvent.Clear();
    // A reload cut short by putting the gun away moves nothing: the cartridge goes back whole below.
    CancelRecharge();
    // Has to follow the cancel: with 7 rounds loaded and 20 in reserve it leaves 0 and 27, and a
    // reload still running could fill the cartridge again afterwards.
    Discharge();
    Weapon::DeInit();
}

int RangedWeapon::Reserve() const {
    if (const JointAmmoContainer* c = AmmoContainer.Get()) return c->GetAmmoCount();
    return AmmoOutOfCartridgeCount;
}

// A negative amount takes rounds out; RechargeFinish uses it that way. No lower bound is kept
// here.
void RangedWeapon::AddToReserve(int amount) {
    if (JointAmmoContainer* c = AmmoContainer.Get())
        c->ammoCount = c->GetAmmoCount() + amount;
    else
        AmmoOutOfCartridgeCount += amount;
}

CharacterStat* RangedWeapon::HeroStamina() {
    return Player::CurrentStamina();
}

// An energy-fed hero's count is the number of whole shots his stamina pays for: 25 stamina at a
// cost of 10 gives 2. Without a stamina stat it is 0, so the gun can't fire.
int RangedWeapon::AmmoInCartridgeCount() const {
    if (m_player && EnergyCost > 0.0f) {
        const CharacterStat* stamina = HeroStamina();
        return stamina ? static_cast<int>(stamina->Current / EnergyCost) : 0;
    }
    return ammoInCartridgeCount;
}

std::string RangedWeapon::AmmoCountText() const {
    if (IsFiniteAmmo) return std::to_string(ammoInCartridgeCount) + " / " + std::to_string(Reserve());
    return std::to_string(ammoInCartridgeCount);
}

bool RangedWeapon::IsDefaultHeroWeapon() const {
    const PlayerManager* players = PlayerManager::Find();
    return m_player && players && players->DefaulPlayer() == m_player.Get();
}

// Only finite ammunition is given back; an endless gun just drops its cartridge. The container is
// saved only for the default hero and for guns that don't run on energy.
void RangedWeapon::Discharge() {
    if (IsFiniteAmmo) {
        AddToReserve(ammoInCartridgeCount);
        if (IsDefaultHeroWeapon() && EnergyCost <= 0.0f && AmmoContainer) AmmoContainer->SaveAmmo();
    }
    ammoInCartridgeCount = 0;
}

sky::Transform* RangedWeapon::MuzzleTransform() const {
    sky::SceneObject* m = Muzzle.Get();
    return m ? &m->transform() : nullptr;
}

// A hero is probed along the camera ray through the crosshair, other owners from the muzzle along
// the way they face. The second path also serves a hero when the camera or the crosshair is
// missing. The ray tests the character layer alone, so walls play no part in the answer.
bool RangedWeapon::FriendInTheWay(bool fromCamera, bool humanOnly) const {
    HitEntity* owner = WeaponOwner();
    if (!owner) return false;
    Vector3 origin, direction;
    const sky::Camera* camera = fromCamera ? sky::Camera::main() : nullptr;
    const TargetManager* aiming = TargetManager::Instance();
    const sky::RectTransform* start = aiming ? aiming->CrosshairStart.Get() : nullptr;
    if (camera && start) {
        const sky::Ray ray = camera->ScreenPointToRay(start->position());
        origin = ray.origin;
        direction = ray.direction;
    } else {
        const sky::Transform* muzzle = MuzzleTransform();
        origin = muzzle ? muzzle->position() : transform().position();
        direction = owner->transform().forward();
    }
    std::array<sky::RaycastHit, 8> hits;
    const int n = sky::Physics::RaycastNonAlloc(origin, direction, hits, AttackDistance, characterLayerMask);
    for (int i = 0; i < n; ++i) {
        HitEntity* e = EntityOf(hits[static_cast<size_t>(i)].collider);
        // The shooter's own body never stands in his way: look past it.
        if (e == owner) continue;
        // The first entry that isn't the shooter settles the answer. Something that is no entity,
        // or no human when only humans count, means no friend is in the way, and later entries
        // aren't looked at.
        if (!e || (humanOnly && !dynamic_cast<Human*>(e))) return false;
        return FactionsManager::RelationsOrNeutral(e->Faction, owner->Faction) == Relations::Friendly;
    }
    return false;
}

// The order of the checks sets their priority: a friend in the way outranks the cooldown, which
// outranks a reload. The query isn't passive, since an empty gun starts its reload here, and the
// time stamped first keeps a big gun's model visible in Update.
RangedAttackState RangedWeapon::GetRangedAttackState() {
    LastGetStateTime = sky::Time::time();
    if (FriendInTheWay(m_player != nullptr, false)) return RangedAttackState::ShootInFriendly;
    if (IsOnCooldown()) return RangedAttackState::Idle;
    if (IsRecharging) return RangedAttackState::Recharge;
    if (AmmoInCartridgeCount() > 0) return RangedAttackState::Shoot;
    // IsRecharging is read again afterwards because the call may have started a reload, or even
    // completed one if there is no delay. In that case this query still answers Idle and the next
    // one can shoot.
    CheckRecharge();
    return IsRecharging && EnergyCost == 0.0f ? RangedAttackState::Recharge : RangedAttackState::Idle;
}

void RangedWeapon::CheckRecharge() {
    // A reload needs three things: none already running, something to load, and room in the
    // cartridge.
    if (!IsRecharging && (Reserve() > 0 || !IsFiniteAmmo) && ammoInCartridgeCount < AmmoCartridgeCapacity)
        RechargeCall();
    // Tested after the reload call, because an instant reload may just have taken the last rounds.
    // Help is offered only when the hero carries this very gun.
    if (Reserve() <= 0 && IsFiniteAmmo) {
        const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
        const auto* hero = interactions ? dynamic_cast<const Player*>(interactions->Player()) : nullptr;
        if (hero && hero->CheckIsPlayerWeapon(this)) OfferAmmoHelp();
    }
}

void RangedWeapon::OfferAmmoHelp() const {
    // The manager itself shows at most one offer a minute, however often this asks.
    if (HelpfullAdsManager* help = HelpfullAdsManager::Instance())
        help->OfferAssistance(EnergyCost != 0.0f ? HelpfullAdsType::Stamina : HelpfullAdsType::Ammo, {});
}

void RangedWeapon::RechargeCall() {
    // No wait to sit through, or no live object to wait on: the reload is done at once.
    if (RechargeDelay <= 0.0f || !sceneObject()->activeInHierarchy()) {
        RechargeStart();
        RechargeFinish();
        return;
    }
    // At most one routine may be pending; a second one would finish the reload twice.
    StopRoutine(rechargeRoutine);
    rechargeRoutine = StartRoutine(RechargeRoutine());
}

sky::Routine RangedWeapon::RechargeRoutine() {
    RechargeStart();
    co_await sky::Wait::Seconds(RechargeDelay);
    // Dropped before finishing, because a listener of the finish events may start a new reload,
    // and clearing the handle later would lose the new one.
    rechargeRoutine = {};
    RechargeFinish();
}

void RangedWeapon::RechargeStart() {
    IsRecharging = true;
    rechargeStartTime = sky::Time::time();
    RechargeStartedEvent.Invoke(this);
    if (BigGun) ShowModels(true);
}

// Moves no more than the free room and the reserve allow: capacity 30, 12 loaded and 10 in reserve
// moves 10, leaving 22 and 0. A negative reserve moves nothing. With a reserve of zero or more, a
// cartridge above capacity gives its excess back, as the moved amount turns negative. Rounds
// change place here and not at the start, so a cancelled reload has nothing to undo.
void RangedWeapon::RechargeFinish() {
    IsRecharging = false;
    if (IsFiniteAmmo) {
        const int n = Reserve();
        const int moved = n < 0 ? 0 : std::min(AmmoCartridgeCapacity - ammoInCartridgeCount, n);
        ammoInCartridgeCount += moved;
        AddToReserve(-moved);
    } else {
        ammoInCartridgeCount = AmmoCartridgeCapacity;
    }
    AmmoChangedEvent.Invoke(this);
    RechargeSuccessfullEvent.Invoke(this);
    if (IsDefaultHeroWeapon() && EnergyCost <= 0.0f && AmmoContainer) AmmoContainer->SaveAmmo();
}

void RangedWeapon::CancelRecharge() {
    if (!IsRecharging) return;
    StopRoutine(rechargeRoutine);
    rechargeRoutine = {};
    IsRecharging = false;
}

// Meaningful only during a timed reload: 0.5 seconds into a 2 second delay gives 0.25. The result
// isn't clamped and keeps growing once the reload is over.
float RangedWeapon::GetRechargeStatus() const {
    return (sky::Time::time() - rechargeStartTime) / RechargeDelay;
}

bool RangedWeapon::PrepareAttack() {
    // The query is virtual, so the variants bring their own rules, such as the minigun's spin-up,
    // into every attack.
    if (GetRangedAttackState() != RangedAttackState::Shoot) return false;
    lastAttackTime = sky::Time::time();
    // Charged once per shot, however many rays a shotgun then casts.
    ChangeAmmo(-1);
    PerformAttackEvent.Invoke(this);
    return true;
}

// The sign picks the store: zero or less is spent from the cartridge, while a positive amount goes
// to the reserve and waits for a reload. An energy-fed hero pays one EnergyCost whatever the size
// of the amount.
void RangedWeapon::ChangeAmmo(int amount) {
    if (amount <= 0) {
        if (EnergyCost != 0.0f && m_player) {
            if (CharacterStat* stamina = HeroStamina()) stamina->Change(-EnergyCost);
        } else {
            ammoInCartridgeCount += amount;
        }
    } else {
        AddToReserve(amount);
    }
    AmmoChangedEvent.Invoke(this);
}

namespace {

int RaysPerShot(const RangedWeapon& w) {
    if (w.RangedWeaponType != RangedWeaponType::Shotgun) return 1;
    // A negative count becomes 0, which means no rays at all.
    return std::max(w.ShotgunBulletsCount, 0);
}

} // namespace

void RangedWeapon::FinishRay(HitEntity* owner, const CastResult& r, const Vector3& traceDirection) {
    // The shared result is overwritten by the next cast (a hit may make its victim shoot): read it first.
    const Vector3 hitPosition = r.HitPosition;
    const Vector3 hitVector = r.HitVector;
    const sky::Ref<HitEntity> victim = r.HitEntity.Get();
    const float length = r.RayLength;
    // Only an enemy takes damage, but the trace, the record, the event and the alarm below follow
    // a miss as well.
    if (r.TargetType == TargetType::Enemy && victim) {
        InflictDamageEvent.Invoke(this, owner, victim.Get(), hitPosition, hitVector, DefenceIgnorence);
        PlayHitSound(hitPosition);
    }
    MakeShootTrace(traceDirection, length);
    LastHitDirectionVector = traceDirection;
    LastHitPosition = hitPosition;
    AfterAttackEvent.Invoke(this);
    OnShootAlarm(owner, victim.Get());
}

void RangedWeapon::Attack(HitEntity* owner) {
    if (!PrepareAttack()) return;
    TargetManager* aiming = TargetManager::Instance();
    if (!aiming) return;
    const int rays = RaysPerShot(*this);
    for (int i = 0; i < rays; ++i) {
        // Filled in by the camera cast, then used for the trace. Scatter is drawn anew for each
        // ray, which spreads a shotgun's pellets.
        Vector3 direction(0.0f);
        const CastResult& r =
            aiming->ShootFromCamera(owner, GetScatterVector(), direction, AttackDistance, this, true);
        FinishRay(owner, r, direction);
    }
}

void RangedWeapon::Attack(HitEntity* owner, const Vector3& direction) {
    if (!PrepareAttack()) return;
    TargetManager* aiming = TargetManager::Instance();
    if (!aiming) return;
    const int rays = RaysPerShot(*this);
    for (int i = 0; i < rays; ++i) {
        // The offset is added to the direction as given, so its angle depends on that direction's
        // length; a unit vector keeps the configured cone.
        const Vector3 d = direction + GetScatterVector();
        const sky::Transform* muzzle = MuzzleTransform();
        const CastResult& r =
            muzzle ? aiming->ShootFromAt(owner, muzzle->position(), Vec3::Normalized(d), AttackDistance)
                   : aiming->ShootAt(owner, d, AttackDistance);
        // The trace and the record take the direction as it was, scatter added, not normalised.
        FinishRay(owner, r, d);
    }
}

void RangedWeapon::Attack(HitEntity* owner, HitEntity* victim) {
    if (!victim) return;
    const sky::Transform* muzzle = MuzzleTransform();
    if (!muzzle) {
        const Vector3 from = owner ? owner->transform().position() : transform().position();
        Attack(owner, victim->transform().position() - from);
        return;
    }
    // Aimed from the muzzle at the victim's own offset point. It is normalised before scatter is
    // added: a raw vector 20 units long would narrow the cone about twentyfold.
    const Vector3 v = victim->transform().position() + victim->NPCShootVectorOffset() - muzzle->position();
    Attack(owner, Vec3::Normalized(v));
}

void RangedWeapon::MakeShootTrace(const Vector3& direction, float length) {
    if (Tracer.empty()) return;
    WeaponManager* effects = WeaponManager::Instance();
    sky::Transform* muzzle = MuzzleTransform();
    if (effects && muzzle) effects->StartTraceSfx(*muzzle, Tracer, direction, length);
}

Vector3 RangedWeapon::GetScatterVector() {
    if (ScatterAngle == 0.0f) return Vector3(0.0f);
    const float r = sky::Random::value();
    const float theta = sky::Random::Range(0.0f, 360.0f) * sky::Mathf::Deg2Rad;
    // Squaring the random value crowds the shots towards the centre: 0.5 gives a quarter of the
    // full radius, and only values near 1 reach the edge. A hero's stat then scales the result.
    float radius = r * r * m_maxScatterRadius;
    if (m_player) {
        if (const StatsManager* stats = StatsManager::Instance())
            radius *= stats->GetPlayerStat(StatsList::ScatterBullets);
    }
    // The offset lies in the plane of these up and right axes, so an angle of 0 goes right and 90
    // goes up. The owner's axes, then the gun's, stand in for a missing muzzle.
    const sky::Transform* axes = MuzzleTransform();
    if (!axes) axes = WeaponOwner() ? &WeaponOwner()->transform() : &transform();
    return axes->up() * (std::sin(theta) * radius) + axes->right() * (std::cos(theta) * radius);
}

// Only a hero's gun raises the alarm, and a range of zero or less keeps it silent. The victim is
// null after a shot that hit no entity.
void RangedWeapon::OnShootAlarm(HitEntity* owner, HitEntity* victim) {
    (void)owner;
    if (!m_player || ShootAlarmRange <= 0.0f || !WeaponOwner()) return;
    const sky::Transform* muzzle = MuzzleTransform();
    const Vector3 at = muzzle ? muzzle->position() : transform().position();
    EntityManager::Instance().OverallAlarm(WeaponOwner(), victim, at, ShootAlarmRange);
}

void RangedWeapon::ShowModels(bool show) {
    for (auto& o : WeaponObjects) {
        sky::SceneObject* model = o.Get();
        // Hiding the gun's own object would stop the very update that shows it again.
        if (!model || model == sceneObject()) continue;
        model->SetActive(show);
    }
}

// A big gun stays visible for one second after the last state query: asked at 10.0, it is hidden
// once the time passes 11.0. A reload shows the models itself, so they are left alone until it
// ends.
void RangedWeapon::Update() {
    if (!BigGun || IsRecharging) return;
    ShowModels(sky::Time::time() - LastGetStateTime <= static_cast<float>(TimeToDisableBigGunModel));
}

void RangedWeapon::OnDisable() {
    // The reload dies with the object: it is finished at once rather than lost half-way.
    if (IsRecharging && !sceneObject()->activeInHierarchy()) {
        // Reached only when the object itself is inactive, not when just the component is
        // disabled. After DeInit the flag is already down, so a gun put away that way isn't
        // refilled here.
        StopRoutine(rechargeRoutine);
        rechargeRoutine = {};
        RechargeFinish();
    }
}
