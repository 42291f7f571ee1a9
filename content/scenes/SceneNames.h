#pragma once
// The scene the app starts with (the other scenes go by the names in Constants::Scenes).

namespace content {
inline constexpr const char* FirstSceneName = "Consent";
// The developers' stress and demonstration scene, played only in a development build.
inline constexpr const char* DeveloperTestsScene = "DeveloperTests";
} // namespace content
