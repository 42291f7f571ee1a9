/*
 * Adds metro travel to a map mark: the icon is made tappable as soon as it is drawn, and taps are
 * passed to the MetroManager. The sprite and colour methods act on the drawn icon and do nothing
 * before it exists.
 */
#include "frontend/MetroMarkForMiniMap.h"

#include "character/PlayerInteractionsManager.h"
#include "quests/Metro.h"
#include "quests/MetroManager.h"
#include "quests/MetroPanel.h"

void MetroMarkForMiniMap::Awake() {
    if (!MainMetro) MainMetro = GetComponentInParent<Game::GlobalComponent::Metro>();
    MarkForMiniMap::Awake();
}

void MetroMarkForMiniMap::DrawIcon() {
    MarkForMiniMap::DrawIcon();
    MakeIconTappable();
}

// Ignored unless the player is in the metro. The first tap makes this station the terminus and a
// second tap on it starts the ride; the panel's selection is refreshed either way.
void MetroMarkForMiniMap::MarckOnClick() {
    if (!PlayerInteractionsManager::IsPlayerInMetro()) return;
    MetroManager& manager = MetroManager::Instance();
    if (manager.TerminusMetro && manager.TerminusMetro.Get() == MainMetro.Get())
        manager.TakeTheSubway();
    else
        manager.SetTerminus(MainMetro.Get());
    if (auto* panel = Game::GlobalComponent::MetroPanel::Instance()) panel->CheckSelected();
}

// The argument is ignored; the mark's own IconImage is restored and the tint reset to white.
void MetroMarkForMiniMap::SetNormalSprite(const std::string&) {
    if (sky::SpriteRenderer* icon = drawedIconSprite.Get()) icon->sprite = IconImage;
    SetIconColor(sky::Color::White());
}

void MetroMarkForMiniMap::SetMetroSprite(const std::string& sprite) {
    if (sky::SpriteRenderer* icon = drawedIconSprite.Get()) icon->sprite = sprite;
}

sky::Color MetroMarkForMiniMap::IconColor() const {
    const sky::SpriteRenderer* icon = drawedIconSprite.Get();
    return icon ? icon->color : sky::Color::White();
}

void MetroMarkForMiniMap::SetIconColor(const sky::Color& color) {
    if (sky::SpriteRenderer* icon = drawedIconSprite.Get()) icon->color = color;
}
