#pragma once
// The item registry of the game scene: every item below its object, indexed by ID in the order found.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <utility>
#include <vector>

class GameItem;

class ItemsManager : public sky::Component {
public:
    using ItemTable = std::vector<std::pair<int, sky::Ref<GameItem>>>; // insertion order

    bool ShowDebug = false;
    bool inited = false;

    // The registered registry, or the first one in the scene (then kept); none when there is none.
    static ItemsManager* Instance();

    // Once: registers, assembles the items.
    void Init();
    // Rebuilds the table from the items on active objects below this one, running each item's Init.
    const ItemTable& AssembleGameitems();
    // Refused (false) when the ID is taken even after a fresh one was given.
    bool AddItem(GameItem* item);
    int GenerateID(GameItem* item);
    // The item, or none for an ID that is not registered (or whose item is gone).
    GameItem* GetItem(int id) const;
    const ItemTable& Items() const { return items; }

    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Unregister(this); }

private:
    bool Contains(int id) const;

    static inline SceneInstance<ItemsManager> instance;
    static inline int nextGeneratedId = -1;
    ItemTable items;
};
