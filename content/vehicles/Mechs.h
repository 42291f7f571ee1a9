#pragma once
// The two mech models (the two-legged walker and the spider) with their driving controllers, animator
// controllers, guns and wreck, and the spot in the city where a walker stands parked.

namespace sky {
class SceneObject;
}

namespace content {

namespace MechTemplates {
// The walker's body; the garage's "Mech Walker" item puts this one in the garage.
inline constexpr const char* Bigfoot = "MechBigfoot";
inline constexpr const char* Spider = "MechSpider";
inline constexpr const char* BigfootController = "Vehicle.MechBigfoot.Controller";
inline constexpr const char* SpiderController = "Vehicle.MechSpider.Controller";
inline constexpr const char* Guns = "Vehicle.Mech.Guns";
inline constexpr const char* Laser = "Weapon.Mech.Laser";
inline constexpr const char* Launcher = "Weapon.Mech.Launcher";
inline constexpr const char* Missile = "Weapon.Mech.Missile";
inline constexpr const char* Wreck = "Vehicle.Mech.Wreck";
} // namespace MechTemplates

// A walker and a spider parked in two courtyards beside the first crossing (switched on with their
// sectors).
void AddParkedMechs(sky::SceneObject* city);

} // namespace content
