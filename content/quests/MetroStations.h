#pragma once
// The metro of the first city: the cutscene panel, the metro map panel, the get-in button, the metro
// manager and the three stations with their boarding and arrival cutscenes.

namespace sky {
class SceneObject;
}
namespace Game::UI {
class UIGame;
}

namespace content {

// Template of the camera mode the cutscenes hold the camera with.
inline constexpr const char* CutsceneCameraTemplate = "Cutscene.Camera";
// Names of the stations, in the order of the city's metro cells.
inline constexpr const char* MetroStationNames[3] = {"Central", "Harbour", "Uptown"};

// Builds the metro into the game scene; call after the HUD (the stations' map marks need the map) and with
// the on-screen controls built.
void AddMetro(Game::UI::UIGame* ui, sky::SceneObject* controls);

} // namespace content
