#include "items/CollectionPickup.h"

#include "character/Player.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerManager.h"
#include "foundation/BaseProfile.h"
#include "foundation/PointSoundManager.h"
#include "frontend/InGameLogManager.h"
#include "platform/prefs/Prefs.h"
#include "quests/CollectionPickUpsManager.h"

void CollectionPickup::TakePickUp() {
    {
        // The find and its money reach the profile together and at once: a game killed right after the
        // find neither loses it nor pays it a second time.
        sky::Prefs::Batch batch;
        CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance();
        const bool found = collections && collections->ElementWasTaken(sceneObject());
        InGameLogManager::TryRegisterNewMessage(MessageType::Money, std::to_string(Reward));
        if (PlayerInfoManager* info = PlayerInfoManager::Instance()) {
            info->ChangeInfoValue(PlayerInfoType::Money, Reward, true);
            if (found) info->SaveAllInfoValues();
        }
        if (found) collections->SaveCollections();
    }
    if (collectionPickupSound)
        if (const PlayerManager* players = PlayerManager::Find())
            if (const Player* hero = players->Hero())
                if (PointSoundManager* sounds = PointSoundManager::Instance())
                    sounds->PlaySoundAtPoint(hero->transform().position(), TypeOfSound::GetCollectionItem);
    PickUp::TakePickUp();
}
