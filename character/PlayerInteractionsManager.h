#pragma once
// Puts the hero into vehicles and takes him out again; here, the scene's reference to the hero.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class HitEntity;
class DrivableVehicle;

class PlayerInteractionsManager : public sky::Component {
public:
    // The registered manager, or the first one in the scene (registered then); none when there is none.
    static PlayerInteractionsManager* Find();

    void Awake() override { s_instance.Register(this); }
    void OnDestroy() override { s_instance.Unregister(this); }

    // The hero died in his seat: the death screen and its camera. Nothing unless he is in a vehicle.
    void DieInCar();
    // The metro exists and the hero rides it.
    static bool IsPlayerInMetro();

    HitEntity* Player() const { return m_player.Get(); }
    void SetPlayer(HitEntity* player);
    bool inVehicle = false;
    bool sitInVehicle = false; // the hero's skeleton has been blended onto a seat
    // The vehicle offered, being entered, driven or last left.
    sky::Ref<DrivableVehicle> LastDrivableVehicle;

private:
    static inline SceneInstance<PlayerInteractionsManager> s_instance;
    sky::Ref<HitEntity> m_player;
};
