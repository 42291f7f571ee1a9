#include "items/ShopManager.h"

#include "foundation/BaseProfile.h"

void ShopManager::ClearBI(bool coinsOnly) {
    BaseProfile::ClearArray(BoughtItemsKeys);
    if (!coinsOnly) BaseProfile::ClearArray(GemsBoughtItemsKeys);
}
