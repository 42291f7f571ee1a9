#pragma once
// The quest pieces of the game interface: the dialog panel, the quest-complete panel and the timed quest's
// countdown.

namespace Game::UI {
class UIGame;
}

namespace content {

// The dialog panel, opened through the interface's panel manager, with its manager; the quest-complete
// panel of the interface root; the countdown on the HUD.
void BuildQuestInterface(Game::UI::UIGame* ui);

} // namespace content
