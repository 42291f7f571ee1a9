/*
 * Carries an NPC driver from the seat to the street. InitDriver puts a model and a hit box in the
 * vehicle; from there the driver may die in place, climb out through GetOutRoutine or be thrown
 * out by DropRagdoll. Both exits swap the seated model for a full NPC from the pool and finish in
 * Leave, which informs listeners, stops the vehicle and returns the driver's pieces. Clearing
 * driverOnVehicle at the start of an exit keeps one seating from producing two NPCs.
 */
#include "city/DummyDriver.h"

#include "character/WaterSensor.h"
#include "city/BaseNPC.h"
#include "city/DriverStatus.h"
#include "city/FactionsManager.h"
#include "city/HumanoidStatusNPC.h"
#include "city/SmartHumanoidAnimationController.h"
#include "city/SmartHumanoidController.h"
#include "city/SmartHumanoidWeaponController.h"
#include "city/TrafficDriver.h"
#include "city/TrafficManager.h"
#include "foundation/PoolManager.h"
#include "foundation/Utils.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSpecific.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>

namespace {

// Gives null when no manager exists, so every caller has to test the result before taking or
// returning anything.
PoolManager* Pool() {
    return PoolManager::HasInstance() ? &PoolManager::Instance() : nullptr;
}

const VehicleSpecific* ModelData(const DrivableVehicle* vehicle) {
    return vehicle ? vehicle->VehicleSpecificModel() : nullptr;
}

void Pose(sky::SceneObject* model, const sky::SceneObject* skeleton) {
    // The model takes the skeleton's pose; if either is missing, it stays as it was.
    if (model && skeleton) Utils::CopyTransforms(skeleton->transform(), model->transform());
}

// While the NPC rides in the car it collides with nothing and moves with the body.
void RideAlong(BaseNPC& npc, bool riding) {
    // Has to be undone by a second call with false, which makes all colliders under the model
    // solid again.
    if (sky::SceneObject* model = npc.RootModel.Get())
        for (auto* collider : model->GetComponentsInChildren<sky::Collider>(true))
            collider->SetTrigger(riding);
    if (sky::RigidBody* body = npc.NPCRigidbody.Get()) body->SetKinematic(riding);
}

// Out of the car a living driver walks the sidewalks. The quiet type outlives the pool take, so an NPC
// without a sidewalk controller keeps its own: its next take would fail on a controller it lacks.
void WalkSidewalks(BaseNPC& npc) {
    const bool walker = std::any_of(npc.Controllers.begin(), npc.Controllers.end(), [](const auto& link) {
        return link.ControllerType == BaseNPC::NPCControllerType::Pedestrian && !link.Controller.empty();
    });
    if (walker) npc.QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
}

// Throws when the NPC has no Smart link, and gives null when the linked template carries another
// kind of controller, so callers test the result.
SmartHumanoidController* SwitchToSmart(BaseNPC& npc) {
    BaseControllerNPC* controller = nullptr;
    npc.ChangeController(BaseNPC::NPCControllerType::Smart, controller);
    return dynamic_cast<SmartHumanoidController*>(controller);
}

} // namespace

void DummyDriver::InitDriver(DrivableVehicle* vehicle) {
    if (DriverModel.empty() || !vehicle) return;
    PoolManager* pool = Pool();
    if (!pool) return;
    driverOnVehicle = true;
    sky::SceneObject* model =
        pool->GetFromPool(DriverModel, vehicle->transform().position(), vehicle->transform().rotation());
    if (!model) return;
    model->SetParent(sceneObject(), true);
    initedDriverModel = model;
    localDrivableVehicle = vehicle;
    const VehicleSpecific* data = ModelData(vehicle);

    // A box is taken only when none is held; either way its status is set up again below for this
    // vehicle.
    if (!driverStatusGO && !DriverVehStatusPrefab.empty())
        if (sky::SceneObject* box = pool->GetFromPool(DriverVehStatusPrefab)) {
            sky::SceneObject* metarig = model->FindChild("metarig");
            sky::SceneObject* hips = metarig ? metarig->FindChild("hips") : nullptr;
            // On the hips the box follows the posed body; a model without that bone carries it on
            // its root.
            box->SetParent(hips ? hips : model, false);
            box->transform().SetLocalPosition(data ? data->DriverStatusPosition : sky::Vec3::zero);
            box->transform().SetLocalRotation(
                sky::Quat::Euler(data ? data->DriverStatusRotation : sky::Vec3::zero));
            driverStatusGO = box;
            sky::Ref<DummyDriver> self = this;
            sky::Ref<sky::SceneObject> held = box;
            // DriverStatus::OnDie returns the box on its own, so the driver has to forget it when
            // that happens. Comparing with the held box keeps an old event from clearing a newer
            // one.
            pool->AddBeforeReturnEvent(box, PoolEventProcessor::PoolEvent([self, held](sky::SceneObject*) {
                                           if (DummyDriver* driver = self.Get();
                                               driver && driver->driverStatusGO == held.Get())
                                               driver->driverStatusGO.Reset();
                                       }));
        }
    sky::SceneObject* box = driverStatusGO.Get();
    DriverStatus = box ? box->GetComponent<::DriverStatus>() : nullptr;
    if (::DriverStatus* status = DriverStatus.Get())
        status->Init(sceneObject(), vehicle->DriverIsVulnerable());
    vehicle->SetDummyDriver(this);
    sky::Ref<DummyDriver> self = this;
    // Takes the hit box along when the driver is returned by some way other than Leave. After
    // Leave the reference is already empty and there is nothing more to return.
    pool->AddBeforeReturnEvent(this, PoolEventProcessor::PoolEvent([self](sky::SceneObject*) {
                                   DummyDriver* driver = self.Get();
                                   if (!driver) return;
                                   // Whoever listened belongs to this vehicle, not the next one.
                                   driver->DummyExitEvent.Clear();
                                   if (sky::SceneObject* held = driver->driverStatusGO.Get())
                                       if (PoolManager* p = Pool()) p->ReturnToPool(held);
                               }));
    // A reused driver may have died in its last vehicle.
    DriverDead = false;
    driverIdeal = data ? data->Skeleton.Get() : nullptr;
    Pose(model, driverIdeal.Get());
}

// Reached from DriverStatus::OnDie. The body stays in the seat in its dead pose; DriverDead tells
// a later exit to bring out a corpse.
void DummyDriver::DriverDie() {
    DrivableVehicle* vehicle = localDrivableVehicle.Get();
    if (const VehicleSpecific* data = ModelData(vehicle))
        Pose(initedDriverModel.Get(), data->SkeletonDead.Get());
    DriverDead = true;
    DeInitTrafficDriver();
    // An autopilot drops its passengers here; the autopilot joins with the police response.
    if (vehicle) vehicle->StopVehicle();
}

void DummyDriver::DeInitDriver() {
    PoolManager* pool = Pool();
    if (sky::SceneObject* model = initedDriverModel.Get()) {
        // The reference is cleared before the return, here and for the box below, so a return
        // event that looks at this driver finds nothing to return again.
        initedDriverModel.Reset();
        if (pool) pool->ReturnToPool(model);
    }
    if (sky::SceneObject* box = driverStatusGO.Get()) {
        driverStatusGO.Reset();
        if (pool) pool->ReturnToPool(box);
    }
}

void DummyDriver::DeInitTrafficDriver() {
    DrivableVehicle* vehicle = localDrivableVehicle.Get();
    TrafficDriver* traffic = vehicle ? vehicle->GetComponentInChildren<TrafficDriver>() : nullptr;
    if (traffic)
        if (PoolManager* pool = Pool()) pool->ReturnToPool(traffic);
}

BaseNPC* DummyDriver::TakeNpc() {
    PoolManager* pool = Pool();
    sky::SceneObject* model = initedDriverModel.Get();
    if (!pool || DriverNPC.empty()) return nullptr;
    // The NPC appears where the seated model is, or at the driver object when there is no model.
    const sky::Transform& seat = model ? model->transform() : transform();
    auto* npc = pool->GetFromPool<BaseNPC>(DriverNPC, seat.position(), seat.rotation());
    if (!npc) return nullptr;
    // A driver shot down to 30 gets out with 30. Once the box has gone back to the pool its status
    // no longer speaks for this driver, so the NPC keeps its own health.
    if (driverStatusGO)
        if (const ::DriverStatus* seated = DriverStatus.Get())
            if (BaseStatusNPC* status = npc->StatusNpc.Get())
                status->Health->Current = seated->Health->Current;
    return npc;
}

void DummyDriver::TakePedestrianSlot(BaseNPC* npc) {
    TrafficManager* traffic = TrafficManager::Find();
    if (!traffic) return;
    traffic->TakePedestrianSlot(npc);
    sky::Ref<TrafficManager> spawner = traffic;
    // The NPC's own return frees the slot, so the count stays balanced however the NPC ends. The
    // manager may be gone by then, hence the Ref.
    if (PoolManager* pool = Pool())
        pool->AddBeforeReturnEvent(npc, PoolEventProcessor::PoolEvent([spawner](sky::SceneObject*) {
                                       if (TrafficManager* t = spawner.Get()) t->FreePedestrianSlot();
                                   }));
}

void DummyDriver::InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll) {
    if (!HaveDriver() || !driverOnVehicle) return;
    StartRoutine(GetOutRoutine(force, disturber, isReplaceOnRagdoll));
}

// The disturber comes as a Ref held by value, because the routine outlives the call and he may
// vanish during a wait.
sky::Routine DummyDriver::GetOutRoutine(bool force, sky::Ref<HitEntity> disturber, bool isReplaceOnRagdoll) {
    // Cleared before the first wait, so another exit requested while this one runs is refused.
    driverOnVehicle = false;
    sky::Ref<DrivableVehicle> vehicleRef = localDrivableVehicle;
    DrivableVehicle* vehicle = vehicleRef.Get();
    // A car nobody else has taken over stops counting for the departing driver's faction.
    if (vehicle && !vehicle->CurrentDriver)
        if (VehicleStatus* status = vehicle->GetVehicleStatus()) status->Faction = Faction::NoneFaction;
    BaseNPC* taken = TakeNpc();
    // Without an NPC the seat is still emptied and the vehicle stopped.
    if (!taken) {
        Leave();
        co_return;
    }
    sky::Ref<BaseNPC> npcRef = taken;
    // Cleared here and again by the return event below, so water volumes counted in an earlier use
    // can't leave the NPC in water on dry land.
    if (::WaterSensor* sensor = taken->WaterSensor.Get()) sensor->Reset();
    const bool dead = DriverDead;
    if (!dead) TakePedestrianSlot(taken);
    sky::Ref<SmartHumanoidController> smart = SwitchToSmart(*taken);
    if (PoolManager* pool = Pool())
        pool->AddBeforeReturnEvent(taken, PoolEventProcessor::PoolEvent([npcRef](sky::SceneObject*) {
                                       if (BaseNPC* npc = npcRef.Get())
                                           if (::WaterSensor* sensor = npc->WaterSensor.Get())
                                               sensor->Reset();
                                   }));
    if (SmartHumanoidController* controller = smart.Get()) controller->InitBackToDummyLogic();
    initedStatusNpc = dynamic_cast<HumanoidStatusNPC*>(taken->StatusNpc.Get());
    if (vehicle) taken->sceneObject()->SetParent(vehicle->sceneObject(), true);
    RideAlong(*taken, true);
    // The animation is started while the controller is still active; the controller is switched
    // off after the frame.
    if (SmartHumanoidController* controller = smart.Get())
        if (SmartHumanoidAnimationController* motor = controller->AnimationController.Get())
            motor->StartInCar(static_cast<int>(vehicle ? vehicle->GetVehicleType() : VehicleType::Car), force,
                              dead);
    // Until the frame ends both the seated model and the NPC exist; then the NPC moves to the door
    // and the model goes.
    co_await sky::Wait::EndOfFrame();

    // Pointers from before the wait may be stale, so both are read again from their Refs. A
    // missing vehicle is allowed for below.
    BaseNPC* npc = npcRef.Get();
    vehicle = vehicleRef.Get();
    if (!npc) co_return;
    if (SmartHumanoidController* controller = smart.Get()) {
        if (SmartHumanoidWeaponController* weapons = controller->WeaponController.Get())
            weapons->HideWeapon();
        // The behaviour stays off while the body plays its exit and comes back on after the second
        // wait.
        controller->sceneObject()->SetActive(false);
    }
    // The door the driver leaves by, checked against the vehicle's door points.
    const int door = force ? ForcedExitDoor : (dead ? DeadExitDoor : NormalExitDoor);
    const auto* points = vehicle ? &vehicle->VehiclePoints.EnterFromPositions : nullptr;
    sky::SceneObject* exit = nullptr;
    // With two points and a door index of 2, or an empty entry, the first point is used instead.
    // With no usable point the NPC stays where it was taken.
    if (points && door < static_cast<int>(points->size())) exit = (*points)[static_cast<size_t>(door)].Get();
    if (!exit && points && !points->empty()) exit = points->front().Get();
    if (exit)
        npc->transform().SetPositionAndRotation(exit->transform().position(), exit->transform().rotation());
    if (sky::SceneObject* model = initedDriverModel.Get()) {
        initedDriverModel.Reset();
        if (PoolManager* pool = Pool()) pool->ReturnToPool(model);
    }
    const VehicleSpecific* data = ModelData(vehicle);
    // Death decides first, then force; only a forced exit uses the vehicle's own length, and only
    // if the vehicle has model data.
    const float wait = dead ? CorpseFallAnimationLength
                            : (force ? (data ? data->forceGetOutAnimationLength : getOutAnimationLength)
                                     : getOutAnimationLength);
    co_await sky::Wait::Seconds(wait);

    // The NPC may have gone during the seconds just waited, so it is looked up once more.
    npc = npcRef.Get();
    if (!npc) co_return;
    if (SmartHumanoidController* controller = smart.Get()) {
        if (SmartHumanoidWeaponController* weapons = controller->WeaponController.Get())
            weapons->ShowWeapon();
        controller->sceneObject()->SetActive(true);
    }
    RideAlong(*npc, false);
    // Detached before it walks or becomes a ragdoll, or the car would carry it along.
    npc->sceneObject()->SetParent(nullptr, true);
    HumanoidStatusNPC* status = initedStatusNpc.Get();
    if (dead) {
        // The same flag as canWakeUp in DropRagdoll: a corpse stays down, while the living driver
        // below may get up.
        if (status) status->ReplaceOnRagdoll(false);
    } else {
        WalkSidewalks(*npc);
        if (SmartHumanoidController* controller = smart.Get()) controller->InitBackToDummyLogic();
        if (isReplaceOnRagdoll) {
            sky::SceneObject* ragdoll = nullptr;
            if (status) status->ReplaceOnRagdoll(true, ragdoll);
            if (sky::SceneObject* hips = status && ragdoll ? status->GetRagdollHips() : nullptr)
                if (auto* body = hips->GetComponent<sky::RigidBody>())
                    body->AddForce(-transform().forward() * DropForce);
        } else {
            // Only the heading is kept, since a door point on a tilted car would leave the NPC
            // leaning: angles of 10, 90, 5 become 0, 90, 0.
            const float yaw = npc->transform().eulerAngles().y;
            npc->transform().SetRotation(sky::Quat::Euler(0.0f, yaw, 0.0f));
        }
    }
    // A corpse raises no alarm.
    if (HitEntity* by = disturber.Get(); by && !dead) {
        if (status) status->OnStatusAlarm(by);
        // BaseNPC::OnAlarm passes over a Friendly disturber; this call makes him a target without
        // that test.
        if (SmartHumanoidController* controller = smart.Get()) controller->AddPersonalTarget(by);
        // Being dragged out is a crime only when forced, done by the player's faction and suffered
        // by a living driver.
        if (force && by->Faction == Faction::Player)
            if (FactionsManager* factions = FactionsManager::Find()) factions->CommitedACrime();
    }
    // Kept for the end, because it returns this driver and with it the state the routine reads.
    Leave();
}

// The exit without animation: it runs through in one call with no wait, so plain pointers are
// enough here.
void DummyDriver::DropRagdoll(HitEntity* disturber, const sky::Vector3& direction, bool canWakeUp,
                              bool isOnWater, float waterHeight) {
    if (!HaveDriver() || !driverOnVehicle) return;
    driverOnVehicle = false;
    BaseNPC* npc = TakeNpc();
    if (!npc) {
        Leave();
        return;
    }
    DrivableVehicle* vehicle = localDrivableVehicle.Get();
    const VehicleSpecific* data = ModelData(vehicle);
    if (sky::SceneObject* root = npc->RootModel.Get()) {
        // The body is posed as it sat before ReplaceOnRagdoll swaps it below. The root is then set
        // back to zero, as the copied pose may have shifted it from the NPC.
        Pose(root, data ? data->Skeleton.Get() : nullptr);
        root->transform().SetLocalPosition(sky::Vec3::zero);
    }
    WalkSidewalks(*npc);
    if (!DriverDead) TakePedestrianSlot(npc);
    auto* status = dynamic_cast<HumanoidStatusNPC*>(npc->StatusNpc.Get());
    if (disturber) {
        SmartHumanoidController* smart = SwitchToSmart(*npc);
        if (status) status->OnStatusAlarm(disturber);
        if (smart) {
            smart->AddPersonalTarget(disturber);
            smart->InitBackToDummyLogic();
        }
        if (disturber->Faction == Faction::Player)
            if (FactionsManager* factions = FactionsManager::Find()) {
                // A driver who can get up again is reported as attacked; one who can't is reported
                // as a crime outright.
                if (canWakeUp)
                    factions->PlayerAttackHuman(DriverStatus.Get());
                else
                    factions->CommitedACrime();
            }
    }
    if (status) {
        // The water state has to be in place before ReplaceOnRagdoll is called. A surface at 10 is
        // stored as 8.4.
        status->IsInWater = isOnWater;
        status->LastWaterHeight = waterHeight - 1.6f;
        sky::SceneObject* ragdoll = nullptr;
        status->ReplaceOnRagdoll(canWakeUp, ragdoll);
        if (sky::SceneObject* hips = ragdoll ? status->GetRagdollHips() : nullptr)
            if (auto* body = hips->GetComponent<sky::RigidBody>()) body->AddForce(direction * DropForce);
    }
    Leave();
}

// The order matters: listeners are called while the vehicle and the driver's pieces are still in
// place, then cleared so that none is called twice. This object goes back last, because the steps
// before it read its fields.
void DummyDriver::Leave() {
    DummyExitEvent.Invoke();
    DummyExitEvent.Clear();
    if (DrivableVehicle* vehicle = localDrivableVehicle.Get()) vehicle->StopVehicle();
    DeInitTrafficDriver();
    DeInitDriver();
    if (PoolManager* pool = Pool()) pool->ReturnToPool(this);
}
