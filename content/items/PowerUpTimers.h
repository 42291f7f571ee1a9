#pragma once
// The HUD row of timers for the running power-ups, under the top of the game screen, and the pooled
// template of one timer.

namespace sky {
class SceneObject;
}

namespace content {

inline constexpr const char* PowerUpTimerTemplate = "PowerUpTimeStatusItem";

// Built on `gameCanvas`, hidden until a power-up runs.
void AddPowerUpTimers(sky::SceneObject* gameCanvas);

} // namespace content
