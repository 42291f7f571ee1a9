#pragma once
// The shop's buy button: the item's icon, its price in its currency and the size of the stack it sells.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <string>

class BuyButtonView : public sky::Component {
public:
    sky::Ref<sky::Image> m_Icon;
    sky::Ref<sky::Image> m_CurrencyIcon;
    sky::Ref<sky::Text> m_StackLabel;
    sky::Ref<sky::Text> m_PriceLabel;
    sky::Ref<sky::Button> m_Button;

    void SetIcon(const std::string& sprite) {
        if (m_Icon) m_Icon->sprite = sprite;
    }
    void SetPrice(const std::string& text) {
        if (m_PriceLabel) m_PriceLabel->text = text;
    }
    void SetPriceColor(const sky::Color& color) {
        if (m_PriceLabel) m_PriceLabel->color = color;
    }
    void SetCurrencyIcon(const std::string& sprite) {
        if (m_CurrencyIcon) m_CurrencyIcon->sprite = sprite;
    }
    void SetCurrencyColor(const sky::Color& color) {
        if (m_CurrencyIcon) m_CurrencyIcon->color = color;
    }
    void SetStack(const std::string& text) {
        if (m_StackLabel) m_StackLabel->text = text;
    }
    // Shows or hides the stack label's object.
    void SetActiveStack(bool active) {
        if (m_StackLabel) m_StackLabel->sceneObject()->SetActive(active);
    }
};
