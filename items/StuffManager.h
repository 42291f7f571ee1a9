#pragma once
// Applies an item to the hero by its kind. Here what giving an item relies on: which kinds are put on at
// once, the pack, bonus and power-up procedures, and the list of running power-ups.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

class GameItem;
class GameItemPowerUp;

class StuffManager : public sky::Component {
public:
    // The running power-ups; emptied when the manager goes with its scene.
    static inline std::vector<sky::Ref<GameItemPowerUp>> ActivePowerUps;

    // The registered manager, or the first one in the scene (then kept); none when there is none.
    static StuffManager* Instance();

    // `equipOnly` puts on and never takes off.
    void EquipItem(GameItem* item, bool equipOnly);
    // Clothes, accessories and vehicles are put on as they are given; a weapon when bought, or when the
    // hero's weapon set has a free slot for it.
    bool CanEquipInstantly(const GameItem* item, bool onBuy) const;

    void Awake() override { instance.Register(this); }
    void OnDestroy() override;

private:
    static inline SceneInstance<StuffManager> instance;
};
