#pragma once
// A metro station's mark on the map. Its icon can be tapped while the hero rides the metro: the first tap
// chooses the station as the destination, a second one travels there.

#include "frontend/MarkForMiniMap.h"

namespace Game::GlobalComponent {
class Metro;
}

class MetroMarkForMiniMap : public MarkForMiniMap {
public:
    static constexpr float ColliderScaleRate = 2.0f;
    static constexpr sky::Color SelectedColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr sky::Color CurrentColor{2.0f, 0.92156863f, 0.015686275f, 2.0f};

    sky::Ref<Game::GlobalComponent::Metro> MainMetro;

    void DrawIcon() override;
    void MarckOnClick() override;

    void Select() { SetIconColor(SelectedColor); }
    void SetCurrent() { SetIconColor(CurrentColor); }
    void DisableSelected() { SetIconColor(sky::Color::White()); }
    // Back to IconImage, white.
    void SetNormalSprite(const std::string& sprite);
    void SetMetroSprite(const std::string& sprite);

    // The drawn icon's tint (white before it is drawn).
    sky::Color IconColor() const;
    void SetIconColor(const sky::Color& color);

    void Awake() override;
};
