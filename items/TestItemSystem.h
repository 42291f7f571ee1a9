#pragma once
// Test-scene buttons over the item registry: list what it holds, or empty it.

#include "platform/core/Component.h"

class TestItemSystem : public sky::Component {
public:
    void Awake() override;
    // The number of items, then "name {0} ID {1}" for each.
    void ShowAllItems();
    // Empties the registry's table and logs the count left.
    void ClearAllItems();
};
