#pragma once
// An item's icon, as the progression screens list the items a level unlocks.

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

#include <string>

class GameItemView : public sky::Component {
public:
    sky::Ref<sky::Image> m_Icon;

    void SetIcon(const std::string& sprite) {
        if (m_Icon) m_Icon->sprite = sprite;
    }
    void SetIconColor(const sky::Color& color) {
        if (m_Icon) m_Icon->color = color;
    }
};
