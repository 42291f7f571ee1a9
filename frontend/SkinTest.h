#pragma once
// Demonstration of immediate-mode interface looks: three skins side by side in draggable windows with a
// few sample controls each.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <string>

class SkinTest : public sky::Component {
public:
    // One look of the immediate-mode controls.
    struct Skin {
        std::string name;
        sky::Color text;
        sky::Color box;
        int fontSize = 14;
    };

    std::array<Skin, 3> skins{{
        {"Light", sky::Color::Black(), sky::Color(0.9f, 0.9f, 0.9f, 1.0f), 14},
        {"Dark", sky::Color::White(), sky::Color(0.15f, 0.15f, 0.15f, 1.0f), 14},
        {"Large", sky::Color(1.0f, 0.85f, 0.2f, 1.0f), sky::Color(0.1f, 0.2f, 0.4f, 1.0f), 22},
    }};
    // The windows, kept from frame to frame so that a drag sticks: one per skin and one with all three.
    std::array<sky::Rect, 4> windows{{
        sky::Rect(20, 20, 260, 200),
        sky::Rect(300, 20, 260, 200),
        sky::Rect(580, 20, 260, 200),
        sky::Rect(20, 240, 820, 160),
    }};

    void Update() override;

private:
    // A label, a box standing for a button and one for a slider, drawn in the skin.
    static void SampleControls(const Skin& skin, float x);
};
