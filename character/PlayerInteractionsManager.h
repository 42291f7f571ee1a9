#pragma once
// Puts the hero into every kind of vehicle and takes him out again: the choice of the vehicle offered
// to the player, the get-in and get-out buttons, the walk to the door, the seating and the hand-over to
// the vehicle, the blend of the hero's skeleton onto the seat, leaving (jumping out at speed), dying in
// the seat and the teleport. It is also how other code reaches the hero and asks whether he drives.

#include "foundation/SceneInstance.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

class AnimationController;
class DrivableVehicle;
class HitEntity;
class Player;
enum class VehicleType;
namespace sky {
class Image;
class Transform;
} // namespace sky

// The get-in button's picture per vehicle kind.
struct SpritesForGetInButton {
    std::string Car, Motorbike, Bicycle, Tank, Copter, Mech, Boat;
};

class PlayerInteractionsManager : public sky::Component {
public:
    static constexpr float DropFromSpeedCar = 15.0f;      // m/s: leaving a car is a jump-out
    static constexpr float DropFromSpeedMoto = 7.0f;      // m/s: leaving a motorbike is a jump-out
    static constexpr float DropFromSpeedFastMoto = 20.0f; // m/s: ... that ends in a ragdoll
    static constexpr float waitingTimeForVehicleButtons = 5.0f;
    static constexpr float distanceForDisableGetIn = 6.0f;
    static constexpr float JumpOutFromCarAnimationLenght = 1.05f;
    static constexpr float JumpOutFromMotoAnimationLenght = 0.2f;
    static constexpr float JumpOutFromHelicopterAnimationLenght = 2.7f;
    static constexpr float GetInMotorcycleAnimationLength = 2.0f;
    static constexpr float ChooseVehiclePeriod = 0.1f;
    static constexpr float WalkToDoorTweakTimeOut = 3.0f;
    static constexpr float TeleportWait = 0.25f;
    static constexpr float TeleportPlacedDistance = 5.0f;
    // Frames the teleport places the hero again before it gives up and shows him where he is.
    static constexpr int TeleportMaxPlacings = 100;

    // The registered manager, or the first one in the scene (registered then); none when there is none.
    static PlayerInteractionsManager* Find();

    // The player manager's current hero; without a player manager, the one set here.
    HitEntity* Player() const;
    // The same as the hero's type; none when the current hero is a bare damageable stand-in.
    ::Player* Hero() const;
    void SetPlayer(HitEntity* player);
    ::AnimationController* animationController() const;

    // ---- state

    // The vehicle offered, being entered, driven or last left.
    sky::Ref<DrivableVehicle> LastDrivableVehicle;
    float MovePlayerToVehicleSpeed = 10.0f;
    float RotatePlayerToVehicleSpeed = 1.0f; // 1: at once
    bool MovePlayerToVehicle = false;        // the final slide to the seat point runs
    sky::Ref<sky::SceneObject> GetInVehicleButton, GetOutVehicleButton, GetInMetroButton;
    SpritesForGetInButton GetInSprites;
    sky::Ref<sky::Image> m_EnterButtonIcon;
    float TweakingTic = 0.2f;
    float defoultTic = 0.2f;
    float tweakTimer = 0.0f;
    float tweakTimeOut = 0.0f;
    bool forceEnter = false; // the vehicle had a living AI driver
    std::vector<sky::Ref<DrivableVehicle>> vehiclesWithObstacles;
    std::vector<sky::Ref<DrivableVehicle>> nearestVehicles;
    bool outFromCar = false; // the hero left a vehicle less than 5 s ago
    bool currentStateForGetInButton = false;
    bool inVehicle = false;
    bool sitInVehicle = false; // the hero's skeleton has been blended onto a seat

    sky::SceneObject* SkeletonOfCharacter() const { return skeletonOfCharacter.Get(); }
    sky::SceneObject* CharacterHips() const { return characterHips.Get(); }
    sky::SceneObject* SkeletonInVehicle() const { return skeletonInVehicle.Get(); }
    sky::SceneObject* DriverHips() const { return driverHips.Get(); }

    // ---- entering

    // The metro exists and the hero rides it.
    static bool IsPlayerInMetro();
    // False while a massacre task runs or the hero's gun reloads.
    bool InteractionsAllowed() const;
    // The get-in button's action.
    void GetIntoVehicle();
    bool IsAbleToInteractWithVehicle() const;
    // Seats the hero in LastDrivableVehicle.
    void InteractionWithVehicle();
    // Seats the hero at once, without approach, slide or AI driver (the car/robot transformer).
    void InstantEnterVehicle(DrivableVehicle* vehicle, bool isTransformer);
    void AddObstacle(DrivableVehicle* vehicle);
    // Every vehicle offered as an obstacle to the hero's walk takes its obstacle away.
    void RemoveObstacles();
    void NewNearestVehicle(DrivableVehicle* vehicle);
    void ClearNearestVehicle();
    const std::vector<sky::Ref<DrivableVehicle>>& NearestVehicles() const { return nearestVehicles; }
    // Picks the vehicle offered to the player among the candidates (every 0.1 s on foot).
    void ChooseNearestVehicle();
    void SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait);
    void SwitchSpriteOnGetInButton(VehicleType type);
    // The skeleton blend onto the seat.
    void MoveCharacterToSitPosition(sky::SceneObject* node, sky::SceneObject* sample, float tic);
    void TweakingSkeleton(sky::SceneObject* node, sky::SceneObject* sample, float tic);
    void StopTweakingSkeleton();
    bool IsReplaceOnRagdollAfterAnimation() const;

    // ---- leaving

    // Leaves the vehicle by its kind; the get-out button's action (with false).
    void GetOutFromVehicle(bool isRaggdol);
    bool IsPossibleGetOut() const;
    // The hero died in his seat.
    void DieInCar();
    // Leaves at once the vehicle the hero is a child of and returns it; the flag changes nothing.
    DrivableVehicle* InstantExitVehicle(bool isTransformer);
    // After the driven vehicle blew up: the get-in button returns after 5 s, nobody is seated.
    void ResetGetInOutButtons();
    void ResetCharacterHipsPlace();
    // Swaps the hero's skeleton with a bicycle's rider skeleton.
    void SwitchSkeletons(bool on, bool isAnimatorRebind);
    bool IsDrivingAVehicle() const;
    // The driven vehicle's position while driving; else the ragdoll's hips while the hero lies as one;
    // else the hero's.
    sky::Vector3 GetPlayerPosition() const;
    bool TeleportPlayerToPosition(const sky::Vector3& position, const sky::Quaternion& rotation);
    bool TeleportPlayerToPosition(const sky::Vector3& position);
    bool TeleportPlayerToPosition(const sky::Transform& target);
    bool IsTeleporting() const { return static_cast<bool>(teleport); }

    // ---- engine hooks

    void Awake() override;
    void Start() override;
    void OnDestroy() override { s_instance.Unregister(this); }
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    // Every frame while MovePlayerToVehicle.
    void MovePlayerToVehicleStep();
    // After the frame's animation while the motor's tweakStart is set.
    void TweakStep();
    // The seat skeleton of the vehicle (the bicycle's own rig, else the controller's model data's).
    sky::SceneObject* FindSkeletonInVehicle(DrivableVehicle& vehicle) const;
    // The last steps of every seating: the log line, the map and the seated state.
    void AfterSeated(DrivableVehicle& vehicle);
    void ShowButton(sky::SceneObject* button, bool show) const;
    sky::Routine DelayedGetInButton();
    sky::Routine DelayedGetOutButton(bool vehicleOut);
    sky::Routine Teleport(sky::Vector3 position, sky::Quaternion rotation);
    void RememberHipsPose();

    static inline SceneInstance<PlayerInteractionsManager> s_instance;
    sky::Ref<HitEntity> m_player;
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
    sky::RoutineHandle teleport;
    sky::Ref<sky::SceneObject> skeletonOfCharacter, characterHips, skeletonInVehicle, driverHips;
    // The pose of the hips and every bone below them in the hero's own rig before a seat bent them; the
    // hero's clips key none of these bones, so it is put back when the hips return.
    struct BonePose {
        sky::Ref<sky::SceneObject> bone;
        sky::Vector3 localPosition{0.0f};
        sky::Quaternion localRotation;
    };
    std::vector<BonePose> hipsPose;
};
