#pragma once
// The garage's main vehicle: the vehicle item last equipped, stored under "MainVehicle" and spawned by the
// garage's respawner. Here what equipping and the new-game reset need.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ControlableObjectRespawner;
class GameItemVehicle;

class GarageManager : public sky::Component {
public:
    static constexpr const char* VehicleKey = "MainVehicle";
    static constexpr const char* MainVehicleKey = VehicleKey;

    sky::Ref<ControlableObjectRespawner> MainRespawner;

    // The registered manager, or the first one in the scene (then kept); none when there is none.
    static GarageManager* Instance();

    // Makes the vehicle the main one: stored, and its template given to the garage's respawner.
    void SetVehicle(const GameItemVehicle* vehicle);
    // Whether the vehicle's template is the one the garage's respawner spawns.
    bool IsMainVehicle(const GameItemVehicle* vehicle) const;
    static void ClearGarageInfo();

    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Unregister(this); }

private:
    static inline SceneInstance<GarageManager> instance;
};
