#pragma once
// The shop's bought-item records in the profile (only what the new-game reset needs so far).

class ShopManager {
public:
    static constexpr const char* BoughtItemsKeys = "BoughtItemsKeys";
    static constexpr const char* GemsBoughtItemsKeys = "GemsBoughtItemsKeys";

    // Clears the coins bought-item key array and, unless coinsOnly, the gems one; the value arrays stay.
    static void ClearBI(bool coinsOnly);
};
