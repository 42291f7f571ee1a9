#pragma once
// The tank: the hero's tank (also the garage's "Tank"), the AI crew's tank, their driving and turret
// controllers, the cannon, the effects and the wreck; and the spot where the hero's tank stands.

namespace sky {
class SceneObject;
}

namespace content {

namespace TankTemplates {
inline constexpr const char* Tank = "Tank"; // the garage item names this template
inline constexpr const char* AITank = "Vehicle.Tank.AI";
inline constexpr const char* Controller = "Vehicle.Tank.Controller";
inline constexpr const char* Guns = "Vehicle.Tank.Guns";
inline constexpr const char* Cannon = "Vehicle.Tank.Cannon";
inline constexpr const char* Wreck = "Vehicle.Tank.Wreck";
inline constexpr const char* Dust = "Effects.Tank.Dust";
inline constexpr const char* NormalExhaust = "Effects.Tank.Exhaust";
inline constexpr const char* HeavyExhaust = "Effects.Tank.HeavyExhaust";
} // namespace TankTemplates

// Where the hero's tank stands: the curb lane of the street north of the first crossing.
struct TankPlan {
    static constexpr float X = -6.0f, Z = 60.0f;
    static constexpr float Heading = 0.0f;
};
void AddTankSpot(sky::SceneObject* city);

} // namespace content
