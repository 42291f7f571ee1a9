#pragma once
// The scene the app starts with (the other scenes go by the names in Constants::Scenes).

namespace content {
inline constexpr const char* FirstSceneName = "Consent";
} // namespace content
