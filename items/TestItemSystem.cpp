/*
 * Awake registers two named handlers that log or clear the item registry; both do nothing while no
 * registry instance exists.
 */
#include "items/TestItemSystem.h"

#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

#include <string>

void TestItemSystem::Awake() {
    SetHandler("ShowAllItems", [this] { ShowAllItems(); });
    SetHandler("ClearAllItems", [this] { ClearAllItems(); });
}

void TestItemSystem::ShowAllItems() {
    ItemsManager* registry = ItemsManager::Instance();
    if (!registry) return;
    sky::Log::Info(std::to_string(registry->Items().size()));
    // A null item still gets its line, with an empty name, so the lines match the count logged
    // above.
    for (const auto& [id, item] : registry->Items())
        sky::Log::Info(fmt::format("name {0} ID {1}", item ? item->sceneObject()->name() : "", id));
}

void TestItemSystem::ClearAllItems() {
    ItemsManager* registry = ItemsManager::Instance();
    if (!registry) return;
    registry->ClearItems();
    sky::Log::Info(std::to_string(registry->Items().size()));
}
