#include "items/ItemsManager.h"

#include "foundation/SceneLookup.h"
#include "items/GameItem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

ItemsManager* ItemsManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

void ItemsManager::Init() {
    if (inited) return;
    instance.Register(this);
    AssembleGameitems();
    inited = true;
}

const ItemsManager::ItemTable& ItemsManager::AssembleGameitems() {
    items.clear();
    const std::vector<GameItem*> found = sceneObject()->GetComponentsInChildren<GameItem>();
    ItemsManager* registry = Instance();
    for (GameItem* item : found) {
        if (registry) registry->AddItem(item);
        item->Init();
    }
    return items;
}

bool ItemsManager::Contains(int id) const {
    for (auto& [key, item] : items)
        if (key == id) return true;
    return false;
}

int ItemsManager::GenerateID(GameItem* item) {
    // Our objects carry no engine-wide number: fresh IDs count down from -1, away from the authored ones.
    item->ID = nextGeneratedId--;
    return item->ID;
}

bool ItemsManager::AddItem(GameItem* item) {
    if (!item) return false;
    if (Contains(item->ID)) {
        if (ShowDebug)
            sky::Log::Warning(item->ShopVariables.Name +
                              " - предмет с таким ID уже сеществует. Пытаюсь переполучить ID.");
        GenerateID(item);
    }
    if (Contains(item->ID)) {
        if (ShowDebug)
            sky::Log::Error(item->ShopVariables.Name + " не добавлен. Предмет с таким ID уже сеществует.");
        return false;
    }
    items.emplace_back(item->ID, item);
    if (ShowDebug) sky::Log::InfoFormat("{0} Added item name : {1}", item->ID, item->name());
    return true;
}

GameItem* ItemsManager::GetItem(int id) const {
    for (auto& [key, item] : items)
        if (key == id) return item.Get();
    return nullptr;
}
