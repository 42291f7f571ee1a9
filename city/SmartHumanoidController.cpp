/*
 * Fights for one NPC at two rates: a slow tick picks a target and decides between attack, flight
 * and search, and a per-frame step turns that decision into weapon calls and a single motor input.
 * Sight and hit events fill the target lists between ticks. The tick leaves its result in shared
 * fields for state, speed, movement and permission to attack, which the frame step reads until the
 * next tick replaces them. Within a frame the weapon controller reports its attack state first,
 * the aim and strafe timers then adjust it, and the movement step packs it for the motor. Init
 * subscribes to the NPC's status events and DeInit must undo that before the controller serves
 * another NPC.
 */
#include "city/SmartHumanoidController.h"

#include "character/AnimationController.h"
#include "character/HitEntity.h"
#include "character/PlayerManager.h"
#include "city/BaseNPC.h"
#include "city/BaseStatusNPC.h"
#include "city/DriverStatus.h"
#include "city/FactionsManager.h"
#include "city/HumanoidStatusNPC.h"
#include "city/NPCSensor.h"
#include "city/RagdollDamageReciever.h"
#include "city/RagdollStatus.h"
#include "city/SmartHumanoidWeaponController.h"
#include "combat/RangedWeapon.h"
#include "combat/Weapon.h"
#include "foundation/GameManager.h"
#include "foundation/SectorManager.h"
#include "items/PickUpManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>
#include <limits>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

namespace {

bool Listed(const std::vector<sky::Ref<HitEntity>>& list, const HitEntity* entity) {
    return std::any_of(list.begin(), list.end(),
                       [entity](const sky::Ref<HitEntity>& r) { return r == entity; });
}

// Expired references go out along with the named entity, so passing null purges only the expired
// ones.
void Drop(std::vector<sky::Ref<HitEntity>>& list, const HitEntity* entity) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [entity](const sky::Ref<HitEntity>& r) { return !r || r == entity; }),
               list.end());
}

// Headings are taken on the ground plane, so a height difference to the target neither tilts nor
// shortens the normalized direction.
Vector3 Flat(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}

const Vector3 kLookUp{0.0f, SmartHumanoidController::TargetHeightOffset, 0.0f};

} // namespace

SmartHumanoidController::SmartHumanoidController()
    : slowUpdateProc([this] { SlowUpdate(sky::Time::deltaTime()); }, SlowUpdatePeriod) {}

// The base class is initialized first and a null NPC stops right after it, leaving no status and
// no subscriptions. The rest wipes the decision fields, because the same controller object is
// reused for one NPC after another.
void SmartHumanoidController::Init(BaseNPC* controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    currentStatus = nullptr;
    if (!controlledNPC) return;
    if (auto* links = controlledNPC->GetComponentInChildren<SpecificNPCLinks>()) {
        NPCActionType = links->SmartActionType;
        SprintDurationTime = links->SmartSprintTime;
    }
    currentStatus = controlledNPC->StatusNpc ? controlledNPC->StatusNpc.Get()
                                             : controlledNPC->GetComponentInChildren<BaseStatusNPC>();
    // Hits and death reach this controller only through these two subscriptions. DeInit removes
    // the same pairs from the same status, so currentStatus must not be swapped in between.
    if (BaseStatusNPC* status = currentStatus.Get()) {
        status->OnHitEvent.Add(this, &SmartHumanoidController::AggroOnHitEvent);
        status->DiedEvent.Add(this, &SmartHumanoidController::DropGunOnDeath);
    }
    if (SmartHumanoidAnimationController* motor = AnimationController.Get()) motor->Init(controlledNPC);
    if (SmartHumanoidWeaponController* weapons = WeaponController.Get()) weapons->Init(controlledNPC);
    currentActionState = ActionState::None;
    attackEnemy = moveToDestination = false;
    enemyTarget = nullptr;
    attackDistance = MeleeAttackDistance;
    // Until a target is seen the NPC faces where it stands, not the world's origin.
    enemyTargetPosition = controlledNPC->transform().position();
    smoothedSpeed = 0.0f;
    // A negative start time means that no search is running; SearchForTarget stamps the clock when
    // it finds one.
    searchingStartTime = -1.0f;
    smoothAim = false;
    lastAimTime = 0.0f;
    currentAttackState = {};
    SwitchOnComfortWeapon(RangeAttackDistance);
    if (sky::Collider* trigger = AutoAimTrigger.Get()) trigger->SetEnabled(true);
    if (sky::NavigationAgent* agent = NavMeshAgent.Get()) agent->SetEnabled(true);
    // The range comes from the NPC's own guns. With several ranged weapons the last one in the
    // list decides, and without any the configured value stays.
    if (SmartHumanoidWeaponController* weapons = WeaponController.Get())
        for (const auto& w : weapons->Weapons)
            if (auto* ranged = dynamic_cast<RangedWeapon*>(w.Get()))
                RangeAttackDistance = ranged->RangedFireDistanceNPC;
    const int big = sky::LayerMask::NameToLayer("BigDynamic"),
              small = sky::LayerMask::NameToLayer("SmallDynamic");
    // A layer name that isn't defined gives a negative index, which must not be shifted. The zero
    // mask used instead removes nothing when TargetInSightLine clears it from the ray layers.
    // Layer 9, for example, gives 512.
    bigDynamicLM = big >= 0 ? 1 << big : 0;
    smallDynamicLM = small >= 0 ? 1 << small : 0;
}

void SmartHumanoidController::DeInit() {
    if (BaseStatusNPC* status = currentStatus.Get()) {
        // This handler was added only if InitBackToDummyLogic ran, so the flag has to be read here
        // before it is cleared below.
        if (changeOnDummy) status->OnHitEvent.Remove(this, &SmartHumanoidController::ResetSearchTimer);
        status->OnHitEvent.Remove(this, &SmartHumanoidController::AggroOnHitEvent);
        status->DiedEvent.Remove(this, &SmartHumanoidController::DropGunOnDeath);
    }
    changeOnDummy = false;
    backToTargetSearching = 0.0f;
    IsFCKingManiac = false;
    // A pooled controller must not carry the last NPC's grudges into the next one.
    personalTargets.clear();
    targetInSightSensor.clear();
    secondaryTargetInSightSensor.clear();
    currentStatus = nullptr;
    previousAim = smoothAim = false;
    stashedMoveVector = Vec3::zero;
    evadeTimer = strafeTimer = 0.0f;
    currentActionState = ActionState::None;
    enemyTarget = nullptr;
    attackEnemy = moveToDestination = false;
    if (SmartHumanoidAnimationController* motor = AnimationController.Get()) motor->DeInit();
    if (SmartHumanoidWeaponController* weapons = WeaponController.Get()) weapons->DeInit();
    if (sky::Collider* trigger = AutoAimTrigger.Get()) trigger->SetEnabled(false);
    // The path is cleared while the agent is still enabled, and only then is the agent switched
    // off. An agent that is already inactive keeps out of the reset.
    if (sky::NavigationAgent* agent = NavMeshAgent.Get()) {
        if (agent->isActiveAndEnabled()) agent->ResetPath();
        agent->SetEnabled(false);
    }
    path = {};
    // The base teardown comes last, mirroring Init, where it comes first; the steps above still
    // need currentStatus and the sub-controllers.
    BaseControllerNPC::DeInit();
}

// The gate for both ways into the target lists. An NPC without a status counts as NoneFaction, and
// Neutral entities pass, since whether they are fought is decided later in FindNearesEnemyTarget.
bool SmartHumanoidController::Accepts(HitEntity* entity) const {
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!IsInited() || !entity || !npc) return false;
    const BaseStatusNPC* status = currentStatus.Get();
    if (entity == status || entity->transform().IsChildOf(&npc->transform())) return false;
    const Faction own = status ? status->Faction : Faction::NoneFaction;
    return FactionsManager::RelationsOrNeutral(entity->Faction, own) != Relations::Friendly;
}

void SmartHumanoidController::AddTarget(HitEntity* entity, bool toSecondaryList) {
    // One sight list per entity: a known enemy isn't listed again in the other.
    if (!Accepts(entity) || Listed(targetInSightSensor, entity) ||
        Listed(secondaryTargetInSightSensor, entity))
        return;
    (toSecondaryList ? secondaryTargetInSightSensor : targetInSightSensor).emplace_back(entity);
}

// The entity goes into the personal list and, if not yet in either sight list, into the primary
// one. The personal entry outlives RemoveTarget, which touches only the sight lists, so an
// attacker who leaves sight is still pursued.
void SmartHumanoidController::AddPersonalTarget(HitEntity* entity) {
    if (!Accepts(entity)) return;
    if (!Listed(personalTargets, entity)) personalTargets.emplace_back(entity);
    AddTarget(entity);
}

void SmartHumanoidController::RemoveTarget(HitEntity* entity, bool fromSightSensor) {
    if (!IsInited() || !entity) return;
    if (fromSightSensor && PlayerManager::Find() && entity == PlayerManager::Find()->PlayerAsTarget()) return;
    if (currentActionState != ActionState::RunOut) Drop(targetInSightSensor, entity);
    Drop(secondaryTargetInSightSensor, entity);
}

void SmartHumanoidController::InitBackToDummyLogic() {
    // The flag keeps a second call from subscribing the hit handler twice, which the single
    // removal in DeInit relies on.
    if (!IsInited() || changeOnDummy) return;
    if (BaseStatusNPC* status = currentStatus.Get())
        status->OnHitEvent.Add(this, &SmartHumanoidController::ResetSearchTimer);
    changeOnDummy = true;
    backToTargetSearching = BackToTargetSearchingTime;
}

void SmartHumanoidController::UpdateSensorInfo(HumanoidSensorType sensor) {
    switch (sensor) {
    case HumanoidSensorType::Front:
        frontBlocked = true;
        break;
    case HumanoidSensorType::Right:
        rightBlocked = true;
        break;
    case HumanoidSensorType::Left:
        leftBlocked = true;
        break;
    }
}

void SmartHumanoidController::AggroOnHitEvent(HitEntity* attacker) {
    AddPersonalTarget(attacker);
}

void SmartHumanoidController::ResetSearchTimer(HitEntity*) {
    backToTargetSearching = BackToTargetSearchingTime;
}

void SmartHumanoidController::FixedUpdate() {
    if (IsInited()) slowUpdateProc.ProceedOnFixedUpdate();
}

// One decision. The movement and attack flags are cleared first and set again only by the branch
// that runs, so a tick that finds nothing to do leaves the NPC standing. With a target it fights
// or flees; without one it counts down, searches, or walks to where the enemy was last placed.
void SmartHumanoidController::SlowUpdate(float deltaTime) {
    if (!IsInited() || !CurrentControlledNpc) return;
    float sqrRange = 0.0f;
    enemyTarget = FindNearesEnemyTarget(sqrRange);
    rangeToNearestTarget = sqrRange;
    attackEnemy = moveToDestination = false;
    if (enemyTarget) {
        backToTargetSearching = BackToTargetSearchingTime;
        const BaseStatusNPC* status = currentStatus.Get();
        // Neutral NPCs fight only above 30 percent health: with a maximum of 100, 31 still fights
        // and 30 runs. Agressive ones fight at any health, and the remaining temperaments flee
        // whatever their health. A missing status counts as healthy.
        const bool healthy = !status || status->Health->Current > 0.3f * status->Health->Max;
        if (NPCActionType == ActionType::Agressive || (NPCActionType == ActionType::Neutral && healthy))
            UpdateEnemyState(sqrRange);
        else
            RunAwayFromTarget();
        return;
    }
    if (changeOnDummy && backToTargetSearching <= 0.0f) {
        SearchForTarget();
        // The search may have changed the NPC's controller and so shut this one down, after which
        // the NPC and agent references below can no longer be relied on.
        if (!IsInited()) return; // handed back to the quiet controller
    } else if (backToTargetSearching > 0.0f) {
        backToTargetSearching -= deltaTime;
    }
    // The enemy is gone but the state still says Enemy: the NPC runs to the last ground point
    // stored for it and drops to None once within 1 unit. A flight has no such follow-up and ends
    // at once.
    if (currentActionState == ActionState::Enemy) {
        const Vector3 at = CurrentControlledNpc->transform().position();
        if (Vec3::Distance(at, enemyTargetPosition) > 1.0f) {
            moveToDestination = true;
            moveSpeed = RunSpeed;
            if (sky::NavigationAgent* agent = NavMeshAgent.Get())
                if (agent->isActiveAndEnabled() && agent->isOnMesh() &&
                    agent->CalculatePath(enemyTargetPosition, path))
                    agent->SetPath(path);
        } else {
            currentActionState = ActionState::None;
        }
    } else {
        currentActionState = ActionState::None;
    }
}

// Returns the nearest valid target and its squared distance, or null and 0. The lists are tried in
// order of priority and the first that yields anyone wins, so a personal enemy 12 units away is
// chosen over a hostile one in sight at 3. Invalid entries are weeded out on the way.
HitEntity* SmartHumanoidController::FindNearesEnemyTarget(float& sqrRange) {
    sqrRange = 0.0f;
    if (personalTargets.empty() && targetInSightSensor.empty() && secondaryTargetInSightSensor.empty())
        return nullptr;
    const BaseStatusNPC* status = currentStatus.Get();
    const Faction own = status ? status->Faction : Faction::NoneFaction;
    const Vector3 at = transform().position();
    PlayerManager* players = PlayerManager::Find();
    auto removeEverywhere = [this](const HitEntity* e) {
        Drop(personalTargets, e);
        Drop(targetInSightSensor, e);
        Drop(secondaryTargetInSightSensor, e);
    };
    std::vector<sky::Ref<HitEntity>>* lists[3] = {&personalTargets, &targetInSightSensor,
                                                  &secondaryTargetInSightSensor};
    for (int pass = 0; pass < 3; ++pass) {
        // A copy: entries are dropped and the hero's current form added while walking the list.
        const std::vector<sky::Ref<HitEntity>> candidates = *lists[pass];
        HitEntity* best = nullptr;
        float bestRange = std::numeric_limits<float>::max();
        for (const auto& ref : candidates) {
            HitEntity* e = ref.Get();
            if (!e) {
                removeEverywhere(nullptr);
                continue;
            }
            const Relations r = FactionsManager::RelationsOrNeutral(e->Faction, own);
            // Personal targets need only be not Friendly, so a Neutral attacker is fought back. In
            // the sight lists only Hostile ones count, unless the NPC is a maniac, who also takes
            // Neutral ones. Skipped entries stay listed, because the answer can differ on a later
            // tick.
            if (pass == 0 ? r == Relations::Friendly
                          : !(r == Relations::Hostile || (IsFCKingManiac && r != Relations::Friendly)))
                continue;
            if (!e->isActiveAndEnabled()) {
                HitEntity* hero = players ? players->CurrPlayerInstance()
                                                ? players->CurrPlayerInstance()->GetComponent<HitEntity>()
                                                : nullptr
                                          : nullptr;
                // Getting into or out of a car the hero is briefly switched off; he stays a target.
                if (hero && e == hero && players->IsGettingInOrOut()) continue;
                removeEverywhere(e);
                const auto* seat = dynamic_cast<const DriverStatus*>(e);
                const auto* ragdoll = dynamic_cast<const RagdollStatus*>(e);
                // The hero changes objects when he drives or falls as a ragdoll. If the
                // switched-off entry was one of his forms, his present one takes its place in a
                // list of the same rank, so the pursuit isn't lost with the old object.
                const bool heroForm =
                    hero && (e == hero || (seat && seat->IsPlayer()) ||
                             (pass == 0 && ragdoll && ragdoll->MainRootObject() == hero->sceneObject()));
                if (heroForm) {
                    HitEntity* form = players->PlayerAsTarget();
                    if (form && form != e) {
                        if (pass == 0)
                            AddPersonalTarget(form);
                        else
                            AddTarget(form, pass == 2);
                    }
                }
                continue;
            }
            if (e->IsDead()) {
                removeEverywhere(e);
                continue;
            }
            // Distance runs to the nearest point of the collider's bounds, so large targets are
            // ranked by their near side: a car centred 5 units away and reaching 2 units toward
            // the NPC counts as 3, stored squared as 9.
            const sky::Collider* c = e->MainCollider.Get();
            const Vector3 p = c ? c->bounds().ClosestPoint(at) : e->transform().position();
            const float d2 = Vec3::SqrMagnitude(p - at);
            if (d2 < bestRange) {
                bestRange = d2;
                best = e;
            }
        }
        if (best) {
            sqrRange = bestRange;
            // An armoured car shields its driver: the car itself is fought.
            if (auto* seat = dynamic_cast<DriverStatus*>(best); seat && seat->InArmoredVehicle())
                if (auto* vehicle = seat->GetComponentInParent<DrivableVehicle>())
                    if (VehicleStatus* car = vehicle->GetVehicleStatus()) return car;
            return best;
        }
    }
    return nullptr;
}

// Sets up the fight for this tick in a fixed order: ground point and reach, path, weapon, then
// permission to attack. The caller guarantees a live target and NPC. Each later step uses values
// from the earlier ones.
void SmartHumanoidController::UpdateEnemyState(float sqrRange) {
    HitEntity* target = enemyTarget.Get();
    BaseNPC* npc = CurrentControlledNpc.Get();
    const Vector3 targetAt = target->transform().position();
    sky::RaycastHit hit;
    // Over empty space the target's own position stands for its ground point.
    enemyTargetPosition = targetAt;
    // The ray starts a hair above the target's feet, so that it doesn't begin exactly on the floor
    // it should hit.
    if (sky::Physics::Raycast(targetAt + Vector3(0, 0.01f, 0), Vec3::down, hit, sky::Physics::kInfinity,
                              GroundRayLayers()))
        enemyTargetPosition = hit.point;
    const float h2 = Vec3::SqrMagnitude(targetAt - enemyTargetPosition);
    // The ray goes straight down, so h2 is the squared height above ground. From 1 unit up the
    // target counts as flying, and a gun's default reach of 15 grows to 30.
    const bool flying = h2 >= FlyingCheckHigh * FlyingCheckHigh;
    const Weapon* inHand = WeaponController ? WeaponController->CurrentWeapon() : nullptr;
    if (inHand && inHand->Archetype == WeaponArchetype::Ranged)
        attackDistance = flying ? RangeAttackDistance * AirAttackDistanceCounter : RangeAttackDistance;

    moveToDestination = false;
    sky::NavigationAgent* agent = NavMeshAgent.Get();
    // The NPC runs to the point beneath the target only if that height is within reach. With a
    // reach of 30, a target 20 up is approached (400 against 900), while one 40 up is not (1600).
    if (agent && agent->isActiveAndEnabled() && agent->isOnMesh() &&
        agent->CalculatePath(enemyTargetPosition, path) && h2 <= attackDistance * attackDistance) {
        agent->SetPath(path);
        moveSpeed = RunSpeed;
        moveToDestination = true;
    }
    const sky::Collider* c = target->MainCollider.Get();
    const Vector3 at = transform().position();
    // A switch here may change attackDistance, so it has to come before the range test below,
    // which then judges by the weapon now in hand.
    SwitchOnComfortWeapon(Vec3::Distance(at, c ? c->bounds().ClosestPoint(at) : targetAt));

    // The cheap range comparison comes first, so the sight ray is cast only for targets within
    // reach.
    if (sqrRange < attackDistance * attackDistance && TargetInSightLine()) {
        // On the last leg of the path the next corner is the destination itself, so a squared gap
        // under 1 means no bends are left. A visible ground target that is still around corners is
        // approached first; a flying one is attacked regardless.
        bool nearEnd =
            !agent || !agent->hasPath() ||
            Vec3::SqrMagnitude(agent->steeringTarget() - agent->destination()) < TargetCornersError;
        attackEnemy = nearEnd || flying;
        // The NPC closes in to 2 units inside its reach before it stops: 13 units for the default
        // gun, 1.4 for melee. Between that and the full reach it attacks while still moving.
        const float follow = FollowDistance();
        if (sqrRange < follow * follow && attackEnemy) moveToDestination = false;
        npc->TryTalk(TalkingObject::PhraseType::Attack);
    } else {
        npc->TryTalk(TalkingObject::PhraseType::Alarm);
    }
    currentActionState = ActionState::Enemy;
}

void SmartHumanoidController::RunAwayFromTarget() {
    BaseNPC* npc = CurrentControlledNpc.Get();
    // The clock starts on the first tick of a flight only. Later ticks find the state already set
    // to RunOut, otherwise the sprint would be renewed without end.
    if (currentActionState != ActionState::RunOut) {
        startRunTime = sky::Time::time();
        npc->TryTalk(TalkingObject::PhraseType::RunOut);
    }
    // Without a sector manager the whole world counts as active, so the NPC keeps running.
    const bool inSector = !SectorManager::HasInstance() ||
                          SectorManager::Instance().IsInActiveSector(npc->transform().position());
    if (inSector) {
        previousAim = false;
        moveToDestination = true;
        // The default sprint is 2.5 times RunSpeed for the first 2 seconds, then plain RunSpeed
        // for as long as the flight lasts.
        moveSpeed =
            sky::Time::time() - startRunTime < SprintDurationTime ? RunSpeed * RunOutSpeedCounter : RunSpeed;
        currentActionState = ActionState::RunOut;
    } else {
        RemoveTarget(enemyTarget.Get(), false);
        IsFCKingManiac = false;
        moveSpeed = WalkSpeed;
    }
}

// Wanders in search of a target until BackToDummyTime has passed since the search clock started,
// then hands the NPC to its quiet controller. That change comes right before the return because
// this controller may be shut down by it.
void SmartHumanoidController::SearchForTarget() {
    BaseNPC* npc = CurrentControlledNpc.Get();
    const float now = sky::Time::time();
    if (searchingStartTime < 0.0f) searchingStartTime = now;
    if (now - searchingStartTime >= BackToDummyTime) {
        searchingStartTime = -1.0f;
        npc->ChangeController(npc->QuietControllerType);
        return;
    }
    sky::NavigationAgent* agent = NavMeshAgent.Get();
    if (agent && agent->isActiveAndEnabled() && agent->isOnMesh()) {
        const Vector3 at = npc->transform().position();
        // The goal lies at most 1 unit away on each ground axis, so the NPC shuffles around its
        // spot instead of leaving the area. A point with no path is simply skipped until the next
        // tick.
        const Vector3 point =
            at + Vector3(sky::Random::Range(-1.0f, 1.0f), 0, sky::Random::Range(-1.0f, 1.0f));
        if (agent->CalculatePath(point, path)) {
            agent->SetPath(path);
            moveSpeed = RunSpeed;
            moveToDestination = true;
        }
    }
}

// Casts a line from the NPC's shooting point to the target's, so sight is tested along the line a
// shot would take. Without a status the line starts at look height above this object.
bool SmartHumanoidController::TargetInSightLine() const {
    const HitEntity* target = enemyTarget.Get();
    const BaseStatusNPC* status = currentStatus.Get();
    if (!target) return false;
    const Vector3 from = status ? status->transform().position() + status->NPCShootVectorOffset()
                                : transform().position() + kLookUp;
    const Vector3 to = target->transform().position() + target->NPCShootVectorOffset();
    const SmartHumanoidAnimationController* motor = AnimationController.Get();
    int mask = motor ? motor->GroundLayerMask : sky::Physics::kDefaultRaycastLayers;
    // A car (or whoever sits in one) is seen through other cars; a ragdoll through loose small things.
    if (dynamic_cast<const VehicleStatus*>(target) || dynamic_cast<const DriverStatus*>(target))
        mask &= ~bigDynamicLM;
    if (dynamic_cast<const RagdollStatus*>(target) || dynamic_cast<const RagdollDamageReciever*>(target))
        mask &= ~smallDynamicLM;
    sky::RaycastHit hit;
    // Nothing in the way means a clear view; only the first obstacle is examined otherwise.
    if (!sky::Physics::Linecast(from, to, hit, mask)) return true;
    // The target's own body or the NPC's own don't block the view.
    const sky::SceneObject* o = hit.collider ? hit.collider->sceneObject() : nullptr;
    return o && (o->transform().IsChildOf(&target->transform()) ||
                 (CurrentControlledNpc && o->transform().IsChildOf(&CurrentControlledNpc->transform())));
}

int SmartHumanoidController::GroundRayLayers() const {
    // The ground under a target is found on the layers the hero's own motor treats as solid.
    const PlayerManager* players = PlayerManager::Find();
    const ::AnimationController* heroMotor = players ? players->DefaulAnimationController() : nullptr;
    // A zero mask would match no layer and so find no ground, hence it is treated as unset.
    if (heroMotor && heroMotor->ObstaclesLayerMask != 0) return heroMotor->ObstaclesLayerMask;
    return sky::Physics::kDefaultRaycastLayers;
}

bool SmartHumanoidController::ActivateWeapon(int archetype) {
    SmartHumanoidWeaponController* weapons = WeaponController.Get();
    return weapons && weapons->ActivateWeaponByType(static_cast<WeaponArchetype>(archetype));
}

// With the defaults, a distance between 2 and 15 calls for the gun and one below 2 for melee;
// exactly 2, or 15 and beyond, leaves the weapon alone. The reach changes only when the activation
// succeeds, so an NPC without a gun keeps its melee reach of 3.4 and walks up to its target.
void SmartHumanoidController::SwitchOnComfortWeapon(float d) {
    const Weapon* inHand = WeaponController ? WeaponController->CurrentWeapon() : nullptr;
    const bool ranged = inHand && inHand->Archetype == WeaponArchetype::Ranged;
    const bool melee = inHand && inHand->Archetype == WeaponArchetype::Melee;
    if (MeleeWeaponDistance < d && d < RangeAttackDistance && !ranged) {
        if (ActivateWeapon(static_cast<int>(WeaponArchetype::Ranged))) attackDistance = RangeAttackDistance;
    } else if (d < MeleeWeaponDistance && !melee) {
        if (ActivateWeapon(static_cast<int>(WeaponArchetype::Melee))) {
            // Clearing the aim memory keeps UpdateAttack from holding a gun's aim pose after the
            // switch to melee.
            previousAim = false;
            attackDistance = MeleeAttackDistance;
        }
    }
}

void SmartHumanoidController::Update() {
    if (!IsInited() || !CurrentControlledNpc) return;
    const SmartHumanoidAnimationController* motor = AnimationController.Get();
    // While the NPC is pulled out of a car the whole frame is skipped: no attack, no motor call,
    // and the timers stand still.
    if (motor && motor->CantMove()) return;
    // Pins this object to its parent, because the target search and range tests measure from this
    // transform.
    transform().SetLocalPosition(Vec3::zero);
    transform().SetLocalRotation(sky::Quat::Identity());
    if (SmartHumanoidWeaponController* weapons = WeaponController.Get())
        currentAttackState = weapons->UpdateAttackState(attackEnemy);
    else
        currentAttackState = {};
    UpdateAttack();
    ProceedMove(sky::Time::deltaTime());
}

// Adjusts the attack state fetched just before it in Update, and then attacks. ProceedMove runs
// after it and passes the adjusted state to the motor, so the order of the calls matters.
void SmartHumanoidController::UpdateAttack() {
    const float now = sky::Time::time();
    AttackState& s = currentAttackState;
    if (s.Aim) {
        previousAim = true;
        smoothAim = false;
    } else if (previousAim) {
        // The moment aiming ends starts the hold. If the weapon stops aiming at second 10, the
        // pose is kept until second 12; aiming again in between cancels the hold.
        previousAim = false;
        lastAimTime = now;
        smoothAim = true;
    }
    if (smoothAim) {
        if (now - lastAimTime < AimDelay)
            s.Aim = true; // the aim pose is held a moment after the shooting stops
        else
            smoothAim = false;
    }
    // The timer is refilled on each frame that reports this state, so the sidestep goes on for up
    // to StrafeTime after the last such report.
    if (s.RangedAttackState == RangedAttackState::ShootInFriendly) strafeTimer = StrafeTime;
    SmartHumanoidWeaponController* weapons = WeaponController.Get();
    if (!weapons) return;
    // An empty gun gives way to melee, and the reach shrinks with it so that the next tick closes
    // in. If no melee weapon can be activated, nothing changes.
    if (!weapons->CheckCurrentWeaponAmmoExist() && weapons->ActivateWeaponByType(WeaponArchetype::Melee)) {
        previousAim = false;
        attackDistance = MeleeAttackDistance;
    }
    if (s.CanAttack) weapons->Attack(enemyTarget.Get());
}

void SmartHumanoidController::DropGunOnDeath() {
    const BaseNPC* npc = CurrentControlledNpc.Get();
    if (!npc) return;
    const sky::Transform& t = npc->transform();
    // One unit to the body's left, so the pick-up doesn't lie inside the body.
    const Vector3 at = t.position() - t.right();
    const GameManager* game = GameManager::Instance();
    const auto* humanoid = dynamic_cast<const HumanoidStatusNPC*>(currentStatus.Get());
    const bool robot = npc->sceneObject()->CompareTag("Robot") || (humanoid && humanoid->IsTransformer);
    const auto* gun =
        WeaponController ? dynamic_cast<const RangedWeapon*>(WeaponController->CurrentWeapon()) : nullptr;
    // A pick-up that can't be placed costs the drop, not the death.
    try {
        // In this game mode robots leave energy and other NPCs leave nothing, even when armed.
        // Elsewhere ammunition of the held gun's type is dropped, and an unarmed or melee NPC
        // leaves nothing.
        if (game && game->IsTransformersGame) {
            if (robot) PickUpManager::Instance().GenerateEnergyOnPoint(at);
        } else if (gun) {
            PickUpManager::Instance().GenerateBulletsOnPoint(at, gun->AmmoType);
        }
    } catch (const std::exception& e) {
        sky::Log::Exception(e.what());
    }
}

// Feeds the heading through the shared filter and returns it at unit length. Opposite samples can
// cancel out, so a near-zero result becomes a plain zero instead of being normalized.
Vector3 SmartHumanoidController::SmoothedDirection(const Vector3& d) {
    velocityFilter.AddSample({d.x, d.z});
    const sky::Vector2 v = velocityFilter.GetValue();
    const Vector3 flat(v.x, 0.0f, v.y);
    return Vec3::Magnitude(flat) < 0.00001f ? Vec3::zero : Vec3::Normalized(flat);
}

// Bends a heading around an obstacle and holds the bent one for keepTime, since the sensor flags
// last a single frame and the NPC would otherwise turn straight back into the obstacle.
Vector3 SmartHumanoidController::AvoidObstacles(const Vector3& d, float keepTime, float deltaTime) {
    Vector3 m = d;
    if (evadeTimer > 0.0f) {
        if (stashedMoveVector == Vec3::zero) stashedMoveVector = d;
        m = stashedMoveVector;
        evadeTimer -= deltaTime;
        if (evadeTimer <= 0.0f) stashedMoveVector = Vec3::zero;
    }
    if (frontBlocked) {
        const Vector3 right = CurrentControlledNpc->transform().right();
        // A free way to the right is preferred, and left is taken only if the right alone is
        // blocked. Heading (0,0,1) with right (1,0,0) becomes about (0.71,0,0.71). If the front is
        // still blocked next frame, the held heading bends further and the timer restarts.
        m = leftBlocked ? m + right : rightBlocked ? m - right : m + right;
        m = Vec3::Normalized(m);
        stashedMoveVector = m;
        evadeTimer = keepTime;
    }
    return m;
}

// Builds this frame's motor input from the tick's decision. The defaults are to stand still and
// look ahead; following the path, fleeing, facing the enemy and strafing overwrite them in that
// order, so later ones win.
void SmartHumanoidController::ProceedMove(float deltaTime) {
    const sky::Transform& t = CurrentControlledNpc->transform();
    const Vector3 at = t.position();
    Vector3 m = Vec3::zero;
    float g = 0.0f;
    Vector3 look = at + t.forward() + kLookUp;
    float side = 0.0f;
    sky::NavigationAgent* agent = NavMeshAgent.Get();
    if (moveToDestination) {
        if (agent && agent->isActiveAndEnabled() && agent->hasPath()) {
            const Vector3 d = Vec3::Normalized(Flat(agent->steeringTarget() - at));
            m = SmoothedDirection(d);
            // An attacking NPC isn't steered aside, because the detour would also turn its look
            // direction away from the path to the target.
            if (!attackEnemy) m = AvoidObstacles(m, EvadeTime, deltaTime);
            look = at + m + kLookUp;
            g = moveSpeed;
        }
        // Flight goes straight away from the enemy and replaces any path heading. It doesn't use
        // the navigation mesh, so obstacle avoidance is its only steering and holds a detour for 5
        // seconds instead of 1.
        if (currentActionState == ActionState::RunOut && enemyTarget) {
            const Vector3 d = Vec3::Normalized(Flat(at - enemyTarget->transform().position()));
            m = AvoidObstacles(SmoothedDirection(d), RunOutEvadeTime, deltaTime);
            look = at + m + kLookUp;
            g = moveSpeed;
        }
    } else {
        if (agent && agent->isActiveAndEnabled() && agent->isOnMesh()) agent->isStopped = true;
        look = enemyTargetPosition + kLookUp;
        if (enemyTarget) {
            m = Vec3::Normalized(Flat(enemyTargetPosition - at));
            moveSpeed = 0.01f; // turns on the spot toward its target
        }
    }
    if (strafeTimer > 0.0f) {
        // The body stays turned to the enemy while the sideways input moves it, so the strafe
        // works over both a standing and a running NPC.
        m = Vec3::Normalized(Flat(enemyTargetPosition - at));
        side = 1.0f;
        g = RunSpeed;
        strafeTimer -= deltaTime;
    }
    if (moveToDestination && agent) agent->isStopped = false;
    // Closes a share of the gap to the wanted speed per frame. With a frame of 0.02 s the share is
    // 0.04, so from rest toward 1 it gives 0.04, then 0.0784. The clamp keeps frames longer than
    // half a second from overshooting.
    smoothedSpeed += (g - smoothedSpeed) * std::clamp(LerpMult * deltaTime, 0.0f, 1.0f);
    input.CamMove = m * moveSpeed;
    input.InputMove = Vector3(side, smoothedSpeed, 0.0f);
    input.LookPos = look;
    input.SmoothAimRotation = input.AimTurn = true;
    input.AttackState = currentAttackState;
    if (SmartHumanoidAnimationController* motor = AnimationController.Get()) motor->Move(input);
    // The sensors only set these flags, so they are cleared once used; a side that is still
    // blocked has to be reported again.
    frontBlocked = rightBlocked = leftBlocked = false;
}
