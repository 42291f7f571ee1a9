#pragma once
// A hidden collectible of one of the collection kinds; once taken it never comes back. The find pays
// 2000 money.

#include "items/PickUp.h"
#include "platform/audio/AudioClip.h"
#include "quests/CollectionPickUpsManager.h"

#include <memory>
#include <string>

class CollectionPickup : public PickUp {
public:
    static constexpr int Reward = 2000;

    CollectionPickUpsManager::CollectionTypes CollectionType =
        CollectionPickUpsManager::CollectionTypes::Velmora;
    std::shared_ptr<sky::AudioClip> collectionPickupSound;
    std::string m_ShowedName;

    void TakePickUp() override;
};
