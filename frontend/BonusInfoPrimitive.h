#pragma once
// One icon-and-label row: the row template of the reward, offer and credits panels.

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

#include <string>

class BonusInfoPrimitive : public sky::Component {
public:
    sky::Ref<sky::Image> m_Icon;
    sky::Ref<sky::Text> m_Label;

    void SetIcon(const std::string& sprite) {
        if (m_Icon) m_Icon->sprite = sprite;
    }
    void SetLabel(const std::string& text) {
        if (m_Label) m_Label->text = text;
    }
};
