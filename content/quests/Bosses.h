#pragma once
// The bosses of the first city's missions: their templates (body, animation, weapons, shots, AI) and the
// AI graphs under content/data/AI/.

namespace content {

namespace BossTemplates {
// A brawler that chases the hero and smashes the ground where he stands.
inline constexpr const char* Brute = "Boss.Brute";
// A gunner that keeps its distance, fires rockets at the hero and, hurt, rings of rockets.
inline constexpr const char* Gunner = "Boss.Gunner";
inline constexpr const char* SmashShot = "Boss.SmashShot";
inline constexpr const char* Rocket = "Boss.Rocket";
inline constexpr const char* RocketRing = "Boss.RocketRing";
} // namespace BossTemplates

} // namespace content
