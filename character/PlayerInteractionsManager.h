#pragma once
// Puts the hero into vehicles and takes him out again; here, the scene's reference to the hero and what
// the hero's walk to a car door and his death ask of it.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class HitEntity;
class DrivableVehicle;

class PlayerInteractionsManager : public sky::Component {
public:
    // The registered manager, or the first one in the scene (registered then); none when there is none.
    static PlayerInteractionsManager* Find();

    void Awake() override { s_instance.Register(this); }
    void OnDestroy() override { s_instance.Unregister(this); }

    // The metro exists and the hero rides it.
    static bool IsPlayerInMetro();

    // The player manager's current hero; without a player manager, the one set here.
    HitEntity* Player() const;
    void SetPlayer(HitEntity* player);
    bool inVehicle = false;
    bool sitInVehicle = false; // the hero's skeleton has been blended onto a seat
    // Back to the on-foot state after the driven vehicle was destroyed (the buttons join with the seating).
    void ResetGetInOutButtons() {
        inVehicle = false;
        sitInVehicle = false;
    }
    // The vehicle offered, being entered, driven or last left.
    sky::Ref<DrivableVehicle> LastDrivableVehicle;

    // The driven vehicle's position while the hero sits in one, else his ragdoll's hips while he lies as one,
    // else the hero's; the origin without a hero.
    sky::Vector3 GetPlayerPosition() const;
    bool IsAbleToInteractWithVehicle() const;
    // Seats the hero in LastDrivableVehicle.
    void InteractionWithVehicle();
    // Every vehicle offered as an obstacle to the hero's walk takes its obstacle away.
    void RemoveObstacles();
    // The hero died in his seat: the death screen and its camera. Nothing unless he is in a vehicle.
    void DieInCar();
    void InstantExitVehicle(bool withAnimation);

private:
    static inline SceneInstance<PlayerInteractionsManager> s_instance;
    sky::Ref<HitEntity> m_player;
};
