/*
 * Collects the items below the registry's object into a list in found order, with a hash index
 * from ID to list position for lookups. Init runs the collection once; AssembleGameitems passes
 * each item through AddItem, which settles its ID, and then runs the item's own Init. The list and
 * the index must change together, because the index holds positions in the list.
 */
#include "items/ItemsManager.h"

#include "foundation/SceneLookup.h"
#include "items/GameItem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <cstdint>
#include <string>

ItemsManager* ItemsManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

void ItemsManager::Init() {
    if (inited) return;
    // Registered before assembling, because AssembleGameitems reaches the registry through
    // Instance().
    instance.Register(this);
    AssembleGameitems();
    inited = true;
}

const ItemsManager::ItemTable& ItemsManager::AssembleGameitems() {
    items.clear();
    index.clear();
    const std::vector<GameItem*> found = sceneObject()->GetComponentsInChildren<GameItem>();
    ItemsManager* registry = Instance();
    for (GameItem* item : found) {
        if (registry) registry->AddItem(item);
        // After AddItem, so the item's Init already sees a replaced ID.
        item->Init();
    }
    return items;
}

int ItemsManager::GenerateID(GameItem* item) const {
    // FNV-1a over the path of names from below the registry down to the item's object.
    uint32_t hash = 2166136261u;
    auto mix = [&hash](const std::string& text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 16777619u;
        }
        hash ^= 0x2Fu; // separator
        hash *= 16777619u;
    };
    std::vector<std::string> path;
    // Walks upwards, so the path is collected from the item to the top and mixed in reverse. The
    // second "Sword" under a single "Box" mixes "Box#0", then "Sword#1". Renaming, moving or
    // reordering same-named objects therefore changes the ID.
    for (const sky::SceneObject* o = item->sceneObject(); o && o != sceneObject(); o = o->parent()) {
        int sameNamed = 0;
        if (const sky::SceneObject* parent = o->parent())
            for (const sky::SceneObject* sibling : parent->children()) {
                if (sibling == o) break;
                if (sibling->name() == o->name()) ++sameNamed;
            }
        path.push_back(o->name() + "#" + std::to_string(sameNamed));
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        mix(*it);
    // Keeps 30 bits of the hash, giving IDs from -1 down to -1073741824.
    item->ID = -1 - static_cast<int>(hash & 0x3FFFFFFFu);
    return item->ID;
}

bool ItemsManager::AddItem(GameItem* item) {
    if (!item) return false;
    // A duplicate is always reported: what was bought under its new ID must be traceable.
    if (index.contains(item->ID)) {
        sky::Log::Warning(item->ShopVariables.Name +
                          " - предмет с таким ID уже сеществует. Пытаюсь переполучить ID.");
        GenerateID(item);
    }
    // The new ID can be taken too, for instance by another re-keyed item on the same object, which
    // has the same path.
    if (index.contains(item->ID)) {
        sky::Log::Error(item->ShopVariables.Name + " не добавлен. Предмет с таким ID уже сеществует.");
        return false;
    }
    // The size before the append is the position the item is about to take.
    index.emplace(item->ID, items.size());
    items.emplace_back(item->ID, item);
    if (ShowDebug) sky::Log::InfoFormat("{0} Added item name : {1}", item->ID, item->name());
    return true;
}

GameItem* ItemsManager::GetItem(int id) const {
    if (ShowDebug)
        for (const auto& [key, entry] : items)
            sky::Log::Info(std::to_string(key) + " " + (entry ? entry->ShopVariables.Name : std::string()) +
                           " " + (entry.IsDestroyedTarget() ? "True" : "False"));
    auto it = index.find(id);
    return it == index.end() ? nullptr : items[it->second].second.Get();
}
