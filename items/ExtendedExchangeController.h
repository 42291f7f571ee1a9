#pragma once
// The shop's buy-money panel: exchanges gems for the money an item is missing, then retries the purchase.
// Here what the shop sets on it before showing it.

#include "platform/core/Component.h"

#include <functional>

class ExtendedExchangeController : public sky::Component {
public:
    using ExtendedExchangeEvent = std::function<void()>;

    int m_targetCost = 0; // money to cover
    ExtendedExchangeEvent onExchangeEvent;

    // Kept only when there is something to cover.
    void SetTargetCost(int targetCost) {
        if (targetCost > 0) m_targetCost = targetCost;
    }
    void SetOnExchangeEvent(ExtendedExchangeEvent e) { onExchangeEvent = std::move(e); }
    void DoOnExchangeEvent() {
        if (onExchangeEvent) onExchangeEvent();
    }
};
