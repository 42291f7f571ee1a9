#pragma once
// A hidden collectible of one of the collection kinds; once taken it never comes back.

#include "items/PickUp.h"
#include "quests/CollectionPickUpsManager.h"

#include <string>

class CollectionPickup : public PickUp {
public:
    CollectionPickUpsManager::CollectionTypes CollectionType =
        CollectionPickUpsManager::CollectionTypes::Velmora;
    std::string m_ShowedName;

    void TakePickUp() override;
};
