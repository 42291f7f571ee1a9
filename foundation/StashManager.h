#pragma once
// Switches the authored city objects of each sector on and off as the sector grid activates and
// deactivates sectors.

#include "foundation/SceneInstance.h"
#include "platform/core/Engine.h"

#include <unordered_map>
#include <vector>

class StashManager : public sky::Component {
public:
    // The registered manager, or the first one found in the scene; null when there is none.
    static StashManager* Instance();

    sky::Ref<sky::SceneObject> RootCity;
    // Filled by the authoring refresh (`UpdateObjects`) and stored with the scene; released after the start.
    std::vector<sky::Ref<sky::SceneObject>> ObjectsToManage;

    void SectorsToUnstash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, true); }
    void SectorsToStash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, false); }
    void ToggleSectorsObjects(const std::vector<int>& sectors, bool toggle);
    // Authoring refresh: collects the city objects under `RootCity` and every respawner of the scene.
    void UpdateObjects();

    // Managed objects filed by sector, and how many of them are switched on now.
    int ManagedObjectsCount() const;
    int LiveObjectsCount() const;
    const std::vector<sky::Ref<sky::SceneObject>>* ObjectsOfSector(int sector) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static SceneInstance<StashManager> instance;
    std::unordered_map<int, std::vector<sky::Ref<sky::SceneObject>>> objectsMap;
};
