/*
 * Takes the hero into vehicles, keeps him seated and brings him out again, and also teleports him.
 * Reported candidates are sifted at intervals into LastDrivableVehicle, which nearly all the later
 * steps work on. GetIntoVehicle starts a walk to the door or enters at once;
 * InteractionWithVehicle then takes the seat, after which Update slides the body to the door point
 * and LateUpdate blends the skeleton into the seated pose. Leaving is refused until both have
 * ended, and it puts the hips and bones back from the poses remembered on entry. inVehicle stops
 * the search for candidates while the hero is seated, and outFromCar delays the buttons after he
 * has left.
 */
#include "character/PlayerInteractionsManager.h"
#include "quests/GameEventManager.h"

#include "camera/CameraManager.h"
#include "camera/CameraMode.h"
#include "character/AnimationController.h"
#include "character/HitEntity.h"
#include "character/Human.h"
#include "character/Player.h"
#include "character/PlayerDieManager.h"
#include "character/PlayerManager.h"
#include "character/SuperKick.h"
#include "character/WaterSensor.h"
#include "city/DummyDriver.h"
#include "controls/Controls.h"
#include "foundation/DontGoThroughThings.h"
#include "foundation/RadioManager.h"
#include "foundation/SceneLookup.h"
#include "frontend/InGameLogManager.h"
#include "frontend/MiniMap.h"
#include "platform/animation/Animator.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Graphic.h"
#include "quests/MetroManager.h"
#include "vehicles/DrivableBike.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleList.h"
#include "vehicles/VehicleSpecific.h"

#include <algorithm>
#include <any>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

namespace {

// The door point of that index; none when the vehicle has no such point.
sky::SceneObject* DoorPoint(const DrivableVehicle& vehicle, size_t index) {
    const auto& points = vehicle.VehiclePoints.EnterFromPositions;
    return index < points.size() ? points[index].Get() : nullptr;
}

bool HasRadio(const DrivableVehicle& vehicle) {
    const VehicleSpecific* model = vehicle.VehicleSpecificModel();
    return model && model->HasRadio;
}

void Radio(bool on) {
    RadioManager* radio = RadioManager::Instance();
    if (!radio) return;
    if (on)
        radio->EnableRadio();
    else
        radio->DisableRadio();
}

// A vehicle without a body counts as standing still.
float BodySpeed(const DrivableVehicle& vehicle) {
    const sky::RigidBody* rb = vehicle.MainRigidbody();
    return rb ? Vec3::Magnitude(rb->velocity()) : 0.0f;
}

// The body keeps its pitch and heading and loses its roll.
void ClearRoll(sky::Transform& t) {
    const Vector3 e = t.eulerAngles();
    t.SetRotation(sky::Quat::Euler(e.x, e.y, 0.0f));
}

void FreezeForwardRotation(DrivableVehicle& vehicle) {
    // Adds the lock to the constraints already set instead of replacing them.
    if (sky::RigidBody* rb = vehicle.MainRigidbody())
        rb->SetConstraints(rb->constraints() | sky::RigidbodyConstraints::FreezeRotationZ);
}

void ShowModel(Player& hero, bool show) {
    if (sky::SceneObject* model = hero.rootModel.Get()) model->SetActive(show);
}

// The camera back to its start mode; with `defaultConfiguration` that mode's configuration "Default".
void CameraToStartMode(Player& hero, bool target, bool defaultConfiguration) {
    // The configuration is set on the start mode itself, not on whichever mode is current. Without
    // a start mode the mode stays as it is, but the target can still be moved to the hero.
    CameraManager* director = CameraManager::Instance();
    if (!director) return;
    CameraMode* start = director->ActivateModeOnStart.Get();
    if (start) director->SetMode(start);
    if (defaultConfiguration && start) start->SetCameraConfigMode("Default");
    if (target) director->SetCameraTarget(&hero.transform());
}

void RefreshQwestArrow() {
    if (GameEventManager* quests = GameEventManager::Find()) quests->RefreshQwestArrow();
}

// The mini-map follows the vehicle; none takes it back to the hero.
void MiniMapTarget(sky::SceneObject* vehicle) {
    MiniMap* map = MiniMap::Instance();
    if (!map) return;
    if (vehicle)
        map->SetTarget(vehicle);
    else
        map->ResetTarget();
}

} // namespace

// ---------------------------------------------------------------- lookups

PlayerInteractionsManager* PlayerInteractionsManager::Find() {
    return RegisteredOrFirstFound(s_instance);
}

// PlayerManager's hero wins; the one given to SetPlayer counts only while there is no manager or
// it has no hero.
HitEntity* PlayerInteractionsManager::Player() const {
    if (PlayerManager* players = PlayerManager::Find())
        if (HitEntity* hero = players->Player()) return hero;
    return m_player.Get();
}

::Player* PlayerInteractionsManager::Hero() const {
    // Null both when there is no hero and when the hero is some other kind of HitEntity, so
    // callers have to test the result.
    return dynamic_cast<::Player*>(Player());
}

void PlayerInteractionsManager::SetPlayer(HitEntity* player) {
    m_player = player;
}

::AnimationController* PlayerInteractionsManager::animationController() const {
    if (PlayerManager* players = PlayerManager::Find())
        if (::AnimationController* motor = players->AnimationController.Get()) return motor;
    const ::Player* hero = Hero();
    return hero ? hero->AnimController() : nullptr;
}

bool PlayerInteractionsManager::IsPlayerInMetro() {
    // The existence test comes first, so Instance() is not called when there is no MetroManager.
    return MetroManager::InstanceExists() && MetroManager::Instance().InMetro;
}

bool PlayerInteractionsManager::InteractionsAllowed() const {
    if (const GameEventManager* quests = GameEventManager::Find(); quests && quests->MassacreTaskActive)
        return false;
    const PlayerManager* players = PlayerManager::Find();
    return !(players && players->WeaponIsRecharging());
}

bool PlayerInteractionsManager::IsAbleToInteractWithVehicle() const {
    const DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    return vehicle && vehicle->IsAbleToEnter();
}

// Asks the vehicle for its controller and does not look at inVehicle, so the two answers can
// differ while the hero is getting in or out.
bool PlayerInteractionsManager::IsDrivingAVehicle() const {
    const DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    return vehicle && vehicle->Controller();
}

bool PlayerInteractionsManager::IsReplaceOnRagdollAfterAnimation() const {
    const DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    return vehicle && vehicle->GetVehicleType() == VehicleType::Motorbike;
}

// The vehicle's place stands for the hero while he drives, and the hips while he is a ragdoll.
// Without a hero the result is zero, which a caller cannot tell from a real position at the
// origin.
Vector3 PlayerInteractionsManager::GetPlayerPosition() const {
    if (IsDrivingAVehicle()) return LastDrivableVehicle->transform().position();
    const HitEntity* hero = Player();
    if (!hero) return Vec3::zero;
    if (const auto* body = dynamic_cast<const Human*>(hero); body && body->CurrentRagdoll())
        if (const sky::Transform* hips = body->GetRagdollHips()) return hips->position();
    return hero->transform().position();
}

// ---------------------------------------------------------------- life cycle

void PlayerInteractionsManager::Awake() {
    s_instance.Register(this);
    // The interface's get-in and get-out buttons call these by name.
    SetHandler("GetIntoVehicle", [this] { GetIntoVehicle(); });
    SetHandler("GetOutFromVehicle", [this](const std::any& thrownOff) {
        // The pointer form of any_cast gives null instead of throwing, so an empty argument or one
        // that is not a bool counts as false.
        const bool* flag = std::any_cast<bool>(&thrownOff);
        GetOutFromVehicle(flag && *flag);
    });
}

void PlayerInteractionsManager::Start() {
    slowUpdateProc = std::make_unique<SlowUpdateProc>(
        [this] {
            // Skipped while seated: the candidate list is emptied on entry, and an empty list
            // would hide the get-out button.
            if (!inVehicle) ChooseNearestVehicle();
        },
        ChooseVehiclePeriod);
    // TweakStep overwrites TweakingTic with the vehicle's own value, so the starting one is kept
    // here.
    defoultTic = TweakingTic;
}

void PlayerInteractionsManager::FixedUpdate() {
    if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void PlayerInteractionsManager::Update() {
    if (MovePlayerToVehicle) MovePlayerToVehicleStep();
}

void PlayerInteractionsManager::LateUpdate() {
    // TweakStep uses the motor without testing it again and relies on this check.
    const ::AnimationController* motor = animationController();
    if (motor && motor->tweakStart) TweakStep();
}

// ---------------------------------------------------------------- candidates and buttons

void PlayerInteractionsManager::NewNearestVehicle(DrivableVehicle* vehicle) {
    if (!vehicle) return;
    // A vehicle reported twice is kept once, in its first place. The order matters, because
    // ChooseNearestVehicle measures the others against the front entry.
    for (const auto& known : nearestVehicles)
        if (known.Get() == vehicle) return;
    nearestVehicles.emplace_back(vehicle);
}

void PlayerInteractionsManager::ClearNearestVehicle() {
    nearestVehicles.clear();
}

void PlayerInteractionsManager::AddObstacle(DrivableVehicle* vehicle) {
    // Recorded only when the vehicle reports that it took the obstacle, so RemoveObstacles undoes
    // exactly those.
    if (vehicle && vehicle->AddObstacle()) vehiclesWithObstacles.emplace_back(vehicle);
}

void PlayerInteractionsManager::RemoveObstacles() {
    for (const auto& ref : vehiclesWithObstacles)
        if (DrivableVehicle* vehicle = ref.Get()) vehicle->RemoveObstacle();
    vehiclesWithObstacles.clear();
}

// Picks the vehicle that the get-in button will act on and stores it in LastDrivableVehicle. Dead
// references are dropped first, because everything below dereferences the entries untested. When
// no choice is possible the buttons go off, but LastDrivableVehicle keeps its value.
void PlayerInteractionsManager::ChooseNearestVehicle() {
    // A candidate may have gone back to the pool, or been destroyed, since it touched the sensor.
    std::erase_if(nearestVehicles, [](const sky::Ref<DrivableVehicle>& ref) {
        return !ref || !ref->sceneObject()->activeInHierarchy();
    });
    const HitEntity* hero = Player();
    if (nearestVehicles.empty() || !InteractionsAllowed() || !hero) {
        SwitchInOutVehicleButtons(false, false, false);
        return;
    }
    const Vector3 at = hero->transform().position();
    auto distance = [&at](const DrivableVehicle& v) { return Vec3::Distance(at, v.transform().position()); };

    // A single candidate that cannot be entered falls through to the general loop, which can still
    // drop it for its distance.
    if (nearestVehicles.size() == 1 && nearestVehicles.front()->IsAbleToEnter()) {
        DrivableVehicle* only = nearestVehicles.front().Get();
        if (distance(*only) >= distanceForDisableGetIn) {
            nearestVehicles.clear();
            SwitchInOutVehicleButtons(false, false, false);
        } else {
            LastDrivableVehicle = only;
            SwitchInOutVehicleButtons(true, false, false);
        }
        return;
    }

    // The hero is already walking to a door, so the choice must not change under him.
    if (const ::Player* body = Hero(); body && body->MoveToCar) return;
    // The last candidate in list order no farther than the first wins, not necessarily the nearest.
    const float first = distance(*nearestVehicles.front());
    // Collected and erased after the loop, since erasing inside it would invalidate the iterators
    // it runs on.
    std::vector<DrivableVehicle*> gone;
    for (const auto& ref : nearestVehicles) {
        DrivableVehicle* candidate = ref.Get();
        const float d = distance(*candidate);
        if (d >= distanceForDisableGetIn) {
            gone.push_back(candidate);
        } else if (d <= first && candidate->IsAbleToEnter()) {
            LastDrivableVehicle = candidate;
            SwitchInOutVehicleButtons(true, false, false);
        }
    }
    std::erase_if(nearestVehicles, [&gone](const sky::Ref<DrivableVehicle>& ref) {
        return std::find(gone.begin(), gone.end(), ref.Get()) != gone.end();
    });
}

void PlayerInteractionsManager::ShowButton(sky::SceneObject* button, bool show) const {
    if (button) button->SetActive(show);
}

// Shows or hides the two buttons, at once or after the waiting time. A transformer hero leaves
// before anything is touched, so his buttons and the stored wish stay as they were.
void PlayerInteractionsManager::SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait) {
    if (const ::Player* hero = Hero(); hero && hero->IsTransformer) return;
    if (!GetInVehicleButton || !GetOutVehicleButton) {
        sky::Log::Warning("GetOutButton or GetInButton is not set");
        return;
    }
    // Stored before the branch, so that a delayed routine still waiting picks up this newer wish.
    currentStateForGetInButton = vehicleIn;
    if (const DrivableVehicle* vehicle = LastDrivableVehicle.Get())
        SwitchSpriteOnGetInButton(vehicle->GetVehicleType());
    // After an exit outFromCar delays even calls that did not ask for it, until
    // DelayedGetOutButton clears the flag.
    if (wait || outFromCar) {
        StartRoutine(DelayedGetInButton());
        StartRoutine(DelayedGetOutButton(vehicleOut));
        return;
    }
    ShowButton(GetInVehicleButton.Get(), vehicleIn);
    ShowButton(GetOutVehicleButton.Get(), vehicleOut);
}

sky::Routine PlayerInteractionsManager::DelayedGetInButton() {
    co_await sky::Wait::Seconds(waitingTimeForVehicleButtons);
    // The latest wish at that moment, not the one of the call.
    ShowButton(GetInVehicleButton.Get(), currentStateForGetInButton);
}

// Unlike the get-in button, this one takes the wish of the call that started it. It also ends the
// delay that follows an exit.
sky::Routine PlayerInteractionsManager::DelayedGetOutButton(bool vehicleOut) {
    co_await sky::Wait::Seconds(waitingTimeForVehicleButtons);
    ShowButton(GetOutVehicleButton.Get(), vehicleOut);
    outFromCar = false;
}

void PlayerInteractionsManager::SwitchSpriteOnGetInButton(VehicleType type) {
    sky::Image* icon = m_EnterButtonIcon.Get();
    if (!icon) return;
    const SpritesForGetInButton& s = GetInSprites;
    switch (type) {
    case VehicleType::Car:
        icon->sprite = s.Car;
        break;
    case VehicleType::Motorbike:
        icon->sprite = s.Motorbike;
        break;
    case VehicleType::Bicycle:
        icon->sprite = s.Bicycle;
        break;
    case VehicleType::Tank:
        icon->sprite = s.Tank;
        break;
    case VehicleType::Copter:
        icon->sprite = s.Copter;
        break;
    case VehicleType::Mech:
        icon->sprite = s.Mech;
        break;
    case VehicleType::Boat:
        icon->sprite = s.Boat;
        break;
    // A type without a sprite keeps the icon of the last vehicle.
    default:
        break;
    }
}

// ---------------------------------------------------------------- getting in

void PlayerInteractionsManager::GetIntoVehicle() {
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    ::AnimationController* motor = animationController();
    ::Player* hero = Hero();
    // The pointers are tested first, since the later conditions dereference them. The rest refuses
    // a second entry while one is running, and one that starts during a kick, off the ground or
    // with the hero switched off.
    if (!vehicle || !motor || !hero || motor->tweakStart || inVehicle || MovePlayerToVehicle ||
        !vehicle->IsAbleToEnter() || SuperKick::isInKickState || !motor->IsGrounded() ||
        !hero->sceneObject()->activeInHierarchy() || !hero->enabled())
        return;

    // Sets up the walk and nothing more; the seat is taken in InteractionWithVehicle. The target
    // is null when the vehicle has no such door point.
    auto walkTo = [&](size_t door) {
        hero->MoveToCar = true;
        hero->CarToMove = DoorPoint(*vehicle, door);
        skeletonOfCharacter = hero->GetMetarig() ? hero->GetMetarig()->sceneObject() : nullptr;
    };
    sky::Transform& body = vehicle->transform();
    switch (vehicle->GetVehicleType()) {
    case VehicleType::Car: {
        Vector3 offset;
        // A blocked door is entered at once; the seat blend still gets its full time.
        tweakTimeOut = WalkToDoorTweakTimeOut;
        if (vehicle->IsDoorBlockedOffset(hero->BlockedLayerMask, hero, offset, true)) {
            InteractionWithVehicle();
            return;
        }
        walkTo(0);
        break;
    }
    case VehicleType::Motorbike: {
        // A dot product of 0.2 is a lean of about 78 degrees. A bike flat on its side gives 0 and
        // is lifted by one unit before it is turned upright, so that it does not turn into the
        // ground.
        if (Vec3::Dot(body.up(), Vec3::up) <= 0.2f) body.SetPosition(body.position() + Vec3::up);
        // The wheels lose what the last rider (or the fall) left on them.
        for (auto* wheel : vehicle->sceneObject()->GetComponentsInChildren<sky::WheelCollider>(true)) {
            wheel->motorTorque = 0.0f;
            wheel->brakeTorque = 0.0f;
            wheel->steerAngle = 0.0f;
        }
        // Built from the forward direction alone, so the heading stays and the roll goes. Doubling
        // the vector does not change its direction.
        body.SetRotation(sky::Quat::LookRotation(body.forward() * 2.0f));
        FreezeForwardRotation(*vehicle);
        if (sky::RigidBody* rb = vehicle->MainRigidbody()) rb->SetVelocity(Vec3::zero);
        // Point 0 is the left side and 1 the right; MovePlayerToVehicleStep picks by the same
        // rule, so the walk and the slide aim at the same side.
        walkTo(vehicle->PointOnTheLeft(hero->transform().position()) ? 0 : 1);
        tweakTimeOut = WalkToDoorTweakTimeOut;
        break;
    }
    case VehicleType::Bicycle:
        ClearRoll(body);
        FreezeForwardRotation(*vehicle);
        walkTo(0);
        tweakTimeOut = WalkToDoorTweakTimeOut;
        break;
    case VehicleType::Tank:
    case VehicleType::Mech:
        // No walk to be seen here, so the model is hidden at once; GetOutFromVehicle shows it
        // again.
        ShowModel(*hero, false);
        InteractionWithVehicle();
        return;
    case VehicleType::Copter: {
        const WaterSensor* water = vehicle->WaterSensor.Get();
        // Tested before anything on the copter or the hero is changed, so a refusal leaves no
        // trace.
        if (water && water->InWater()) return;
        ClearRoll(body);
        walkTo(0);
        break;
    }
    default:
        return;
    }
    // Reached by the walking cases alone. InteractionWithVehicle takes the obstacle away again
    // before the hero is seated.
    AddObstacle(vehicle);
}

// Finds the seated skeleton that the hero's bones are blended towards. A bicycle carries its own;
// other vehicles have it under the seat, reached through the controller. Both entries call this
// after Drive, as a vehicle that is not being driven may have no controller to ask.
sky::SceneObject* PlayerInteractionsManager::FindSkeletonInVehicle(DrivableVehicle& vehicle) const {
    if (vehicle.GetVehicleType() == VehicleType::Bicycle)
        if (auto* bike = dynamic_cast<DrivableBike*>(&vehicle)) return bike->metarig.Get();
    const VehicleController* controller = vehicle.Controller();
    const VehicleSpecific* model = controller ? controller->VehicleSpecific.Get() : nullptr;
    sky::SceneObject* seat = model ? model->PlayerSkeleton() : nullptr;
    return seat ? seat->FindChild("metarig") : nullptr;
}

// Stores the local pose of the hips and every bone below them, walking the tree with a stack
// instead of recursion. It has to run before the blend bends the bones, or ResetCharacterHipsPlace
// would bring back the seated pose. Without hips the list stays empty, so poses from an earlier
// ride are not reused.
void PlayerInteractionsManager::RememberHipsPose() {
    hipsPose.clear();
    sky::SceneObject* hips = characterHips.Get();
    if (!hips) return;
    std::vector<sky::SceneObject*> open{hips};
    while (!open.empty()) {
        sky::SceneObject* bone = open.back();
        open.pop_back();
        hipsPose.push_back({bone, bone->transform().localPosition(), bone->transform().localRotation()});
        for (sky::SceneObject* child : bone->children())
            open.push_back(child);
    }
}

// Seats the hero in LastDrivableVehicle. The slide and the blend are not finished here: this sets
// up their targets and flags, and Update and LateUpdate carry them out over the next frames.
void PlayerInteractionsManager::InteractionWithVehicle() {
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    ::Player* hero = Hero();
    if (!InteractionsAllowed() || !vehicle || !hero) return;
    RemoveObstacles();

    ::DummyDriver* driver = vehicle->GetComponentInChildren<::DummyDriver>();
    // A living driver makes this a forced entry, which also sends the slide to another door point.
    // It is worked out first, while the driver is still in the seat.
    forceEnter = driver && !driver->DriverDead && driver->HaveDriver();
    if (HasRadio(*vehicle)) Radio(true);
    MovePlayerToVehicle = true;
    vehicle->Drive(hero);

    sky::Transform* skeleton = hero->GetMetarig();
    skeletonOfCharacter = skeleton ? skeleton->sceneObject() : nullptr;
    // The hero's hips and the seat's hips are the two roots that TweakStep brings together, so
    // both must be found before a blend can move anything.
    characterHips = skeletonOfCharacter ? skeletonOfCharacter->FindChild("hips") : nullptr;
    RememberHipsPose();
    skeletonInVehicle = FindSkeletonInVehicle(*vehicle);
    driverHips = skeletonInVehicle ? skeletonInVehicle->FindChild("hips") : nullptr;

    // From here on the hero moves with the vehicle, so the slide only has to close the gap between
    // him and the door.
    hero->sceneObject()->SetParent(vehicle->sceneObject());
    hero->GetInOutVehicle(true, forceEnter, vehicle, false);
    if (VehicleController* controller = vehicle->Controller()) controller->Animate(vehicle);
    // Any DummyDriver on a motorbike counts here, a dead one included, whereas forceEnter asks for
    // a living one.
    const bool hijackedMoto = driver && vehicle->GetVehicleType() == VehicleType::Motorbike;
    hero->ProceedDriverStatus(vehicle, true, hijackedMoto ? GetInMotorcycleAnimationLength : 0.0f);
    ClearNearestVehicle();
    SwitchInOutVehicleButtons(false, true, true);
    if (driver) driver->InitOutOfVehicle(forceEnter, hero, IsReplaceOnRagdollAfterAnimation());
    AfterSeated(*vehicle);
}

// Shared end of both ways in. Setting inVehicle stops the candidate search and is what the exits
// test for.
void PlayerInteractionsManager::AfterSeated(DrivableVehicle& vehicle) {
    const VehicleSpecific* model = vehicle.VehicleSpecificModel();
    InGameLogManager::TryRegisterNewMessage(MessageType::SitInCar,
                                            sky::EnumName(model ? model->Name : VehicleList::None));
    MiniMapTarget(vehicle.sceneObject());
    inVehicle = true;
    RefreshQwestArrow();
}

// Puts the hero in the seat without walk, slide or blend: MovePlayerToVehicle is not set, and the
// hips go straight under the seated skeleton.
void PlayerInteractionsManager::InstantEnterVehicle(DrivableVehicle* vehicle, bool isTransformer) {
    ::Player* hero = Hero();
    if (!vehicle || !hero) return;
    // A hijack flag left from an earlier entry would make this one look forced.
    forceEnter = false;
    LastDrivableVehicle = vehicle;
    if (HasRadio(*vehicle)) Radio(true);
    sky::Transform* skeleton = hero->GetMetarig();
    skeletonOfCharacter = skeleton ? skeleton->sceneObject() : nullptr;
    sky::Transform* hips = hero->GetHips();
    characterHips = hips ? hips->sceneObject() : nullptr;
    // Taken before the hips change parent, while the bones still have the hero's own pose.
    RememberHipsPose();
    vehicle->Drive(hero);
    // A transformer is not attached to the vehicle here and gets no seated skeleton.
    if (!isTransformer) {
        skeletonInVehicle = FindSkeletonInVehicle(*vehicle);
        driverHips = skeletonInVehicle ? skeletonInVehicle->FindChild("hips") : nullptr;
        hero->sceneObject()->SetParent(vehicle->sceneObject());
        if (characterHips && skeletonInVehicle) characterHips->SetParent(skeletonInVehicle.Get());
    }
    hero->GetInOutVehicle(true, forceEnter, vehicle, false);
    hero->ProceedDriverStatus(vehicle, true, 0.0f);
    ClearNearestVehicle();
    SwitchInOutVehicleButtons(false, true, true);
    AfterSeated(*vehicle);
}

// ---------------------------------------------------------------- the slide and the skeleton blend

void PlayerInteractionsManager::MovePlayerToVehicleStep() {
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    ::Player* hero = Hero();
    if (!vehicle || !hero) {
        MovePlayerToVehicle = false;
        return;
    }
    const bool moto = vehicle->GetVehicleType() == VehicleType::Motorbike;
    sky::Transform& t = hero->transform();
    // Point 0 by default, 3 for a forced entry into anything but a motorbike, 1 for a motorbike
    // approached from the right. The side is worked out anew each frame from where the hero is
    // now.
    size_t door = 0;
    if (forceEnter && !moto)
        door = 3;
    else if (moto && !vehicle->PointOnTheLeft(t.position()))
        door = 1;
    const sky::SceneObject* target = DoorPoint(*vehicle, door);
    if (!target) {
        // Without a point to reach the flag must still fall, or IsPossibleGetOut would refuse the
        // exit for good.
        MovePlayerToVehicle = false;
        return;
    }
    const Vector3 goal = target->transform().position();
    const sky::Quaternion turn = target->transform().rotation();
    const float share = sky::Mathf::Clamp01(sky::Time::deltaTime() * MovePlayerToVehicleSpeed);
    t.SetPosition(t.position() + (goal - t.position()) * share);
    t.SetRotation(sky::Quat::Lerp(t.rotation(), turn, RotatePlayerToVehicleSpeed));
    // A squared distance, so the slide ends about 0.32 units away. The shrinking steps would take
    // long over the rest, so the hero is set on the point exactly.
    if (Vec3::SqrMagnitude(goal - t.position()) < 0.1f) {
        MovePlayerToVehicle = false;
        t.SetPosition(goal);
        t.SetRotation(turn);
        if (sky::NavigationAgent* agent = hero->agent.Get()) agent->SetEnabled(false);
    }
}

// One frame of the blend. The animator is switched off so that it does not write over the bones
// posed here.
void PlayerInteractionsManager::TweakStep() {
    ::AnimationController* motor = animationController();
    if (sky::Animator* animator = motor->MainAnimator.Get()) animator->SetEnabled(false);
    // With a time-out of 1 and frames of 0.25 s, five steps bring the timer to 1.25 and the sixth
    // ends the blend. That last step still poses the bones below.
    if (tweakTimer > tweakTimeOut) {
        motor->tweakStart = false;
        tweakTimer = 0.0f;
    } else {
        tweakTimer += sky::Time::deltaTime();
    }
    if (const DrivableVehicle* vehicle = LastDrivableVehicle.Get())
        TweakingTic = vehicle->ToSitPositionLerpTic;
    // The hips are moved first, since turning or moving them carries along the bones that
    // TweakingSkeleton then sets.
    MoveCharacterToSitPosition(characterHips.Get(), driverHips.Get(), TweakingTic);
    TweakingSkeleton(characterHips.Get(), driverHips.Get(), TweakingTic);
}

void PlayerInteractionsManager::MoveCharacterToSitPosition(sky::SceneObject* node, sky::SceneObject* sample,
                                                           float tic) {
    if (!node || !sample) return;
    // Under the sample's parent the hips follow the vehicle, so the blend closes on a target that
    // does not drive away.
    node->SetParent(sample->parent());
    sky::Transform& t = node->transform();
    const sky::Transform& s = sample->transform();
    // From 1 upwards the pose is copied whole. Below that each step covers a share of what is
    // left: at 0.2, ten steps leave about a tenth of the distance.
    if (tic >= 1.0f) {
        t.SetPosition(s.position());
        t.SetRotation(s.rotation());
        return;
    }
    t.SetPosition(Vec3::Lerp(t.position(), s.position(), tic));
    t.SetRotation(sky::Quat::Lerp(t.rotation(), s.rotation(), tic));
}

void PlayerInteractionsManager::TweakingSkeleton(sky::SceneObject* node, sky::SceneObject* sample,
                                                 float tic) {
    if (!node || !sample) return;
    sky::Transform& t = node->transform();
    // World rotations are used, so a bone must be set before its children, which turn with it.
    // Positions are left alone, which keeps the lengths of the hero's own bones.
    t.SetRotation(tic >= 1.0f ? sample->transform().rotation()
                              : sky::Quat::Lerp(t.rotation(), sample->transform().rotation(), tic));
    for (sky::SceneObject* child : node->children())
        if (sky::SceneObject* match = sample->FindChild(child->name())) TweakingSkeleton(child, match, tic);
    const DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    const VehicleType type = vehicle ? vehicle->GetVehicleType() : VehicleType::None;
    // The two kinds of bike do not raise the flag; any other type does, and so does having no
    // vehicle at all.
    if (type != VehicleType::Bicycle && type != VehicleType::Motorbike) sitInVehicle = true;
}

void PlayerInteractionsManager::StopTweakingSkeleton() {
    if (::AnimationController* motor = animationController()) motor->tweakStart = false;
}

// Undoes what the seat did to the skeleton. The stored poses are local, so the hips must be back
// under the hero's own skeleton before they are written. The list is kept afterwards, so a second
// call, as DieInCar makes for some vehicles, writes the same poses again.
void PlayerInteractionsManager::ResetCharacterHipsPlace() {
    sky::SceneObject* hips = characterHips.Get();
    sky::SceneObject* skeleton = skeletonOfCharacter.Get();
    // The remembered skeleton may be missing or gone, in which case the hero's current one serves.
    if (!skeleton)
        if (const ::Player* hero = Hero())
            if (sky::Transform* own = const_cast<::Player*>(hero)->GetMetarig())
                skeleton = own->sceneObject();
    if (!hips || !skeleton) return;
    hips->SetParent(skeleton);
    for (const BonePose& pose : hipsPose)
        if (sky::SceneObject* bone = pose.bone.Get()) {
            bone->transform().SetLocalPosition(pose.localPosition);
            bone->transform().SetLocalRotation(pose.localRotation);
        }
}

// Moves the hero's skeleton beside the bicycle's rider, or back under his own model. Switching on
// does nothing for other vehicles, so callers need not test the type.
void PlayerInteractionsManager::SwitchSkeletons(bool on, bool isAnimatorRebind) {
    ::Player* hero = Hero();
    sky::Transform* skeleton = hero ? hero->GetMetarig() : nullptr;
    if (!skeleton) return;
    if (on) {
        auto* bike = dynamic_cast<DrivableBike*>(LastDrivableVehicle.Get());
        sky::SceneObject* rider = bike ? bike->metarig.Get() : nullptr;
        if (!rider) return;
        skeleton->sceneObject()->SetParent(rider->parent());
        if (isAnimatorRebind)
            if (sky::Animator* animator = bike->animator.Get()) animator->Rebind();
        return;
    }
    sky::SceneObject* model = hero->rootModel.Get();
    if (model && skeleton->sceneObject()->parent() != model) skeleton->sceneObject()->SetParent(model);
    if (!isAnimatorRebind) return;
    // Follows the change of parent, so that the animator binds to the hierarchy as it now is; the
    // skeleton's own offset is cleared last.
    if (auto* animator = hero->GetComponent<sky::Animator>()) animator->Rebind();
    skeleton->SetLocalPosition(Vec3::zero);
    skeleton->SetLocalRotation(sky::Quat::Identity());
}

// ---------------------------------------------------------------- leaving

bool PlayerInteractionsManager::IsPossibleGetOut() const {
    const ::AnimationController* motor = animationController();
    return LastDrivableVehicle && !(motor && motor->tweakStart) && inVehicle && !MovePlayerToVehicle;
}

// First takes the hero out in a way that suits the vehicle and its speed, then resets the radio,
// camera, controls, map and flags for all types alike. isRaggdol means he was thrown off.
void PlayerInteractionsManager::GetOutFromVehicle(bool isRaggdol) {
    if (!IsPossibleGetOut()) return;
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    ::Player* hero = Hero();
    if (!hero) return;

    // Deep water overrides the vehicle type: no jump and no exit at speed, just out.
    if (vehicle->DeepInWater) {
        hero->sceneObject()->SetParent(nullptr);
        ResetCharacterHipsPlace();
        ShowModel(*hero, true);
        hero->GetInOutVehicle(false, false, vehicle, true);
        hero->ResetRotation();
    } else {
        // Read before any StopVehicle call can change it, as the choice between jumping and
        // stepping out rests on it.
        const float speed = BodySpeed(*vehicle);
        VehicleController* controller = vehicle->Controller();
        switch (vehicle->GetVehicleType()) {
        case VehicleType::Car: {
            // Also asked before the stop. A car without a controller counts as a crash.
            const bool crash = controller ? !controller->EnabledToExit() : true;
            if (speed >= DropFromSpeedCar && vehicle->HasExitAnimation()) {
                ResetCharacterHipsPlace();
                hero->JumpOutFromVehicle(true, JumpOutFromCarAnimationLenght, true, true, false, false,
                                         vehicle);
            } else {
                if (controller) controller->StopVehicle(true);
                ResetCharacterHipsPlace();
                hero->GetInOutVehicle(false, false, vehicle, crash);
                hero->ResetRotation();
            }
            break;
        }
        case VehicleType::Motorbike:
            // A rider thrown off does not jump, however fast the bike is: he takes the other
            // branch, which passes isRaggdol on.
            if (speed >= DropFromSpeedMoto && !isRaggdol) {
                hero->sceneObject()->SetParent(nullptr);
                ResetCharacterHipsPlace();
                hero->ResetRotation();
                hero->JumpOutFromVehicle(true, JumpOutFromMotoAnimationLenght, speed >= DropFromSpeedFastMoto,
                                         true, false, false, vehicle);
                // Gives the riderless bike its rotation back, which FreezeForwardRotation had
                // limited on entry.
                if (sky::RigidBody* rb = vehicle->MainRigidbody())
                    rb->SetConstraints(rb->constraints() & ~sky::RigidbodyConstraints::FreezeRotation);
            } else {
                ResetCharacterHipsPlace();
                hero->ResetRotation();
                vehicle->StopVehicle();
                hero->GetInOutVehicle(false, false, vehicle, isRaggdol);
            }
            break;
        case VehicleType::Bicycle:
            // The bones are put back before the skeleton goes under the hero's model and the
            // animator is rebound.
            ResetCharacterHipsPlace();
            SwitchSkeletons(false, true);
            hero->GetInOutVehicle(false, false, vehicle, false);
            break;
        case VehicleType::Tank:
        case VehicleType::Mech:
            ResetCharacterHipsPlace();
            ShowModel(*hero, true);
            hero->GetInOutVehicle(false, false, vehicle, false);
            // Must come before CameraToStartMode below, while the mode used for the mech is still
            // the current one.
            if (vehicle->GetVehicleType() == VehicleType::Mech)
                if (CameraManager* director = CameraManager::Instance())
                    if (CameraMode* mode = director->GetCurrentCameraMode())
                        mode->SetCameraConfigMode("Default");
            break;
        case VehicleType::Copter: {
            ResetCharacterHipsPlace();
            auto* copter = dynamic_cast<DrivableHelicopter*>(vehicle);
            // Stepping out needs ground below. In the air the hero jumps, and a vehicle that is no
            // DrivableHelicopter is treated as if it stood on the ground.
            if (!copter || copter->IsGrounded())
                hero->GetInOutVehicle(false, false, vehicle, false);
            else
                hero->JumpOutFromVehicle(true, JumpOutFromHelicopterAnimationLenght, false, false, true, true,
                                         vehicle);
            break;
        }
        default:
            break;
        }
    }

    if (HasRadio(*vehicle)) Radio(false);
    // A hero who was thrown off does not become the camera's target here.
    CameraToStartMode(*hero, !isRaggdol, true);
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    MiniMapTarget(nullptr);
    vehicle->GetOut();
    hero->ProceedDriverStatus(vehicle, false, 0.0f);
    // Asked after GetOut, when the vehicle no longer holds its driver; if it can be entered again,
    // the get-in button returns after the delay.
    if (vehicle->IsAbleToEnter()) SwitchInOutVehicleButtons(true, false, true);
    outFromCar = true;
    inVehicle = false;
    RefreshQwestArrow();
    sitInVehicle = false;
}

void PlayerInteractionsManager::DieInCar() {
    if (!inVehicle) return;
    if (PlayerDieManager* deaths = PlayerDieManager::Instance()) {
        deaths->dieInCar = true;
        deaths->OnPlayerDie();
    }
    if (CameraManager* director = CameraManager::Instance())
        director->SetMode(director->GetCameraModeByType(Modes::Type::Dead));
    // Both must be stopped before GetOutFromVehicle, which would otherwise refuse the exit in the
    // middle of a slide or blend and leave the dead hero in the seat.
    MovePlayerToVehicle = false;
    StopTweakingSkeleton();
    ::Player* hero = Hero();
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    if (!hero || !vehicle) return;
    if (hero->IsTransformer) {
        InstantExitVehicle(false);
        return;
    }
    const VehicleType type = vehicle->GetVehicleType();
    // Called with false, since the fall is played afterwards, by the vehicle type that was read
    // before the exit.
    GetOutFromVehicle(false);
    switch (type) {
    case VehicleType::Car:
        ResetCharacterHipsPlace();
        // Without an exit animation the length is zero.
        hero->JumpOutFromVehicle(false, vehicle->HasExitAnimation() ? JumpOutFromCarAnimationLenght : 0.0f,
                                 true, false, false, false, vehicle);
        break;
    case VehicleType::Motorbike:
    case VehicleType::Copter:
        hero->sceneObject()->SetParent(nullptr);
        ResetCharacterHipsPlace();
        hero->ReplaceOnRagdoll(false, false);
        break;
    case VehicleType::Bicycle:
        SwitchSkeletons(false, true);
        hero->ReplaceOnRagdoll(false, false);
        break;
    default:
        break;
    }
}

// Takes the hero out at once, whatever stage the entry is at, as IsPossibleGetOut is not asked.
// The vehicle is found through the hero's parent and not through LastDrivableVehicle, which is
// then set to match. If the parent is no vehicle, null is returned and nothing has changed. The
// argument is ignored.
DrivableVehicle* PlayerInteractionsManager::InstantExitVehicle(bool) {
    ::Player* hero = Hero();
    sky::SceneObject* seat = hero ? hero->sceneObject()->parent() : nullptr;
    DrivableVehicle* vehicle = seat ? seat->GetComponent<DrivableVehicle>() : nullptr;
    if (!vehicle) return nullptr;
    LastDrivableVehicle = vehicle;
    if (VehicleController* controller = vehicle->Controller()) controller->StopVehicle(true);
    ResetCharacterHipsPlace();
    hero->sceneObject()->SetParent(nullptr);
    SwitchSkeletons(false, true);
    hero->GetInOutVehicle(false, false, vehicle, false);
    hero->ResetRotation();
    if (HasRadio(*vehicle)) Radio(false);
    CameraToStartMode(*hero, true, false);
    Controls::SetControlsByType(ControlsType::Character);
    MiniMapTarget(nullptr);
    vehicle->GetOut();
    hero->ProceedDriverStatus(vehicle, false, 0.0f);
    outFromCar = true;
    inVehicle = false;
    RefreshQwestArrow();
    sitInVehicle = false;
    return vehicle;
}

// Sets the buttons and flags as after an exit without moving the hero or touching the vehicle.
void PlayerInteractionsManager::ResetGetInOutButtons() {
    SwitchInOutVehicleButtons(true, false, true);
    outFromCar = true;
    inVehicle = false;
    sitInVehicle = false;
}

// ---------------------------------------------------------------- teleport

bool PlayerInteractionsManager::TeleportPlayerToPosition(const Vector3& position,
                                                         const sky::Quaternion& rotation) {
    if (!Player()) return false;
    if (teleport) StopRoutine(teleport);
    teleport = {};
    teleport = StartRoutine(Teleport(position, rotation));
    return true;
}

bool PlayerInteractionsManager::TeleportPlayerToPosition(const Vector3& position) {
    return TeleportPlayerToPosition(position, sky::Quat::Identity());
}

// The target's pose is copied now; moving it later does not change the destination.
bool PlayerInteractionsManager::TeleportPlayerToPosition(const sky::Transform& target) {
    return TeleportPlayerToPosition(target.position(), target.rotation());
}

// The parameters are taken by value because the routine outlives the call: a reference to the
// identity rotation made in the overload above would dangle after the first wait.
sky::Routine PlayerInteractionsManager::Teleport(Vector3 position, sky::Quaternion rotation) {
    // A Ref and not a plain pointer, since the hero can be destroyed during any of the waits;
    // hence the repeated tests below.
    const sky::Ref<HitEntity> hero = Player();
    auto busy = [this, &hero] {
        const auto* body = dynamic_cast<const Human*>(hero.Get());
        const PlayerManager* players = PlayerManager::Find();
        return inVehicle || (players && players->IsGettingInOrOut()) || (body && body->CurrentRagdoll());
    };
    // Waits as long as it takes for the hero to leave a vehicle or stop being a ragdoll, as moving
    // him then would break the seat or the fall.
    while (hero && busy())
        co_await sky::Wait::Seconds(TeleportWait);
    if (!hero) {
        teleport = {};
        co_return;
    }
    auto place = [&hero, &position, &rotation] {
        sky::Transform& t = hero->transform();
        t.SetPosition(position);
        t.SetRotation(rotation);
        if (sky::RigidBody* rb = hero->GetComponent<sky::RigidBody>()) rb->SetVelocity(Vec3::zero);
        // Moved by hand: the tunnelling guard must not take the jump for a fall through something.
        if (auto* guard = hero->GetComponent<DontGoThroughThings>()) guard->SetPrevPostion(position);
    };
    // Hidden before the move, so that he is not seen between the two places.
    hero->sceneObject()->SetActive(false);
    place();
    // A body that keeps being pushed away is shown after a bounded number of tries, never left hidden.
    for (int tries = 0; hero && tries < TeleportMaxPlacings &&
                        Vec3::Distance(hero->transform().position(), position) > TeleportPlacedDistance;
         ++tries) {
        place();
        co_await sky::Wait::Frame();
    }
    if (hero) hero->sceneObject()->SetActive(true);
    co_await sky::Wait::Frame();
    // Emptied at the end, so that the next teleport does not try to stop a routine that has
    // finished.
    teleport = {};
}
