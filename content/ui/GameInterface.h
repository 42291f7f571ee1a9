#pragma once
// The interface pieces the scenes share: the confirmation dialog, the message log, and the game scene's
// interface root with its panels.

#include "platform/core/SceneObject.h"

class InGameLogManager;
namespace Game::UI {
class UIGame;
class UniversalYesNoPanel;
} // namespace Game::UI

namespace content {

// Template of one message-log line: a text on its root.
inline constexpr const char* LogLineTemplate = "InGameLogLine";

// The shared yes/no dialog under `canvas`, hidden; its No button answers the back key while it shows.
Game::UI::UniversalYesNoPanel* BuildConfirmationDialog(sky::SceneObject* canvas);

// The message log under `parent`, with its lines placed in `linesParent` (the parent itself when none).
// Needs a PoolManager in the scene by the time a line is registered.
InGameLogManager* BuildMessageLog(sky::SceneObject* parent, sky::SceneObject* linesParent = nullptr);

// The game scene's interface under `canvas`: the root with the HUD (pause button, message log), the pause,
// win and lose panels, and above them the confirmation dialog, the tutorial overlay and the tooltip.
Game::UI::UIGame* BuildGameInterface(sky::SceneObject* canvas);

} // namespace content
