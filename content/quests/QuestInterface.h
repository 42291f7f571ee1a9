#pragma once
// The quest pieces of the game interface: the dialog panel and the timed quest's countdown.

namespace Game::UI {
class UIGame;
}

namespace content {

// The dialog panel, opened through the interface's panel manager, with its manager; the countdown on the
// HUD.
void BuildQuestInterface(Game::UI::UIGame* ui);

} // namespace content
