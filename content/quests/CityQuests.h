#pragma once
// The quests of the first city: the authoring tree the quest asset is exported from, the pooled start and
// quest points, the map marks of the start points, and the quest manager of the game scene that reads the
// asset.

#include <string>

namespace sky {
class SceneObject;
}
class GameEventManager;

namespace content {

namespace QuestTemplates {
inline constexpr const char* Start = "Quest.Start";
inline constexpr const char* Point = "Quest.Point";
inline constexpr const char* VehiclePoint = "Quest.VehiclePoint";
inline constexpr const char* PhonePickUp = "Quest.PickUp.Phone";
inline constexpr const char* CasePickUp = "Quest.PickUp.Case";
} // namespace QuestTemplates

// The first city's quest asset, exported from the tree below by the questexport tool.
inline constexpr const char* CityQuestsAsset = "Quests/FirstCity";

// The authoring tree under `manager` (an object carrying the quest manager): the maker, its quest
// container and the quest nodes with their tasks and follow-ups.
void BuildQuestTree(sky::SceneObject* manager);

// The quest manager with its authored values, its map marks and the authoring tree, under `parent`; it
// wakes (and reads the asset) when `parent` is active.
GameEventManager* AddQuests(sky::SceneObject* parent);

// What `skyline run` reports about the quests; zeros without a quest manager.
struct QuestCounts {
    int read = 0;
    int available = 0;
    int active = 0;
    int completed = 0;
};
QuestCounts CountQuests();

// The spontaneous quests' offer candidates from the item catalogue: built once the catalogue is.
void AddOfferCandidates();

} // namespace content
