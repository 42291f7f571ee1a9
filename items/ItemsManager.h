#pragma once
// The item registry of the game scene: every item on an active object below its object, indexed by ID in
// the order found.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <unordered_map>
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
    // Rebuilds the table from the items on active objects below this one, running each item's Init (also
    // for an item that was refused).
    const ItemTable& AssembleGameitems();
    // Adds the item under its ID; a taken ID is replaced by GenerateID first. False when still taken.
    bool AddItem(GameItem* item);
    // Gives the item an ID made from its place below the registry (object names, and the count of
    // same-named siblings before it), so a re-keyed item keeps its ID from run to run. Negative, away from
    // authored IDs.
    int GenerateID(GameItem* item) const;
    // The item, or none for an ID that is not registered (or whose item is gone).
    GameItem* GetItem(int id) const;
    const ItemTable& Items() const { return items; }
    // Forgets every item (the items themselves stay where they are).
    void ClearItems() {
        items.clear();
        index.clear();
    }

    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Unregister(this); }

private:
    static inline SceneInstance<ItemsManager> instance;
    ItemTable items;
    std::unordered_map<int, size_t> index; // ID → place in items
};
